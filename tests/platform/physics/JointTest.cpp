#include <gtest/gtest.h>

#include "platform/physics/ConfigurableJoint.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

// Two kinematic hands and an item hanging below the first by a joint locked on every axis.
class JointTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        left = &DynamicBox("Left hand", {0, 3, 0}, Vector3(0.2f));
        right = &DynamicBox("Right hand", {5, 3, 0}, Vector3(0.2f));
        left->isKinematic = right->isKinematic = true;
        item = &DynamicBox("Item", {0, 2, 0}, Vector3(0.5f));
        joint = item->gameObject().AddComponent<ConfigurableJoint>();
        for (auto* motion : {&joint->xMotion, &joint->yMotion, &joint->zMotion, &joint->angularXMotion,
                             &joint->angularYMotion, &joint->angularZMotion})
            *motion = ConfigurableJointMotion::Locked;
        joint->connectedBody = left;
    }
    void MoveHand(Rigidbody& hand, const Vector3& by, int steps) {
        Vector3 start = hand.transform().Position();
        for (int i = 1; i <= steps; ++i) {
            hand.MovePosition(start + by * (static_cast<float>(i) / steps));
            Steps(1);
        }
    }
    Vector3 Offset(const Rigidbody& hand) const {
        return item->transform().Position() - hand.transform().Position();
    }

    Rigidbody* left = nullptr;
    Rigidbody* right = nullptr;
    Rigidbody* item = nullptr;
    ConfigurableJoint* joint = nullptr;
};

TEST_F(JointTest, AJointedBodyFollowsTheMovingBodyAndFallsWhenReleased) {
    Steps(10);
    MoveHand(*left, {3, 1, 0}, 60);
    Steps(20);
    EXPECT_NEAR(glm::length(Offset(*left) - Vector3(0, -1, 0)), 0, 0.05f);

    joint->connectedBody = nullptr;
    Steps(30);
    EXPECT_LT(Offset(*left).y, -2.5f);
}

TEST_F(JointTest, TheConnectedBodyCanChangeAtRunTime) {
    Steps(10);
    joint->connectedBody = right;
    Steps(5);
    MoveHand(*right, {0, 0, 2}, 40);
    Steps(20);
    // Joined where it hung at the switch: 5 to the left and 1 below the right hand.
    EXPECT_NEAR(glm::length(Offset(*right) - Vector3(-5, -1, 0)), 0, 0.1f);
    EXPECT_NEAR(item->transform().Position().z, 2, 0.1f);

    // Destroying the connected body frees the item.
    float held = item->transform().Position().y;
    Destroy(&right->gameObject());
    Steps(30);
    EXPECT_LT(item->transform().Position().y, held - 1.5f);
}

// A held item: kinematic on the ground, physics on and jointed while held, kinematic again after.
TEST_F(JointTest, AKinematicItemJointedAtRunTimeFollowsAndStaysPutWhenLetGo) {
    joint->connectedBody = nullptr;
    item->isKinematic = true;
    Steps(10);
    EXPECT_NEAR(item->transform().Position().y, 2, 1e-4f);

    item->isKinematic = false;
    joint->connectedBody = left;
    Steps(2);
    MoveHand(*left, {0, 0, 3}, 50);
    Steps(10);
    EXPECT_NEAR(glm::length(Offset(*left) - Vector3(0, -1, 0)), 0, 0.05f);

    joint->connectedBody = nullptr;
    item->isKinematic = true;
    Vector3 letGo = item->transform().Position();
    Steps(30);
    EXPECT_NEAR(glm::length(item->transform().Position() - letGo), 0, 1e-3f);
}

TEST_F(JointTest, ALimitedAxisLetsTheBodyMoveAsFarAsTheLimit) {
    joint->yMotion = ConfigurableJointMotion::Limited;
    joint->linearLimit = 0.5f;
    Steps(100);
    EXPECT_NEAR(Offset(*left).y, -1.5f, 0.03f);
    EXPECT_NEAR(Offset(*left).x, 0, 0.02f);
}

TEST_F(JointTest, AFreeAxisWithADriveSpringsBackToItsTarget) {
    joint->yMotion = ConfigurableJointMotion::Free;
    joint->yDrive.positionSpring = 400;
    joint->yDrive.positionDamper = 40;
    joint->targetPosition = {0, 0.5f, 0};
    Steps(150);
    // The spring holds it near 0.5 above where it hung, less a little sag under its weight.
    EXPECT_GT(Offset(*left).y, -0.6f);
    EXPECT_LT(Offset(*left).y, -0.5f);
    EXPECT_NEAR(Offset(*left).x, 0, 0.02f);
}

}  // namespace
}  // namespace hh::test
