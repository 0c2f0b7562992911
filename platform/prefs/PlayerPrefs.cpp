#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace hh {

namespace {

constexpr const char* memoryPath = ":memory:";
// A second copy of the game holding the file gets this long before a call gives up.
constexpr int busyTimeoutMs = 2000;
constexpr const char* schemaSql = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* selectSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* upsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* deleteAllSql = "DELETE FROM prefs";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a store could not be opened.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure FailureOf(sqlite3* db) {
    return {sqlite3_errcode(db), sqlite3_errmsg(db)};
}

// An empty view may carry no pointer, which SQLite would store as NULL rather than "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Runs `sql` and returns the first column of its first row ("" when there is no row).
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    Statement statement(raw);
    int code = sqlite3_step(raw);
    if (code == SQLITE_DONE) return std::string();
    if (code != SQLITE_ROW) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

// The write-ahead log keeps the last committed state readable whatever moment a crash hits; FULL also
// syncs each commit, so a value reported written survives a power cut. Writes are a few per round.
bool UseWriteAheadLog(sqlite3* db, const std::string& path, Failure& failure) {
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL");
    if (!mode || sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = FailureOf(db);
        return false;
    }
    if (*mode != "wal")
        Debug::LogWarning("PlayerPrefs.Open: '{}' runs without a write-ahead log ({})", path, *mode);
    return true;
}

// `path` as the path of a file: URI; the characters a URI gives a meaning are percent-encoded.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

// One run of a prepared statement; leaves it reset and unbound for the next caller.
class Run {
public:
    Run(sqlite3_stmt* prepared, std::string_view caller) : statement(prepared), where(caller) {}
    ~Run() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Run& Key(std::string_view key) {
        BindText(statement, 1, key);
        boundKey = key;
        return *this;
    }
    // One step; an autocommitted write is its own transaction. Failures are logged.
    int Step() {
        int code = sqlite3_step(statement);
        if (code != SQLITE_ROW && code != SQLITE_DONE) Report();
        return code;
    }

    sqlite3_stmt* const statement;

private:
    void Report() const {
        const char* message = sqlite3_errmsg(sqlite3_db_handle(statement));
        if (boundKey) {
            Debug::LogError("PlayerPrefs.{}(\"{}\"): {}", where, *boundKey, message);
        } else {
            Debug::LogError("PlayerPrefs.{}: {}", where, message);
        }
    }

    std::string_view where;
    std::optional<std::string_view> boundKey;
};

// One open database with its prepared statements.
class Store {
public:
    explicit Store(std::string file) : path(std::move(file)) {}

    // Opens the store at `path` (memoryPath for one that is not kept); null with `failure` set when it
    // cannot.
    static std::unique_ptr<Store> Open(const std::string& path, Failure& failure) {
        auto store = std::make_unique<Store>(path);
        if (!store->Connect(failure)) return nullptr;
        return store;
    }

    // A store in memory holding a copy of the saved values at `path`, for a file the game may read
    // but not write; null with `failure` set when even reading fails.
    static std::unique_ptr<Store> CopyOf(const std::string& path, Failure& failure) {
        auto store = std::make_unique<Store>(memoryPath);
        if (!store->Connect(failure, path)) return nullptr;
        return store;
    }

    bool InMemory() const { return path == memoryPath; }

    // The value of `key` when it holds one of SQLite type `type`, read by `read`; otherwise `fallback`.
    template <class T, class Read>
    T Get(std::string_view where, std::string_view key, int type, T fallback, Read read) {
        Run run(select.get(), where);
        if (run.Key(key).Step() != SQLITE_ROW || sqlite3_column_type(run.statement, 0) != type)
            return fallback;
        return read(run.statement);
    }
    // Stores the value `bind` binds as the second parameter; true when it was stored.
    template <class Bind>
    bool Set(std::string_view where, std::string_view key, Bind bind) {
        Run run(upsert.get(), where);
        run.Key(key);
        bind(run.statement);
        return run.Step() == SQLITE_DONE;
    }
    // Runs `writes` in one transaction: a crash leaves all of them or none. A failed write is
    // logged and undoes the others.
    template <class Writes>
    void Together(std::string_view where, Writes writes) {
        if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Debug::LogError("PlayerPrefs.{}: {}", where, sqlite3_errmsg(db.get()));
            return;
        }
        bool written = writes();
        const char* end = written ? "COMMIT" : "ROLLBACK";
        if (sqlite3_exec(db.get(), end, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Debug::LogError("PlayerPrefs.{}: {}", where, sqlite3_errmsg(db.get()));
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    bool Has(std::string_view key) { return Run(select.get(), "HasKey").Key(key).Step() == SQLITE_ROW; }
    void Delete(std::string_view key) { Run(remove.get(), "DeleteKey").Key(key).Step(); }
    void DeleteAll() { Run(removeAll.get(), "DeleteAll").Step(); }
    // Folds the write-ahead log into the file and empties it.
    void Checkpoint() {
        int code = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (code != SQLITE_OK) Debug::LogWarning("PlayerPrefs.Save: {}", sqlite3_errmsg(db.get()));
    }

    const std::string path;

private:
    // Opens `path`, or a memory database filled from `source` when one is given.
    bool Connect(Failure& failure, const std::string& source = {}) {
        sqlite3* handle = nullptr;
        int code =
            sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(handle);  // a handle comes back even when opening fails and must be closed
        if (code != SQLITE_OK) {
            failure = FailureOf(handle);
            return false;
        }
        sqlite3_busy_timeout(handle, busyTimeoutMs);
        // SQLite quietly opens a file it may not write for reading only; every write would fail.
        if (sqlite3_db_readonly(handle, "main") == 1) {
            failure = {SQLITE_READONLY, "the file is read-only"};
            return false;
        }
        if (!InMemory() && !UseWriteAheadLog(handle, path, failure)) return false;
        if (!source.empty() && !CopyFrom(source, failure)) return false;
        return CheckIntegrity(failure) && Prepare(failure);
    }

    // Copies the database at `source` in. A store in a folder the game may not write has no log
    // and index beside it, which a read-only reader of a write-ahead store needs unless the file
    // is taken as unchanging; it is, while nothing may write there.
    bool CopyFrom(const std::string& source, Failure& failure) {
        for (const char* mode : {"mode=ro", "immutable=1"}) {
            sqlite3* handle = nullptr;
            std::string uri = fmt::format("file:{}?{}", UriPath(source), mode);
            int code = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            Database saved(handle);
            if (code == SQLITE_OK && Backup(handle, failure)) return true;
            if (code != SQLITE_OK) failure = FailureOf(handle);
        }
        return false;
    }

    bool Backup(sqlite3* from, Failure& failure) {
        sqlite3_backup* backup = sqlite3_backup_init(db.get(), "main", from, "main");
        if (!backup) {
            failure = FailureOf(db.get());
            return false;
        }
        int code = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (code == SQLITE_DONE) return true;
        failure = {code, sqlite3_errstr(code)};
        return false;
    }

    // A file with a sound header can still hold broken pages; a small store checks them all at once.
    bool CheckIntegrity(Failure& failure) {
        std::optional<std::string> verdict = QueryText(db.get(), "PRAGMA quick_check");
        if (!verdict) {
            failure = FailureOf(db.get());
            return false;
        }
        if (*verdict == "ok") return true;
        std::replace(verdict->begin(), verdict->end(), '\n', ' ');  // keeps the report on one log line
        failure = {SQLITE_CORRUPT, *verdict};
        return false;
    }

    bool Prepare(Failure& failure) {
        if (sqlite3_exec(db.get(), schemaSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !PrepareOne(selectSql, select) || !PrepareOne(upsertSql, upsert) ||
            !PrepareOne(deleteSql, remove) || !PrepareOne(deleteAllSql, removeAll)) {
            failure = FailureOf(db.get());
            // A plain SQL error on statements this file has always run: its table has another shape,
            // which no write could ever use.
            if (failure.code == SQLITE_ERROR) failure = {SQLITE_CORRUPT, "wrong schema: " + failure.message};
            return false;
        }
        return true;
    }

    bool PrepareOne(const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return code == SQLITE_OK;
    }

    // Declared first so the statements are finalized before the connection closes.
    Database db;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

std::unique_ptr<Store>& Current() {
    static std::unique_ptr<Store> store;
    return store;
}

std::unique_ptr<Store> OpenInMemory(LogLevel level, std::string_view reason) {
    Debug::Write(level, fmt::format("{}; values live in memory and will not be kept", reason));
    Failure failure;
    return Store::Open(memoryPath, failure);
}

// The store, in memory when none was opened; null only when SQLite cannot even open a memory database.
Store* Active() {
    std::unique_ptr<Store>& store = Current();
    if (!store) store = OpenInMemory(LogLevel::Warning, "PlayerPrefs: no store file was opened");
    return store.get();
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store file, with its log and index beside it, to an unused <path>.corrupt-<time> name.
std::string MoveAside(const std::string& path, std::error_code& error) {
    namespace fs = std::filesystem;
    std::string base = path + ".corrupt-" + LocalTimestamp();
    std::string aside = base;
    for (int n = 2; fs::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    if (error) return aside;
    fs::rename(path, aside, error);
    for (const char* companion : {"-wal", "-shm"}) {
        if (!error && fs::exists(path + companion, error))
            fs::rename(path + companion, aside + companion, error);
    }
    return aside;
}

// A file SQLite has not touched yet is judged by its header first, so a stray file and any log beside it
// are kept exactly as they were: SQLite would fold that log into the file or drop it before failing.
bool HasDatabaseHeader(const std::string& path) {
    static constexpr char magic[] = "SQLite format 3";  // 16 bytes with its terminator
    std::ifstream in(path, std::ios::binary);
    char header[sizeof magic] = {};
    in.read(header, sizeof header);
    // Missing or empty: SQLite starts an empty store there.
    if (in.gcount() == 0) return true;
    return in.gcount() == sizeof header && std::memcmp(header, magic, sizeof magic) == 0;
}

bool IsNotADatabase(const std::string& path, const Failure& failure) {
    std::error_code ignored;
    return (failure.code == SQLITE_NOTADB || failure.code == SQLITE_CORRUPT) &&
           std::filesystem::is_regular_file(path, ignored);
}

// Keeps the unreadable file for inspection and starts an empty store in its place.
std::unique_ptr<Store> ReplaceUnreadable(const std::string& path, Failure& failure) {
    std::error_code error;
    std::string aside = MoveAside(path, error);
    if (error) {
        failure.message += "; moving it aside failed: " + error.message();
        return nullptr;
    }
    Debug::LogError(
        "PlayerPrefs.Open: '{}' is not a usable store ({}); moved it to '{}' and started a fresh one", path,
        failure.message, aside);
    return Store::Open(path, failure);
}

bool CanRead(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && HasDatabaseHeader(path);
}

// A store the game may not write (a read-only folder or file) still holds the player's progress:
// it is read into memory, and changes last until the game ends.
std::unique_ptr<Store> ReadOnlyCopy(const std::string& path, Failure& failure) {
    Failure copyFailure;
    std::unique_ptr<Store> store = Store::CopyOf(path, copyFailure);
    if (!store) {
        failure.message += "; reading it failed too: " + copyFailure.message;
        return nullptr;
    }
    Debug::LogError(
        "PlayerPrefs.Open: cannot write '{}' ({}); read its saved values, changes live in memory "
        "and will not be kept",
        path, failure.message);
    return store;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Close();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    Failure failure;
    std::unique_ptr<Store> store;
    if (HasDatabaseHeader(path)) {
        store = Store::Open(path, failure);
    } else {
        failure = {SQLITE_NOTADB, "no database header"};
    }
    if (!store && IsNotADatabase(path, failure)) store = ReplaceUnreadable(path, failure);
    if (store) {
        Current() = std::move(store);
        return true;
    }
    if (CanRead(path)) store = ReadOnlyCopy(path, failure);
    Current() = store ? std::move(store)
                      : OpenInMemory(LogLevel::Error, fmt::format("PlayerPrefs.Open: cannot open '{}' ({})",
                                                                  path, failure.message));
    return false;
}

void PlayerPrefs::Close() {
    Current().reset();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store* store = Active();
    if (!store) return defaultValue;
    // Something outside the game may have stored a number past 32 bits; that reads as the default too.
    auto value = store->Get<int64_t>("GetInt", key, SQLITE_INTEGER, int64_t{defaultValue},
                                     [](sqlite3_stmt* row) { return sqlite3_column_int64(row, 0); });
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (Store* store = Active()) {
        store->Set("SetInt", key, [value](sqlite3_stmt* row) { sqlite3_bind_int(row, 2, value); });
    }
}

void PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    Store* store = Active();
    if (!store) return;
    store->Together("SetInts", [store, values] {
        return std::all_of(values.begin(), values.end(), [store](const auto& entry) {
            int value = entry.second;
            return store->Set("SetInts", entry.first,
                              [value](sqlite3_stmt* row) { sqlite3_bind_int(row, 2, value); });
        });
    });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store* store = Active();
    if (!store) return defaultValue;
    return store->Get("GetFloat", key, SQLITE_FLOAT, defaultValue,
                      [](sqlite3_stmt* row) { return static_cast<float>(sqlite3_column_double(row, 0)); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (Store* store = Active()) {
        store->Set("SetFloat", key, [value](sqlite3_stmt* row) { sqlite3_bind_double(row, 2, value); });
    }
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store* store = Active();
    if (!store) return std::string(defaultValue);
    return store->Get("GetString", key, SQLITE_TEXT, std::string(defaultValue), [](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0))) : std::string();
    });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (Store* store = Active()) {
        store->Set("SetString", key, [value](sqlite3_stmt* row) { BindText(row, 2, value); });
    }
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store* store = Active();
    return store && store->Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (Store* store = Active()) store->Delete(key);
}

void PlayerPrefs::DeleteAll() {
    if (Store* store = Active()) store->DeleteAll();
}

void PlayerPrefs::Save() {
    Store* store = Current().get();
    if (store && !store->InMemory()) store->Checkpoint();
}

std::string PlayerPrefs::Path() {
    const std::unique_ptr<Store>& store = Current();
    return store && !store->InMemory() ? store->path : std::string();
}

}  // namespace hh
