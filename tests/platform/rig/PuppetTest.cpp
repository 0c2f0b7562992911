/*
 * Checks the puppet, a set of physics bodies that chase the animated pose of a rig and pass their
 * own pose back to the drawn bones. Three positions matter: where the animation wants a bone,
 * where its body is and where the bone is drawn. Most tests bound the distance between the first
 * two while the character stands, walks, teleports, changes mode or is disabled. Stepping the
 * world runs animation, limb solving, movement and physics together, so the distances also depend
 * on these happening in the right order.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

// Indices into the puppet's muscle list, whose order MusclesFollowTheRigsOrder pins down. A change
// in that order must be carried over here.
constexpr int LeftHandMuscle = 10, RightHandMuscle = 14, HeadMuscle = 11;
// Index 11 is left out because the head sits between the two arms in the list.
constexpr int ArmMuscles[] = {8, 9, 10, 12, 13, 14};

// Walks its object along `velocity`, turning at `turnRate` degrees a second, each physics step as a
// character body would.
class Mover : public Behaviour {
public:
    Vector3 velocity{0};
    float turnRate = 0;
    void FixedUpdate() override {
        // Velocity is in world space, so turning the character does not bend its path.
        transform().Translate(velocity * Time::deltaTime, Space::World);
        transform().Rotate(Vector3(0, turnRate * Time::deltaTime, 0), Space::World);
    }
};

class PuppetTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        character = GameObject::Create("Character");
        rig = character->AddComponent<HumanoidRig>();
        animator = character->AddComponent<Animator>();
        animator->SetController(AnimatorController::LoadNamed("Player"));
        puppet = character->AddComponent<Puppet>();
        mover = character->AddComponent<Mover>();
    }

    // How far the muscle's body is from where the animation wants its bone.
    float Lag(int muscle) const {
        // This compares against the animated position and not the drawn bone, which follows the
        // body when mapped and would hide the lag.
        return glm::distance(puppet->MuscleBonePosition(muscle), puppet->AnimatedBonePosition(muscle));
    }

    GameObject* character = nullptr;
    HumanoidRig* rig = nullptr;
    Animator* animator = nullptr;
    Puppet* puppet = nullptr;
    Mover* mover = nullptr;
};

TEST_F(PuppetTest, MusclesFollowTheRigsOrder) {
    StepFrames(1);
    ASSERT_TRUE(puppet->IsBuilt());
    // The order is depth first: each leg from hip to foot, then the spine, with the left arm, head
    // and right arm after it. A parent therefore comes before its children.
    const char* expected[] = {"Pelvis",        "LeftUpperLeg",  "LeftLowerLeg", "LeftFoot",
                              "RightUpperLeg", "RightLowerLeg", "RightFoot",    "Spine",
                              "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "Head",
                              "RightUpperArm", "RightLowerArm", "RightHand"};
    ASSERT_EQ(puppet->muscles.size(), std::size(expected));
    for (size_t i = 0; i < puppet->muscles.size(); ++i) {
        EXPECT_EQ(HumanBoneName(puppet->muscles[i].bone), expected[i]) << i;
        ASSERT_NE(puppet->muscles[i].body, nullptr);
        // Each muscle's body starts on its bone.
        EXPECT_LT(glm::distance(puppet->MuscleBonePosition(static_cast<int>(i)),
                                rig->Bone(puppet->muscles[i].bone)->Position()),
                  1e-4f);
    }
}

TEST_F(PuppetTest, ActivePuppetStaysUprightUnderGravity) {
    StepSeconds(4);
    Vector3 pelvis = puppet->MuscleBonePosition(0), head = puppet->MuscleBonePosition(HeadMuscle);
    ASSERT_TRUE(std::isfinite(pelvis.y) && std::isfinite(head.y));
    EXPECT_NEAR(pelvis.y, 0.95f, 0.05f);
    // The pelvis height alone would not reveal a puppet folded at the waist, so the head must also
    // stay well above it.
    EXPECT_GT(head.y - pelvis.y, 0.55f);
    for (int i = 0; i < static_cast<int>(puppet->muscles.size()); ++i) EXPECT_LT(Lag(i), 0.06f) << i;
}

TEST_F(PuppetTest, UnpinnedArmsSwingBehindTheBodyAndSettleWhenItStops) {
    // The muscle list can be edited straight after the component is added, before any step has
    // run.
    for (int m : ArmMuscles) puppet->muscles[m].pinWeight = 0;
    animator->SetFloat("Speed", 1);
    mover->velocity = {0, 0, 3};
    // The first second is left out of the measurement, so that starting to walk does not count.
    StepSeconds(1);
    float armLag = 0, legLag = 0;
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        armLag = std::max(armLag, Lag(RightHandMuscle));
        // Muscle 6 is the right foot, which keeps its pin and serves as the comparison.
        legLag = std::max(legLag, Lag(6));
    }
    // The loose hand trails its animated swing; the pinned foot keeps close to its stride.
    EXPECT_GT(armLag, 0.02f);
    // The lower bound shows that the arm really is loose, and this upper one that it still hangs
    // on the body and follows.
    EXPECT_LT(armLag, 0.35f);
    EXPECT_LT(legLag, 0.15f);
    // Mapped fully, the drawn arm follows the body (bones keep their lengths, so within centimetres).
    EXPECT_LT(glm::distance(rig->Bone(HumanBone::RightHand)->Position(),
                            puppet->MuscleBonePosition(RightHandMuscle)),
              0.08f);

    mover->velocity = Vector3(0);
    animator->SetFloat("Speed", 0);
    StepSeconds(2);
    // The arm pins are still 0, so the hand gets back to its pose without them.
    EXPECT_LT(Lag(RightHandMuscle), 0.03f);
}

TEST_F(PuppetTest, ABodyFarFromItsPoseSnapsBackInsteadOfDrifting) {
    StepFrames(2);
    // A character teleported across the room: the bodies follow at once.
    character->transform().SetPosition({20, 0, -10});
    StepFrames(2);
    for (int i = 0; i < static_cast<int>(puppet->muscles.size()); ++i) EXPECT_LT(Lag(i), 0.05f) << i;

    // Pins far too stiff for the step blow the simulation up; the puppet recovers its pose.
    puppet->pinStrength = 1e5f;
    StepSeconds(0.5f);
    // The recovery is given a workable strength and half a second. What counts is that no trace of
    // the blow-up, such as a non-finite position, remains.
    puppet->pinStrength = 30;
    StepSeconds(0.5f);
    for (int i = 0; i < static_cast<int>(puppet->muscles.size()); ++i) {
        Vector3 p = puppet->MuscleBonePosition(i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_LT(Lag(i), 0.1f) << i;
    }
}

TEST_F(PuppetTest, KinematicPinnedHandsStayOnTheirIKTargetsWhileMoving) {
    Transform& holder = GameObject::Create("Holder")->transform();
    // The grips hang from the character through the holder, so they walk and turn with it, and the
    // hands must keep up with moving targets.
    holder.SetParent(&character->transform(), false);
    holder.SetLocalPosition({0, 1.2f, 0.45f});
    Transform& left = GameObject::Create("LeftGrip")->transform();
    Transform& right = GameObject::Create("RightGrip")->transform();
    left.SetParent(&holder, false);
    right.SetParent(&holder, false);
    left.SetLocalPosition({-0.2f, 0, 0});
    right.SetLocalPosition({0.2f, 0, 0});
    // Each solver handles one limb, so two hands need two components on the same object.
    LimbIK* leftIK = character->AddComponent<LimbIK>();
    LimbIK* rightIK = character->AddComponent<LimbIK>();
    leftIK->limb = HumanBone::LeftHand;
    rightIK->limb = HumanBone::RightHand;
    leftIK->target = &left;
    rightIK->target = &right;

    // With no mapping the drawn bones show animation and limb solving alone. Bone and body can
    // then be compared with the grip independently.
    puppet->mappingWeight = 0;
    for (int m : ArmMuscles) puppet->muscles[m].pinWeight = 1;
    puppet->mode = PuppetMode::Kinematic;
    animator->SetFloat("Speed", 1);
    // This is a speed of about 3.54 units a second. A body one sixtieth of a second behind would
    // be 0.059 away from its grip, over the 0.03 allowed, so a puppet reading last frame's pose
    // would fail.
    mover->velocity = {2.5f, 0, 2.5f};
    mover->turnRate = 60;

    // Keeps the largest error over both hands, every frame from the first on, and both bone and
    // body, so a single bad frame is enough to fail.
    float worst = 0;
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(1);
        for (auto [muscle, grip] : {std::pair{LeftHandMuscle, &left}, std::pair{RightHandMuscle, &right}}) {
            worst =
                std::max(worst, glm::distance(rig->Bone(MuscleBones[muscle])->Position(), grip->Position()));
            worst = std::max(worst, glm::distance(puppet->MuscleBonePosition(muscle), grip->Position()));
        }
    }
    EXPECT_LT(worst, 0.03f);
    // Guards against a pass in which the character never walked and the grips were easy to hold.
    EXPECT_GT(glm::length(character->transform().Position()), 5.0f);
    EXPECT_TRUE(puppet->muscles[LeftHandMuscle].body->isKinematicObject());
}

TEST_F(PuppetTest, ModeSwitchTurnsTheBodiesKinematicAndBack) {
    StepFrames(2);
    // The reference is kept across both switches, so the puppet must convert this body in place
    // and not replace it.
    btRigidBody& pelvis = *puppet->muscles[0].body;
    EXPECT_FALSE(pelvis.isKinematicObject());
    EXPECT_GT(pelvis.getMass(), 0);

    puppet->mode = PuppetMode::Kinematic;
    StepFrames(2);
    EXPECT_TRUE(pelvis.isKinematicObject());
    // Bullet treats a zero inverse mass as immovable, so forces cannot push a kinematic muscle off
    // its pose.
    EXPECT_EQ(pelvis.getInvMass(), 0);

    puppet->mode = PuppetMode::Active;
    StepSeconds(1);
    EXPECT_FALSE(pelvis.isKinematicObject());
    // The mass was cleared for kinematic mode and has to be restored from the muscle's shape.
    EXPECT_FLOAT_EQ(pelvis.getMass(), rig->MuscleShape(HumanBone::Pelvis).mass);
    EXPECT_LT(Lag(0), 0.05f);
}

TEST_F(PuppetTest, IgnoredCollisionsCoverEveryMuscle) {
    StepFrames(1);
    // The shape is declared first so that it outlives the body using it. The body is never added
    // to a world, as the check only asks the muscles whom they would collide with.
    btSphereShape shape(0.2f);
    btRigidBody item(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape));
    puppet->IgnoreCollisions(item, true);
    for (const Muscle& muscle : puppet->muscles) EXPECT_FALSE(muscle.body->checkCollideWith(&item));
    // Besides testing the way back, this makes the muscles drop the local item before it goes out
    // of scope.
    puppet->IgnoreCollisions(item, false);
    for (const Muscle& muscle : puppet->muscles) EXPECT_TRUE(muscle.body->checkCollideWith(&item));
}

TEST_F(PuppetTest, DisabledPuppetLeavesTheWorldAndComesBackOnItsPose) {
    StepFrames(2);
    btRigidBody& pelvis = *puppet->muscles[0].body;
    ASSERT_TRUE(pelvis.isInWorld());
    puppet->SetEnabled(false);
    EXPECT_FALSE(pelvis.isInWorld());
    // The character moves while its bodies are out of the world, so coming back at the place they
    // left would leave them a whole unit behind.
    character->transform().Translate({1, 0, 0}, Space::World);
    StepFrames(5);
    puppet->SetEnabled(true);
    // No step lies between enabling and this check: the bodies must return within the call itself.
    EXPECT_TRUE(pelvis.isInWorld());
    StepSeconds(0.5f);
    for (int i = 0; i < static_cast<int>(puppet->muscles.size()); ++i) EXPECT_LT(Lag(i), 0.06f) << i;
}

TEST_F(PuppetTest, PuppetWithoutARigLogsOnce) {
    GameObject* loose = GameObject::Create("Loose");
    Puppet* lonely = loose->AddComponent<Puppet>();
    StepFrames(3);
    EXPECT_FALSE(lonely->IsBuilt());
    // Three frames pass but one message is expected, so the missing rig must not be reported again
    // on each frame.
    EXPECT_EQ(log->Count("no HumanoidRig"), 1u);
}

}  // namespace
}  // namespace hh
