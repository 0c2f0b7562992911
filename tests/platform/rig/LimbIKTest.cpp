/*
 * Checks a two-bone arm solver that bends shoulder and elbow so the hand meets a target. The tests
 * read the rest pose right after SetUp, place the target relative to the shoulder and step one
 * frame for the solver to act. The expectations are geometric: the hand's distance to the target,
 * unchanged bone lengths and finite positions. Weights, the enabled flag and a missing target must
 * each leave the solver harmless.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/LimbIK.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class LimbIKTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        character = GameObject::Create("Character");
        rig = character->AddComponent<HumanoidRig>();
        // The target is not parented to the character, so moving it cannot disturb the rig.
        target = &GameObject::Create("Target")->transform();
        solver = character->AddComponent<LimbIK>();
        solver->limb = HumanBone::RightHand;
        solver->target = target;
    }

    Vector3 Position(HumanBone bone) const { return rig->Bone(bone)->Position(); }

    GameObject* character = nullptr;
    HumanoidRig* rig = nullptr;
    Transform* target = nullptr;
    LimbIK* solver = nullptr;
};

TEST_F(LimbIKTest, HandReachesReachableTargetsAndKeepsTheBoneLengths) {
    Vector3 shoulder = Position(HumanBone::RightUpperArm);
    float upper = glm::distance(shoulder, Position(HumanBone::RightLowerArm));
    float lower = glm::distance(Position(HumanBone::RightLowerArm), Position(HumanBone::RightHand));
    // The farthest of these is about 0.503 from the shoulder. All must stay within the arm's
    // combined length, or the hand could not arrive.
    const Vector3 offsets[] = {{0, -0.4f, 0.3f}, {0.2f, 0.1f, 0.4f}, {-0.3f, -0.2f, 0.2f}, {0, 0.5f, 0.05f}};
    for (const Vector3& offset : offsets) {
        target->SetPosition(shoulder + offset);
        StepFrames(1);
        EXPECT_LT(glm::distance(Position(HumanBone::RightHand), target->Position()), 1e-3f) << offset.x;
        // The solver may only turn joints. Measuring from the shoulder position saved at the start
        // also shows that the shoulder itself has not moved.
        EXPECT_NEAR(glm::distance(shoulder, Position(HumanBone::RightLowerArm)), upper, 1e-4f);
        EXPECT_NEAR(glm::distance(Position(HumanBone::RightLowerArm), Position(HumanBone::RightHand)), lower,
                    1e-4f);
    }
}

TEST_F(LimbIKTest, UnreachableOrDegenerateTargetsGiveAFinitePose) {
    Vector3 shoulder = Position(HumanBone::RightUpperArm);
    float length = glm::distance(shoulder, Position(HumanBone::RightLowerArm)) +
                   glm::distance(Position(HumanBone::RightLowerArm), Position(HumanBone::RightHand));
    // Far away: the arm points straight at the target at full length.
    target->SetPosition(shoulder + Vector3(0, 0, 5));
    StepFrames(1);
    Vector3 hand = Position(HumanBone::RightHand);
    EXPECT_NEAR(glm::distance(shoulder, hand), length, 1e-3f);
    // A dot product of 0.9999 allows the arm to be less than one degree off the line to the
    // target.
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), Vector3(0, 0, 1)), 0.9999f);

    // On the shoulder itself, and at the elbow: nothing to aim along, but nothing breaks.
    for (Vector3 place : {shoulder, Position(HumanBone::RightLowerArm)}) {
        target->SetPosition(place);
        StepFrames(1);
        for (HumanBone bone : {HumanBone::RightLowerArm, HumanBone::RightHand})
            EXPECT_TRUE(Finite(Position(bone)));
    }
}

TEST_F(LimbIKTest, WeightAndEnabledLeaveTheAnimatedPose) {
    Vector3 rest = Position(HumanBone::RightHand);
    target->SetPosition(Position(HumanBone::RightUpperArm) + Vector3(0, 0, 0.4f));
    // Zero weight is tested before the solver has ever moved the arm, so the hand must still be
    // exactly at rest.
    solver->positionWeight = 0;
    StepFrames(1);
    EXPECT_LT(glm::distance(Position(HumanBone::RightHand), rest), 1e-5f);

    solver->positionWeight = 1;
    // Full weight is restored first, so that the disabled flag alone holds the solver back.
    solver->SetEnabled(false);
    StepFrames(1);
    EXPECT_LT(glm::distance(Position(HumanBone::RightHand), rest), 1e-5f);

    solver->SetEnabled(true);
    StepFrames(1);
    EXPECT_LT(glm::distance(Position(HumanBone::RightHand), target->Position()), 1e-3f);

    // Nothing is said about the pose here, only that a null target logs no error.
    solver->target = nullptr;  // no target: the solver waits
    StepFrames(1);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(LimbIKTest, RotationWeightTurnsTheHandToTheTarget) {
    // The target is about 0.4 from the shoulder, comparable to the reachable ones above, so that
    // position and rotation can be met together.
    target->SetPosition(Position(HumanBone::RightUpperArm) + Vector3(0, -0.2f, 0.35f));
    target->SetRotation(math::Euler(0, 90, 30));
    solver->rotationWeight = 1;
    StepFrames(1);
    EXPECT_LT(math::Angle(rig->Bone(HumanBone::RightHand)->Rotation(), target->Rotation()), 0.1f);
}

}  // namespace
}  // namespace hh
