#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

#include "framework/FxService.h"
#include "heist/PlayerTaker.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/JoystickData.h"
#include "player/JoystickInput.h"
#include "player/Player.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerData.h"
#include "player/PlayerInput.h"
#include "player/PlayerMove.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class PlayerMoveTest : public HeistWorld {
protected:
    void SetUp() override {
        HeistWorld::SetUp();
        joystick = &MakeJoystick();
        taker = &MakePlayer({0, 20, 0});  // in the air: gravity acts on the vertical speed
        move = taker->gameObject().AddComponent<PlayerMove>();
        data = Player::Instance().data.Get();
        data->speedMultiplier = 250;
        StepFrames(1);
    }
    Vector3 Velocity() const { return data->rb->Velocity(); }

    JoystickData* joystick = nullptr;
    PlayerTaker* taker = nullptr;
    PlayerMove* move = nullptr;
    PlayerData* data = nullptr;
};

TEST_F(PlayerMoveTest, TheJoystickSetsTheHorizontalVelocityAndTheHeadingFollowsIt) {
    HoldJoystick({1, 0});
    StepSeconds(0.2f);
    EXPECT_NEAR(joystick->strength, 1, 1e-4f);
    // Deflection times the speed scale times the physics step.
    EXPECT_NEAR(Velocity().x, 250 * 0.02f, 1e-3f);
    EXPECT_NEAR(Velocity().z, 0, 1e-3f);
    EXPECT_LT(Velocity().y, -0.5f);
    EXPECT_NEAR(data->walkSpeed, glm::length(Velocity()), 0.3f);
    EXPECT_NEAR(data->playerAnimation->speed, data->walkSpeed * 0.25f, 1e-4f);
    EXPECT_NEAR(taker->GetComponent<Animator>()->GetFloat("Speed"), data->playerAnimation->speed, 1e-5f);
    EXPECT_NEAR(glm::dot(move->transform().Forward(), Vector3(1, 0, 0)), 1, 1e-4f);

    MoveJoystick({0, -1}, 0);
    StepSeconds(0.1f);
    EXPECT_NEAR(Velocity().z, -5, 1e-3f);
    EXPECT_NEAR(glm::dot(move->transform().Forward(), Vector3(0, 0, -1)), 1, 1e-4f);

    float falling = Velocity().y;
    ReleaseJoystick();
    StepSeconds(0.1f);
    EXPECT_EQ(joystick->direction, Vector2(0));
    EXPECT_NEAR(Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(Velocity().z, 0, 1e-5f);
    EXPECT_LT(Velocity().y, falling);                                                 // still falling, faster
    EXPECT_NEAR(glm::dot(move->transform().Forward(), Vector3(0, 0, -1)), 1, 1e-4f);  // heading kept
}

TEST_F(PlayerMoveTest, APressAndAMoveReadInOneFrameSteerAtOnce) {
    HoldJoystick({0, 1}, 0, 0);
    StepFrames(3);  // the frame that reads both, and a physics step after it
    EXPECT_NEAR(joystick->strength, 1, 1e-4f);
    EXPECT_NEAR(Velocity().z, 5, 1e-3f);
}

// The fixture's character starts in the air over nothing: it falls, and comes back at its start
// each time it is `fallDepth` below it, never lost below the level.
TEST_F(PlayerMoveTest, AFallenCharacterComesBackAtItsStart) {
    float lowest = 20;
    bool cameBack = false;
    for (int frame = 0; frame < 120; ++frame) {
        float before = taker->transform().Position().y;
        StepFrames(1);
        float y = taker->transform().Position().y;
        lowest = std::min(lowest, y);
        cameBack = cameBack || y > before + 1;
    }
    EXPECT_TRUE(cameBack);
    EXPECT_GT(lowest, 20 - move->fallDepth - 0.5f);
    EXPECT_TRUE(log->Contains("The player fell off the level; back at the start"));
}

TEST_F(PlayerMoveTest, TheDeformAnimationFollowsTheDeflectionAndStopsShortOfItsEnd) {
    Animator& deform = *joystick->joystickDeformAnimator;
    EXPECT_EQ(deform.speed, 0);
    HoldJoystick({0.5f, 0});
    StepSeconds(0.2f);
    EXPECT_NEAR(joystick->strength, 0.5f, 1e-4f);
    EXPECT_NEAR(deform.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(joystick->transform().Right().x, 1, 1e-4f);
    MoveJoystick({0, 3});
    StepSeconds(0.1f);
    EXPECT_NEAR(joystick->strength, 1, 1e-4f);
    EXPECT_NEAR(deform.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.95f, 1e-3f);
    EXPECT_NEAR(joystick->transform().Right().y, 1, 1e-4f);
    joystick->SetEnabled(false);
    EXPECT_EQ(joystick->direction, Vector2(0));
    EXPECT_NEAR(joystick->strength, 1, 1e-4f);  // kept
}

TEST_F(PlayerMoveTest, SpeedLerpValueRunsFromATenthOfTheHeavySpeedToTheNormalSpeed) {
    joystick->SetEnabled(false);  // keeps the strength as set here
    move->SetEnabled(false);      // keeps the walk speed as set here
    struct Case {
        float heavy, normal, walk, strength, expected;
    };
    const Case cases[] = {
        {200, 20, 500, 1, 0},   // low equals high
        {200, 350, 15, 1, 0},   // below the low end
        {200, 350, 400, 1, 1},  // above the high end
        {200, 350, 370, 0.5f, 0.5f}, {200, 350, 20, 1, 0},
    };
    for (const Case& k : cases) {
        move->heavyItemSpeed = k.heavy;
        move->normalspeed = k.normal;
        data->walkSpeed = k.walk;
        joystick->strength = k.strength;
        EXPECT_NEAR(move->GetSpeedLerpValue(), k.expected, 1e-5f)
            << k.heavy << " " << k.normal << " " << k.walk;
    }
}

TEST_F(PlayerMoveTest, AnimationWritesOnlyChanges) {
    PlayerAnimation& animation = *data->playerAnimation;
    Animator& animator = *taker->GetComponent<Animator>();
    move->SetEnabled(false);
    EXPECT_EQ(animation.currentAnimationName, "Idle");
    animator.SetFloat("Speed", 7);
    animation.Play("Move", animation.speed);  // the stored speed: nothing is written
    EXPECT_EQ(animator.GetFloat("Speed"), 7);
    animation.Walk(2);
    EXPECT_EQ(animator.GetFloat("Speed"), 2);
    animator.Play("Move");
    animation.Idle();  // already the current name: no cross-fade back to Idle
    StepFrames(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Move"));
    EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(PlayerMoveTest, JoystickInputUsesWorldAxesForAnUnturnedCameraAndFlatCameraAxesOtherwise) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    GameObject::Create("FxService")->AddComponent<FxService>();
    struct Case {
        Vector3 euler;
        Vector3 expected;  // for a full upward deflection
    };
    const Case cases[] = {
        {{50, 0, 0}, {0, 0, 1}},
        {{50, 90, 0}, {std::cos(50 * math::Deg2Rad), 0, 0}},
    };
    HoldJoystick({0, 1});
    StepSeconds(0.1f);
    for (const Case& k : cases) {
        cameraObject->transform().SetEulerAngles(k.euler);
        GameObject* inputObject = GameObject::Create("Input");
        auto* playerInput = inputObject->AddComponent<PlayerInput>();
        auto* input = inputObject->AddComponent<JoystickInput>();
        Vector3 raised{0};
        playerInput->OnPlayerInput += [&](Vector3 dir) { raised = dir; };
        StepFrames(2);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(input->currentInput[axis], k.expected[axis], 1e-4f) << k.euler.y << " axis " << axis;
            EXPECT_NEAR(raised[axis], k.expected[axis], 1e-4f);
        }
        EXPECT_NEAR(input->GetJoyStickMagnitude(), glm::length(k.expected), 1e-4f);
    }
}

class PlayerMoveBeforeTheJoystickTest : public HeistWorld {};

// The joystick lives in the heads-up display, hidden until the round starts: until its record
// registers the character stands, and no record is made on demand in its place.
TEST_F(PlayerMoveBeforeTheJoystickTest, TheCharacterStandsUntilTheJoysticksRecordRegisters) {
    MakeFloor();
    PlayerTaker& taker = MakePlayer({0, 0, 0});
    taker.gameObject().AddComponent<PlayerMove>();
    Player::Instance().data->speedMultiplier = 250;
    StepSeconds(0.3f);
    EXPECT_TRUE(FindObjectsOfType<JoystickData>(true).empty());
    EXPECT_NEAR(Player::Instance().data->rb->Velocity().x, 0, 1e-5f);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();

    MakeJoystick();
    HoldJoystick({1, 0});
    StepSeconds(0.2f);
    EXPECT_GT(Player::Instance().data->rb->Velocity().x, 4.5f);  // 5 set each step, less the floor's friction
    EXPECT_EQ(FindObjectsOfType<JoystickData>(true).size(), 1u);
}

}  // namespace
}  // namespace hh::test
