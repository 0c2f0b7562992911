/*
 * Checks a key and value store kept in an SQLite file, through normal use, damaged or foreign
 * files, read-only folders and processes killed while writing. The store is reached through static
 * calls and is shared by the whole process, so tests close it before they reopen, replace or
 * inspect its file. Each test works in a temporary folder of its own. Results are checked through
 * the store, through a separate SQLite connection, and through captured log lines. Crash tests
 * write from a child process and let the parent open what is left.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/support/StopPoint.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are, which matters when copies are compared. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `sql` on a connection of its own, as another process would, and returns the first column of the
// first row ("" without a row, "<error>" when the file cannot be read).
std::string RawQuery(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string result = "<error>";
    // The open flags do not include creation, so a missing file gives "<error>" instead of leaving
    // a new empty database behind.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) result.clear();
        // The text belongs to the statement, so it is copied into the result before the statement
        // is finalized.
        if (code == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    // Both calls accept null, so the failure paths need no branch of their own.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// The copies of unreadable stores moved aside in `folder`, without their log and index files.
std::vector<fs::path> KeptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hh-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
        // afterwards pattern holds the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        // Closed before the folder goes, so the next test does not start with a store whose file
        // was deleted.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::string path;
};

TEST_F(PlayerPrefsTest, ValuesSurviveClosingAndReopening) {
    struct Case {
        std::string key;
        int value;
    };
    const std::vector<Case> cases = {
        {"Level", 4},
        {"Loop", 0},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"", -1},
        {"ключ", 3},
        {"x', 1); DROP TABLE prefs; --", 7},
    };
    // The length is given because a plain literal would end at the zero byte. The stored text must
    // keep all three characters.
    const std::string name("a\0b", 3);
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::Path(), path);
    for (const Case& c : cases) PlayerPrefs::SetInt(c.key, c.value);
    PlayerPrefs::SetFloat("volume", 0.35f);
    PlayerPrefs::SetString("name", name);
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    for (const Case& c : cases) {
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        // 99 is not among the stored values, so a lost key cannot pass by returning the default.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.value) << c.key;
    }
    // Exact equality holds because a float widened to SQLite's 64-bit real and narrowed again
    // gives the same value.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), name);
    // WAL mode is recorded in the database file, so another connection sees it too.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(PlayerPrefsTest, ReadsSeeTheLatestWriteOrTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Level", "none"), "none");

    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("Level", 10);
    // Differs from the key above only in case and must stay a separate entry. The deletion further
    // down relies on that as well.
    PlayerPrefs::SetInt("level", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 10);
    // Two writes to one key must leave one row, replaced and not added.
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs WHERE key = 'Level'"), "1");

    // Another connection's write is seen at once: nothing is cached.
    RawQuery(path, "UPDATE prefs SET value = 42 WHERE key = 'Level'");
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 42);

    // Values of another type, or past 32 bits, read as the default.
    PlayerPrefs::SetString("Sound", "on");
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Level", 2.5f), 2.5f);
    // This is 2 to the power of 40. Cutting it to 32 bits would give 0, so the default of -5 shows
    // that the range is checked.
    RawQuery(path, "UPDATE prefs SET value = 1099511627776 WHERE key = 'level'");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -5), -5);

    // An empty view may carry no pointer; it still names the empty key and the empty text.
    PlayerPrefs::SetInt(std::string_view(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 6);
    PlayerPrefs::SetString("name", std::string_view());
    // An empty text is a stored value, so it must win over the default.
    EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "");

    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 7), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreFileValuesLiveInMemoryAndOneLineSaysSo) {
    WriteFile(dir / "file", "x");
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const std::vector<Case> cases = {
        {"never opened", [] {}},
        {"path is a folder", [&] { EXPECT_FALSE(PlayerPrefs::Open(dir.string())); }},
        {"folder is a file",
         [&] { EXPECT_FALSE(PlayerPrefs::Open((dir / "file" / "prefs.sqlite").string())); }},
    };
    Debug::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the values the previous case held in memory. Without this, "never opened" would
        // not start unopened and Level would already exist.
        PlayerPrefs::Close();
        LogCapture log;
        c.start();
        EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
        PlayerPrefs::SetInt("Level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
        EXPECT_EQ(PlayerPrefs::Path(), "");
        // The total covers the open and all the calls after it, so the notice comes once, whether
        // a failed Open or the first use of an unopened store brings it.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count("will not be kept"), 1u);
    }
    Debug::SetConsoleEnabled(true);
    // The failed opens must not have moved or replaced what was at those paths.
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(ReadFile(dir / "file"), "x");
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store many pages long, to damage below.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    for (int i = 0; i < 500; ++i) PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::Close();
    const std::string store = ReadFile(path);
    // The block damaged below starts at byte 32768. A store of more than 65536 bytes makes sure
    // that this lies well inside the file.
    ASSERT_GT(store.size(), 16u * 4096u);
    std::string damaged = store;
    // The start of the file, with SQLite's header, stays intact, so the damage cannot be found by
    // looking at the header alone.
    damaged.replace(size_t{8} * 4096, 4096, std::string(4096, '\x5a'));

    struct Case {
        const char* name;
        std::string bytes;
        std::string log;  // a stale write-ahead log beside the file, "" for none
    };
    const std::vector<Case> cases = {
        {"garbage", std::string(3000, '\x5a') + std::string(3000, '\xa5'), "stale log"},
        {"truncated header", store.substr(0, 20), ""},
        {"pages cut off", store.substr(0, store.size() / 2), ""},
        {"a page overwritten", damaged, ""},
    };
    Debug::SetConsoleEnabled(false);
    // All in one folder, quickly: a later unreadable file must not overwrite a copy kept earlier.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        if (!c.log.empty()) WriteFile(path + "-wal", c.log);
        LogCapture log;
        // Open succeeds although the file was unusable, because a fresh store has taken its place.
        // The one log line is what tells the user.
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path + "' is not a usable store")) << testing::PrintToString(log.Errors());

        std::vector<fs::path> kept = KeptCopies(dir);
        EXPECT_EQ(kept.size(), i + 1);
        auto copy =
            std::find_if(kept.begin(), kept.end(), [&](const fs::path& p) { return ReadFile(p) == c.bytes; });
        ASSERT_NE(copy, kept.end()) << "the unreadable file was not kept as it was";
        if (!c.log.empty()) {
            // The log must move with its database under the matching name. Left at the old path,
            // it would lie beside the fresh store.
            EXPECT_EQ(ReadFile(copy->string() + "-wal"), c.log);
        }

        EXPECT_FALSE(PlayerPrefs::HasKey("key_0"));
        PlayerPrefs::SetInt("Level", 2);
        PlayerPrefs::Close();
        // Reopening shows that the replacement is a real file that keeps values, not a store in
        // memory.
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
        EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
        PlayerPrefs::Close();
    }
    Debug::SetConsoleEnabled(true);
}

// Runs `body` in a child process that may read `folder` but not write it, and returns what it
// printed. Under root, who may write anywhere, the child gives up root first.
std::string InReadOnlyFolder(const fs::path& folder, const std::function<std::string()>& body) {
    // Taking away write access to the folder also stops SQLite from creating its log and index
    // files there.
    chmod(folder.c_str(), 0555);
    int ends[2];
    if (pipe(ends) != 0) return "<no pipe>";
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const uid_t nobody = 65534;
        // The group is changed first, since a process that has given up root may no longer change
        // it.
        if (getuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        std::string said = body();
        [[maybe_unused]] ssize_t written = write(ends[1], said.data(), said.size());
        // _exit skips destructors and exit handlers, so the child does not run the fixture's
        // clean-up and delete the folder its parent is still using.
        _exit(0);
    }
    // Reading ends only when every write end is closed. If the parent kept its own open, the loop
    // below would wait forever.
    close(ends[1]);
    std::string said;
    char buffer[256];
    // The pipe is drained before waiting for the child, because a child blocked on a full pipe
    // would never exit.
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    // Write access comes back so that the folder can be emptied by the next case or by TearDown.
    chmod(folder.c_str(), 0755);
    return said;
}

TEST_F(PlayerPrefsTest, InAFolderItCannotWriteTheStoreReadsTheSavedValuesAndKeepsChangesInMemory) {
    struct Case {
        const char* name;
        std::function<void()> leave;  // leaves a store holding Level 7
    };
    const std::vector<Case> cases = {
        {"closed cleanly",
         [&] {
             PlayerPrefs::Open(path);
             PlayerPrefs::SetInt("Level", 7);
             PlayerPrefs::Close();
         }},
        {"killed with the value still in the write-ahead log",
         [&] {
             test::KillAtStopPoint([&] {
                 PlayerPrefs::Open(path);
                 PlayerPrefs::SetInt("Level", 7);
                 test::StopHere();
             });
         }},
    };
    Debug::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.leave();
        // The folder's mode governs creating and deleting entries but not writing to an existing
        // file, so the file is made read-only as well.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::string said = InReadOnlyFolder(dir, [&] {
            LogCapture log;
            bool opened = PlayerPrefs::Open(path);
            int saved = PlayerPrefs::GetInt("Level");
            PlayerPrefs::SetInt("Level", 8);
            return fmt::format("opened {} saved {} now {} lines {} says {}", opened, saved,
                               PlayerPrefs::GetInt("Level"), log.Lines().size(), log.Count("cannot write"));
        });
        // Open reports false because changes will not be kept, yet the saved 7 is still read.
        // Level then reads 8 from memory, and one log line covers all of it.
        EXPECT_EQ(said, "opened false saved 7 now 8 lines 1 says 1");
        // The change to 8 must not have reached the file. SQLite falls back to reading when a file
        // asked for with write access is write-protected, so the query still works.
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'Level'"), "7");
    }
    Debug::SetConsoleEnabled(true);
}

TEST_F(PlayerPrefsTest, AStoreWithATableOfAnotherShapeIsMovedAsideAndAFreshOneStarts) {
    // All three are healthy SQLite databases, so only a look at the schema can reject them. The
    // second has the right column names but declares no key, and the third is a view.
    for (const char* schema :
         {"CREATE TABLE prefs (name TEXT, v INTEGER)", "CREATE TABLE prefs (key TEXT, value)",
          "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value"}) {
        SCOPED_TRACE(schema);
        fs::remove_all(dir);
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        LogCapture log;
        // As with a damaged file, Open still succeeds on a fresh store and the old file is kept as
        // a copy.
        EXPECT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(log.Count("is not a usable store (wrong schema"), 1u)
            << testing::PrintToString(log.Lines());
        EXPECT_EQ(KeptCopies(dir).size(), 1u);
        PlayerPrefs::SetInt("Level", 4);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
        PlayerPrefs::Close();
    }
}

constexpr int keyCount = 50;

std::string KeyName(int i) {
    return "key_" + std::to_string(i);
}

// Child side: writes generation after generation to every key, in key order, until killed. Tells `ready`
// once a whole generation is in, so the kill lands during the burst.
// Writes generation after generation with `write` in a child process, which says when the first
// is written, and kills it at a random moment after that.
void KillMidBurst(const std::string& file, void (*write)(int generation)) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        if (!PlayerPrefs::Open(file)) _exit(1);
        // Continues from what the last round left. A missing key reads as 0, so the first
        // generation is 1 and the numbers keep growing over the rounds.
        for (int generation = PlayerPrefs::GetInt(KeyName(0)) + 1;; ++generation) {
            write(generation);
            // Only the first finished generation is reported. After that the descriptor is -1 and
            // the loop just writes until it is killed.
            if (ends[1] < 0) continue;
            char byte = 1;
            [[maybe_unused]] ssize_t written = ::write(ends[1], &byte, 1);
            close(ends[1]);
            ends[1] = -1;
        }
    }
    // With the parent's copy closed, a child that dies early makes the read return 0 instead of
    // blocking.
    close(ends[1]);
    char byte = 0;
    ssize_t started = read(ends[0], &byte, 1);
    close(ends[0]);
    // The wait of up to 30 milliseconds moves the kill to a different point of the burst each
    // time.
    std::this_thread::sleep_for(std::chrono::microseconds(Random::Range(0, 30000)));
    // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a write.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Checked after waitpid, so a failure here leaves no child running or unreaped.
    ASSERT_EQ(started, 1) << "the writer never finished a generation";
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(PlayerPrefsTest, KilledMidBurstEveryKeyHoldsItsOldOrNewValue) {
    int lastGeneration = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(KillMidBurst(path, [](int generation) {
            for (int i = 0; i < keyCount; ++i) PlayerPrefs::SetInt(KeyName(i), generation);
        }));

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        // Recovering from a kill is ordinary work for the store and must not be reported as
        // damage.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
        std::vector<int> values(keyCount);
        for (int i = 0; i < keyCount; ++i) values[i] = PlayerPrefs::GetInt(KeyName(i), -1);
        PlayerPrefs::Close();

        // Keys written before the kill hold the new generation, the rest the one before it.
        const int generation = values.front();
        // The child finished at least one whole generation before the kill, so the number must
        // have grown since the last round.
        EXPECT_GT(generation, lastGeneration);
        auto older = std::find_if(values.begin(), values.end(), [&](int v) { return v != generation; });
        // If the kill fell between two generations there is no older value, the range is empty and
        // the check holds.
        EXPECT_TRUE(std::all_of(older, values.end(), [&](int v) { return v == generation - 1; }))
            << testing::PrintToString(values);
        lastGeneration = generation;
    }
}

}  // namespace
// Values stored together, such as the level won and the loop count, are never seen apart.
TEST_F(PlayerPrefsTest, KilledWhileStoringValuesTogetherTheyHoldAllOldOrAllNewValues) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(KillMidBurst(path, [](int generation) {
            // Both values go in through one call and are opposites, so a half-stored pair such as
            // 5 and -4 is easy to tell.
            PlayerPrefs::SetInts({{KeyName(0), generation}, {KeyName(1), -generation}});
        }));
        ASSERT_TRUE(PlayerPrefs::Open(path));
        const int first = PlayerPrefs::GetInt(KeyName(0)), second = PlayerPrefs::GetInt(KeyName(1));
        PlayerPrefs::Close();
        // Two missing keys would read 0 and 0 and pass the check below, so this makes sure that a
        // pair was stored at all.
        EXPECT_GT(first, 0);
        EXPECT_EQ(second, -first);
    }
}

}  // namespace hh
