#pragma once

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class LogLevel { Info, Warning, Error };

// The developer log. Messages may carry colour markup ("<color=red>...</color>", "<b>...</b>"):
// the console renders it as terminal colours, files and captures get it stripped.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    template <class... A>
    static void Log(fmt::format_string<A...> format, A&&... args) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), format, std::forward<A>(args)...);
        Log(std::string_view(text.data(), text.size()));
    }
    template <class... A>
    static void LogWarning(fmt::format_string<A...> format, A&&... args) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), format, std::forward<A>(args)...);
        LogWarning(std::string_view(text.data(), text.size()));
    }
    template <class... A>
    static void LogError(fmt::format_string<A...> format, A&&... args) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), format, std::forward<A>(args)...);
        LogError(std::string_view(text.data(), text.size()));
    }

    static void Write(LogLevel level, std::string_view message);

    // Also writes every line, markup stripped, to this file (empty path: stop).
    static void SetLogFile(const std::string& path);
    // Silences the console (tests that expect errors keep their output readable).
    static void SetConsoleEnabled(bool enabled);
};

// Removes colour and bold markup.
std::string StripMarkup(std::string_view message);
// Turns colour and bold markup into ANSI escape sequences.
std::string MarkupToAnsi(std::string_view message);

// Collects every log line written while it lives; tests read the lines back.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;  // markup stripped
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    // Forgets the lines so far, and which were said, so the next of each is written again.
    void Clear();

private:
    friend class Debug;
    std::vector<Line> lines;
};

}  // namespace hh
