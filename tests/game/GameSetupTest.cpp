/*
 * Runs the complete game command line inside the test process and judges it by exit code, log
 * lines and the files it leaves. A helper assembles the game definition and the arguments, and a
 * second one reopens the preference store after a run to see which level was saved. Each test
 * works in its own randomly named temporary folder and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/PrefKeys.h"
#include "game/BuildList.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "housegen/HouseGenerator.h"
#include "platform/app/Host.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using namespace hh;

// The game's command line, run in this process; the exit code.
int RunGame(std::vector<std::string> args) {
    // By convention the first argument is the program's name, so the real options start at index
    // 1.
    args.insert(args.begin(), "homeheist");
    std::vector<char*> argv;
    // The pointers refer to the strings held in args, which must not be resized or changed in size
    // from here until Run returns.
    for (std::string& arg : args) argv.push_back(arg.data());
    GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = ConfigureGame;
    game.generate = GenerateHouse;
    return Host().Run(static_cast<int>(argv.size()), argv.data(), game);
}

// The shipped game run headless for one frame with `--level level`: the exit code and the
// stored level (-1 when none).
std::pair<int, int> RunWithLevel(int level, const std::filesystem::path& data) {
    int code = RunGame(
        {"--headless", "--frames", "1", "--mute", "--data", data.string(), "--level", std::to_string(level)});
    // The run's own store file is opened again to read what reached the disk, then closed so that
    // the next run starts with no store open. The -1 default separates "nothing stored" from the
    // valid level 0.
    PlayerPrefs::Open((data / "prefs.sqlite").string());
    int stored = PlayerPrefs::GetInt(PrefKeys::LEVEL, -1);
    PlayerPrefs::Close();
    return {code, stored};
}

TEST(GameSetupTest, ALevelBeyondTheGamesLevelsIsRefusedWithOneLineAndStoresNothing) {
    // The level count is optional, so the build list is made first and the test stops here if
    // there is still no count.
    BuildList();
    const std::optional<int> count = HeistLevelCount();
    ASSERT_TRUE(count);
    ASSERT_GE(*count, 1);
    const auto data = std::filesystem::temp_directory_path() /
                      ("homeheist-level-" + std::to_string(std::random_device()()));
    Debug::SetConsoleEnabled(false);
    LogCapture log;
    // A refused level exits with 2. Each run gets its own subfolder, so a level stored by one
    // cannot show up in another.
    EXPECT_EQ(RunWithLevel(*count + 1, data / "beyond"), std::make_pair(2, -1));
    EXPECT_EQ(log.Count(fmt::format("--level {}: the game has levels 1 to {}", *count + 1, *count)), 1u);
    EXPECT_EQ(RunWithLevel(999, data / "far"), std::make_pair(2, -1));
    // The option counts from 1 and the store from 0: in a game of 4 levels, --level 4 stores 3 and
    // --level 5 is refused.
    EXPECT_EQ(RunWithLevel(*count, data / "last"), std::make_pair(0, *count - 1));
    Debug::SetConsoleEnabled(true);
    std::filesystem::remove_all(data);
}

// `--generate` writes the house of its seed and difficulty; a file it cannot write, or a `--house`
// file that cannot be read, is one line and a failing exit code.
TEST(GameSetupTest, GenerateWritesTheHouseAndBadFilesAreOneLineEach) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("homeheist-generate-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(data);
    Debug::SetConsoleEnabled(false);
    LogCapture log;
    const std::string file = (data / "house.json").string();
    EXPECT_EQ(RunGame({"--generate", "3", "--difficulty", "2", "--out", file}), 0);
    // Binary mode prevents line-ending translation, which would spoil the exact comparison with
    // the generated text.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, HouseGenerator::Generate(3, 2));
    EXPECT_TRUE(log.Errors().empty());

    // The parent folders do not exist and are not created for the caller. A failed write exits
    // with 1, whereas an unreadable house file below exits with 2.
    EXPECT_EQ(RunGame({"--generate", "3", "--out", (data / "no" / "such" / "folder.json").string()}), 1);
    EXPECT_EQ(log.Count("--generate:"), 1u);
    EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--mute", "--data", (data / "d").string(), "--house",
                       (data / "missing.json").string()}),
              2);
    EXPECT_EQ(log.Count("the file cannot be read; nothing runs"), 1u);
    Debug::SetConsoleEnabled(true);
    std::filesystem::remove_all(data);
}

}  // namespace
