#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "tests/support/ShippedGame.h"

namespace {

using namespace hh;

constexpr int gameScene = 2;

class AutoplayTest : public test::ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        AutoplayBot::AttachOnLoad(*engine);
    }
    // Loads the game scene on level `number`, as `--level` does.
    void LoadLevel(int number) {
        PlayerPrefs::SetInt(PrefKeys::LEVEL, number - 1);
        LoadScene(gameScene);
        StepFrames(2);
    }
    // The active level has a player, items and targets; a failure names what is missing.
    static bool Winnable() {
        const bool player = GameObject::Find("Player") != nullptr;
        const bool items = !FindObjectsOfType<ItemData>().empty();
        const bool targets = !FindObjectsOfType<ItemTarget>().empty();
        EXPECT_TRUE(player) << "the level has no player";
        EXPECT_TRUE(items) << "the level has no items to carry";
        EXPECT_TRUE(targets) << "the level has no targets";
        return player && items && targets;
    }
};

// The bot, added on load as `--autoplay` does, wins every level of the shipped game scene; a level
// without a player, items or targets fails.
TEST_F(AutoplayTest, TheBotWinsEveryHeistLevel) {
    LoadLevel(1);
    const std::vector<LevelManager*> managers = FindObjectsOfType<LevelManager>();
    ASSERT_EQ(managers.size(), 1u);
    const int levels = static_cast<int>(managers[0]->levels.size());
    ASSERT_GE(levels, 1);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        log->Clear();
        LoadLevel(level);
        // A level that cannot be won is a dead end for the player, not a level to pass over.
        if (!Winnable()) continue;
        ASSERT_EQ(FindObjectsOfType<AutoplayBot>().size(), 1u) << "no bot joined the game scene";
        for (int frame = 0; frame < 60 * 120 && !GameplayManager::Instance().gameIsOver; ++frame)
            StepFrames(1);
        EXPECT_TRUE(log->Contains("End Game [win:True]")) << "the bot did not win";
        for (ItemData* item : FindObjectsOfType<ItemData>()) EXPECT_EQ(item->state, ItemStateEnum::Done);
        EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    }
}

}  // namespace
