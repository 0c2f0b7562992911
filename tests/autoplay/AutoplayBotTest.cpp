#include "autoplay/AutoplayBot.h"

#include <gtest/gtest.h>

#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "heist/ItemData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

class AutoplayBotTest : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        LoadScene(2);
        StepFrames(2);
    }
    // Runs the bot until the round is over or `seconds` have passed.
    void PlayRound(float seconds) {
        GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        for (int frame = 0; frame < int(seconds * 60) && !GameplayManager::Instance().gameIsOver; ++frame)
            StepFrames(1);
    }
};

// The bot finds the joystick where the HUD puts it: here a smaller touch area high on the left,
// where the old thumb position (low on the right) would touch nothing, with a smaller ring.
TEST_F(AutoplayBotTest, WinsTheFirstLevelWithTheJoystickMoved) {
    auto joysticks = FindObjectsOfType<Joystick>(true);
    ASSERT_EQ(joysticks.size(), 1u);
    Joystick& joystick = *joysticks[0];
    RectTransform::Of(joystick.gameObject()).SetAnchors({0, 0.45f}, {0.5f, 0.75f});
    RectTransform::Of(joystick.background->gameObject()).SetSizeDelta({220, 220});

    PlayRound(120);
    EXPECT_TRUE(log->Contains("End Game [win:True]")) << "the bot did not win";
    for (ItemData* item : FindObjectsOfType<ItemData>()) EXPECT_EQ(item->state, ItemStateEnum::Done);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 1);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
