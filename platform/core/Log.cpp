#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/Time.h"

namespace hh {

namespace {

std::optional<std::string_view> AnsiForColour(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> colours[] = {
        {"red", "\x1b[31m"},          {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"},      {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"black", "\x1b[30m"},
        {"orange", "\x1b[38;5;208m"}, {"grey", "\x1b[90m"},  {"gray", "\x1b[90m"},
    };
    for (const auto& [key, code] : colours) {
        if (key == name) return code;
    }
    return std::nullopt;
}

// Walks the message once, appending it to `out` with each known tag replaced by what `emit`
// returns for it.
template <class Emit>
void RewriteMarkup(std::string_view message, Emit&& emit, std::string& out) {
    out.reserve(out.size() + message.size());
    size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '<') {
            size_t close = message.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = message.substr(i + 1, close - i - 1);
                if (auto replacement = emit(tag)) {
                    out += *replacement;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += message[i++];
    }
}

std::optional<std::string> AnsiFor(std::string_view tag) {
    if (tag == "/color" || tag == "/b") return std::string("\x1b[0m");
    if (tag == "b") return std::string("\x1b[1m");
    if (tag.starts_with("color=")) {
        std::string_view name = tag.substr(6);
        if (!name.empty() && name.front() == '#') return std::string("\x1b[35m");
        if (auto code = AnsiForColour(name)) return std::string(*code);
        return std::string();
    }
    return std::nullopt;
}

std::optional<std::string> NothingFor(std::string_view tag) {
    if (tag == "/color" || tag == "/b" || tag == "b" || tag.starts_with("color=")) return std::string();
    return std::nullopt;
}

// An error or warning said again within this many seconds is counted, not written.
constexpr double repeatWindow = 1.0;
// Distinct lines remembered for counting; past this the memory starts over.
constexpr size_t maxRemembered = 1024;

// When a line was last written and how often it came since.
struct Repeat {
    double written = 0;
    int unwritten = 0;
};

struct LogState {
    bool console = true;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    std::unordered_map<std::string, Repeat> repeats;
};

LogState& State() {
    static LogState state;
    return state;
}

// What to add to `plain` when writing it now: nothing the first time, no line at all while it
// repeats within the window, then once a window the count of the times it came (" ... repeated
// 243 times"). Each distinct text names its error and place, so one failing callback is one line.
std::optional<std::string> RepeatSuffix(LogState& state, LogLevel level, const std::string& plain) {
    if (level == LogLevel::Info) return std::string();
    const double now = Time::realtimeSinceStartup;
    if (state.repeats.size() >= maxRemembered) state.repeats.clear();
    auto [entry, fresh] = state.repeats.try_emplace(fmt::format("{}{}", static_cast<int>(level), plain));
    Repeat& repeat = entry->second;
    // A clock set back (a new run of the engine) starts the window again.
    if (!fresh && now >= repeat.written && now - repeat.written < repeatWindow) {
        ++repeat.unwritten;
        return std::nullopt;
    }
    const int times = repeat.unwritten + 1;
    repeat = {now, 0};
    if (fresh || times == 1) return std::string();
    return fmt::format(" ... repeated {} times", times);
}

// The console's form of a line into `line`: coloured on a terminal, plain text where the console
// is redirected.
void ConsoleLine(LogLevel level, std::string_view message, const std::string& plain,
                 const std::string& suffix, bool terminal, std::string& line) {
    line.clear();
    if (!terminal) {
        line += level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
        line += plain;
        line += '\n';
        return;
    }
    line += level == LogLevel::Error     ? "\x1b[31m[error]\x1b[0m "
            : level == LogLevel::Warning ? "\x1b[33m[warning]\x1b[0m "
                                         : "";
    const size_t bodyStart = line.size();
    RewriteMarkup(message, AnsiFor, line);
    if (line.size() - bodyStart != message.size()) line += "\x1b[0m";
    line += suffix;
    line += '\n';
}

}  // namespace

std::string StripMarkup(std::string_view message) {
    std::string out;
    RewriteMarkup(message, NothingFor, out);
    return out;
}

std::string MarkupToAnsi(std::string_view message) {
    std::string out;
    RewriteMarkup(message, AnsiFor, out);
    return out;
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Kept per thread, so that a line of play costs no allocation once these have grown.
    thread_local std::string plain;
    thread_local std::string line;
    plain.clear();
    RewriteMarkup(message, NothingFor, plain);
    std::optional<std::string> suffix = RepeatSuffix(state, level, plain);
    if (!suffix) return;
    plain += *suffix;
    for (LogCapture* capture : state.captures) capture->lines.push_back({level, plain});
    if (state.file) {
        auto spdLevel = level == LogLevel::Error     ? spdlog::level::err
                        : level == LogLevel::Warning ? spdlog::level::warn
                                                     : spdlog::level::info;
        state.file->log(spdLevel, "{}", plain);
        state.file->flush();
    }
    if (!state.console) return;
    // Each line out at once: a log redirected to a file or a pipe is read while the game runs.
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    ConsoleLine(level, message, plain, *suffix, isatty(fileno(stream)) != 0, line);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void Debug::SetLogFile(const std::string& path) {
    LogState& state = State();
    state.file.reset();
    if (path.empty()) return;
    try {
        state.file = spdlog::basic_logger_st("hh-file-" + path, path, true);
        spdlog::drop("hh-file-" + path);
        state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    } catch (const spdlog::spdlog_ex& e) {
        LogError("Log file {} could not be opened: {}", path, e.what());
    }
}

void Debug::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

// A capture sees every distinct line from its start, whatever was said before it.
LogCapture::LogCapture() {
    State().captures.push_back(this);
    State().repeats.clear();
}

LogCapture::~LogCapture() {
    std::erase(State().captures, this);
}

void LogCapture::Clear() {
    lines.clear();
    State().repeats.clear();
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const Line& line : lines) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace hh
