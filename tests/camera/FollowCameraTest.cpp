/*
 * Moves a target and checks where the following camera ends up relative to it. The goal is the
 * target's position plus (0, 12, -12), and each frame closes followSpeed times the frame time of
 * what is left of the gap. The tests cover a jump, steady motion, following switched off and a
 * share above one.
 */
#include <gtest/gtest.h>

#include "camera/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class FollowCameraTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        target = &GameObject::Create("Hero")->transform();
        GameObject* object = GameObject::Create("Follow");
        // Pitched 45 degrees down, which matches the equal height and distance of the offset, so a
        // settled camera looks straight at the target.
        object->transform().SetRotation(math::Euler({45, 0, 0}));
        follow = object->AddComponent<FollowCamera>();
        follow->target = target;
        follow->follow = true;
    }

    Vector3 Position() const { return follow->transform().Position(); }

    Transform* target = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, ClosesAFixedShareOfTheGapEachFrameAndSettlesBehindAndAbove) {
    EXPECT_FLOAT_EQ(follow->followSpeed, 4);
    target->SetPosition({3, 0, 5});
    StepFrames(1);
    Vector3 goal(3, 12, -7);
    EXPECT_EQ(follow->cameraTargetPos, goal);
    // The camera starts at the origin and closes 4/60 of the way, to (0.2, 0.8, -0.47).
    EXPECT_NEAR(glm::distance(Position(), goal * (4 * frameTime)), 0, 1e-5);
    StepSeconds(4);
    EXPECT_NEAR(glm::distance(Position(), goal), 0, 1e-3);
    EXPECT_NEAR(math::Angle(follow->transform().Forward(), Vector3(0, -1, 1)), 0, 0.01);
}

TEST_F(FollowCameraTest, TrailsAMovingTargetByAConstantLag) {
    const Vector3 velocity(0, 0, 3);
    for (int frame = 0; frame < 240; ++frame) {
        target->SetPosition(target->Position() + velocity * frameTime);
        StepFrames(1);
    }
    // Each frame closes t = 4/60 of the gap after the target moved v/60: the lag settles at
    // v (1 - t) / 4 behind the goal.
    float t = 4 * frameTime;
    Vector3 goal = target->Position() + Vector3(0, 12, -12);
    // With t = 1/15 the lag is 3 * (14/15) / 4 = 0.7 units.
    EXPECT_NEAR(goal.z - Position().z, velocity.z * (1 - t) / 4, 1e-3);
    EXPECT_NEAR(Position().x, 0, 1e-5);
    EXPECT_NEAR(Position().y, 12, 1e-3);
}

TEST_F(FollowCameraTest, StaysPutWhileFollowingIsOffAndToleratesAHugeFrame) {
    follow->follow = false;
    target->SetPosition({10, 0, 10});
    StepFrames(5);
    EXPECT_EQ(Position(), Vector3(0));

    follow->follow = true;
    follow->followSpeed = 1000;  // the share is clamped to the whole gap, never past it
    StepFrames(1);
    EXPECT_NEAR(glm::distance(Position(), Vector3(10, 12, -2)), 0, 1e-4);
    // Init puts the default speed back over the 1000 set above.
    follow->Init();
    EXPECT_FLOAT_EQ(follow->followSpeed, 4);
}

}  // namespace
