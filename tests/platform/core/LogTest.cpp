/*
 * Checks the log's output from both ends: first the two conversions of inline markup, then what
 * Debug delivers to a log file, to a LogCapture and to the process's console. The Debug settings,
 * the clock and the standard streams are shared by the whole process, so the tests switch them for
 * a few lines and put the streams and the clock back. What was written is read back from files in
 * the temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/AllocationCount.h"

namespace hh {
namespace {

TEST(LogTest, MarkupBecomesAnsiOnTheConsoleAndIsStrippedElsewhere) {
    struct Case {
        const char* markup;
        const char* ansi;
        const char* plain;
    };
    // The last two rows are the edge cases. A lone < or > is ordinary text, and an unknown colour
    // drops its opening tag while its closing tag still gives a reset.
    const Case cases[] = {
        {"<color=red>Id : </color> x", "\x1b[31mId : \x1b[0m x", "Id :  x"},
        {"<b>bold</b> and <color=yellow>warm</color>", "\x1b[1mbold\x1b[0m and \x1b[33mwarm\x1b[0m",
         "bold and warm"},
        {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
        {"<color=unknown>x</color>", "x\x1b[0m", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkupToAnsi(c.markup), c.ansi) << c.markup;
        EXPECT_EQ(StripMarkup(c.markup), c.plain) << c.markup;
    }
}

TEST(LogTest, FileAndCaptureGetPlainLinesWithTheirLevel) {
    auto path = std::filesystem::temp_directory_path() / "homeheist-logtest.log";
    // A file left by an earlier run could satisfy the searches below.
    std::filesystem::remove(path);
    Debug::SetConsoleEnabled(false);
    Debug::SetLogFile(path.string());
    LogCapture capture;
    Debug::Log("<color=green>Level {0} Started</color>", 3);
    Debug::LogError("broken {}", "thing");
    Debug::SetLogFile("");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "Level 3 Started");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"broken thing"});
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_NE(content.str().find("Level 3 Started"), std::string::npos);
    EXPECT_EQ(content.str().find("<color"), std::string::npos);
    EXPECT_NE(content.str().find("error broken thing"), std::string::npos);
}

// A console redirected to a file is fully buffered: each line still reaches the file when it is
// written, not when the program ends, as plain text without the terminal's colours, and a repeated
// error's count once. A line of play written there allocates nothing once the log's buffers grew.
TEST(LogTest, EachConsoleLineReachesARedirectedFileAtOnce) {
    auto path = std::filesystem::temp_directory_path() / "homeheist-logtest-console.log";
    // Text still buffered here would otherwise be written into the redirected file after the
    // switch.
    std::fflush(stdout);
    std::fflush(stderr);
    // The copies keep the real console reachable, since dup2 below replaces both descriptors.
    const int console = dup(STDOUT_FILENO);
    const int errors = dup(STDERR_FILENO);
    std::FILE* redirected = std::fopen(path.c_str(), "w");
    ASSERT_NE(redirected, nullptr);
    dup2(fileno(redirected), STDOUT_FILENO);
    dup2(fileno(redirected), STDERR_FILENO);
    // Without a flush for each line, this buffer would hold the text back and the first read would
    // find an empty file.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    Debug::SetConsoleEnabled(true);
    Debug::Log("<color=green>Level {0} Started</color>", 1);
    std::stringstream first;
    first << std::ifstream(path).rdbuf();
    int64_t allocations = 0;
    {
        // The first line has already grown the buffers, so only the cost of a later line is
        // counted.
        test::AllocationCount count;
        Debug::Log("<color=green>Level {0} Started</color>", 2);
        allocations = count.Count();
    }
    const double clock = Time::realtimeSinceStartup;
    // With the clock set by hand, the first error prints at 100, the second is held back, and the
    // one at 102 prints with a count of 2, which covers both repeats.
    Time::realtimeSinceStartup = 100;
    Debug::LogError("stuck");
    Debug::LogError("stuck");
    Time::realtimeSinceStartup = 102;
    Debug::LogError("stuck");
    Time::realtimeSinceStartup = clock;
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    Debug::SetConsoleEnabled(false);
    // This has to come before the descriptors are restored, or leftover text would go to the real
    // console.
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    close(console);
    close(errors);
    std::fclose(redirected);
    // The checks wait until the console is back, so that a failure's message is not lost in the
    // file.
    EXPECT_EQ(first.str(), "Level 1 Started\n");
    EXPECT_EQ(content.str(),
              "Level 1 Started\nLevel 2 Started\n[error] stuck\n[error] stuck ... repeated 2 times\n");
    EXPECT_EQ(allocations, 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace hh
