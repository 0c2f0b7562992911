/*
 * Checks which touches throw the held item, by playing scripted input into the shipped GridHouse
 * scene. Each test first puts the door in the hands at a free point, so that a throw would succeed
 * and a phase still at Holding means the gesture was not taken as a throw.
 */
#include <gtest/gtest.h>

#include "grid/ItemBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "player/PlayerBrain.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

// The grid house with the door piece in the hands, the character facing the free door point.
class PlayerThrowInputTest : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        LoadScene(SceneManager::GetBuildIndexByName("GridHouse"));
        StepFrames(2);
        door = GameObject::Find("Door")->GetComponent<ItemBase>();
    }
    // The placement must be green here, or a refused throw would look like an ignored touch.
    void HoldTheDoor() {
        door->GetPickedUp();
        StepFrames(5);
        ASSERT_TRUE(door->onHold());
        ASSERT_FALSE(door->HasRedPlacement());
    }
    static PlayerPhase Phase() { return PlayerBrain::Instance().currentPhase; }

    ItemBase* door = nullptr;
    const Vector2 floor{320, 300};  // on the joystick's area, away from the buttons
};

TEST_F(PlayerThrowInputTest, AQuickTapThrowsButADragOrALongPressDoesNot) {
    HoldTheDoor();
    Script().Drag(floor, floor + Vector2(0, 60), 0.2f);
    // Waits longer than the 0.2 s drag, so its release has been handled too.
    StepSeconds(0.4f);
    EXPECT_EQ(Phase(), PlayerPhase::Holding) << "a drag steers";
    Script().Tap(floor, 0, 0.5f);
    StepSeconds(0.7f);
    EXPECT_EQ(Phase(), PlayerPhase::Holding) << "a long press is no tap";
    // Still green, so the placement did not block the earlier gestures and the tap below can
    // throw.
    ASSERT_FALSE(door->HasRedPlacement());
    Tap(floor);
    EXPECT_EQ(Phase(), PlayerPhase::EmptyHands);
    StepSeconds(0.4f);
    EXPECT_TRUE(door->onGround);
}

TEST_F(PlayerThrowInputTest, TheThrowButtonThrows) {
    HoldTheDoor();
    Press("ThrowButton");
    EXPECT_EQ(Phase(), PlayerPhase::EmptyHands);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
