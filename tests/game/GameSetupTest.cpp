#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/PrefKeys.h"
#include "game/BuildList.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/app/Host.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using namespace hh;

// The shipped game run headless for one frame with `--level level`: the exit code and the
// stored level (-1 when none).
std::pair<int, int> RunWithLevel(int level, const std::filesystem::path& data) {
    std::vector<std::string> args = {"homeheist",   "--headless", "--frames",
                                     "1",           "--mute",     "--data",
                                     data.string(), "--level",    std::to_string(level)};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = ConfigureGame;
    int code = Host().Run(static_cast<int>(argv.size()), argv.data(), game);
    PlayerPrefs::Open((data / "prefs.sqlite").string());
    int stored = PlayerPrefs::GetInt(PrefKeys::LEVEL, -1);
    PlayerPrefs::Close();
    return {code, stored};
}

TEST(GameSetupTest, ALevelBeyondTheGamesLevelsIsRefusedWithOneLineAndStoresNothing) {
    BuildList();
    const std::optional<int> count = HeistLevelCount();
    ASSERT_TRUE(count);
    ASSERT_GE(*count, 1);
    const auto data = std::filesystem::temp_directory_path() /
                      ("homeheist-level-" + std::to_string(std::random_device()()));
    Debug::SetConsoleEnabled(false);
    LogCapture log;
    EXPECT_EQ(RunWithLevel(*count + 1, data / "beyond"), std::make_pair(2, -1));
    EXPECT_EQ(log.Count(fmt::format("--level {}: the game has levels 1 to {}", *count + 1, *count)), 1u);
    EXPECT_EQ(RunWithLevel(999, data / "far"), std::make_pair(2, -1));
    EXPECT_EQ(RunWithLevel(*count, data / "last"), std::make_pair(0, *count - 1));
    Debug::SetConsoleEnabled(true);
    std::filesystem::remove_all(data);
}

}  // namespace
