/*
 * Pins down the conventions of the transform code: a left-handed world, the order in which Euler
 * angles are applied, and how poses pass through a chain of parents. Each test builds a few
 * objects in a fresh test world, moves them and compares the result with a pose worked out by
 * hand. The last test takes the same conventions through a camera to screen pixels and back.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using TransformTest = test::TestWorld;

TEST_F(TransformTest, YawTurnsForwardTowardRightLikeALeftHandedWorld) {
    Transform& t = GameObject::Create("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    // A yaw of 90 degrees takes +Z to +X and +X to -Z. A right-handed yaw would have the opposite
    // signs.
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t.Forward(), {0, -1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZXYOrder) {
    struct Case {
        Vector3 euler;
    };
    const Case cases[] = {{{10, 20, 30}}, {{350, 45, 5}}, {{80, 270, 120}}, {{0, 0, 0}}, {{30, 180, 0}}};
    for (const Case& c : cases) {
        Quaternion q = math::Euler(c.euler);
        // Rotations are compared instead of angles because several triples describe the same turn,
        // such as 350 and -10 degrees.
        Quaternion back = math::Euler(math::ToEuler(q));
        EXPECT_LT(math::Angle(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // Z is applied first, then X, then Y.
    Quaternion composed =
        math::AngleAxis(20, math::Up) * math::AngleAxis(10, math::Right) * math::AngleAxis(30, math::Forward);
    // In a quaternion product the rightmost factor acts first, so the turn about Z stands last in
    // it.
    EXPECT_LT(math::Angle(math::Euler(10, 20, 30), composed), 0.01f);
}

TEST_F(TransformTest, LookRotationKeepsRightAsUpCrossForward) {
    Quaternion q = math::LookRotation({0, 0, -1});
    // Looking backward turns right to -X while up stays up, so the view is turned around and not
    // mirrored.
    ExpectNear(q * math::Right, {-1, 0, 0});
    Transform& t = GameObject::Create("t")->transform();
    t.SetPosition({1, 0, 1});
    // The argument is a point, not a direction: from (1, 0, 1) the offset is (0, 0, 4), which
    // gives a forward of +Z.
    t.LookAt(Vector3(1, 0, 5));
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt(Vector3(-3, 0, 1));
    ExpectNear(t.Forward(), {-1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Transform& parent = GameObject::Create("parent")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("child")->transform();
    child.SetPosition({10, 0, 2});

    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 2});
    // The world offset from the parent is (0, 0, 2). Undoing the yaw of 90 degrees makes it (-2,
    // 0, 0), and dividing by the scale of 2 leaves (-1, 0, 0).
    ExpectNear(child.LocalPosition(), {-1, 0, 0});

    // Leaving with false keeps the local numbers as they are, so the child stands at (-1, 0, 0) in
    // the world until the same parent takes it back to its old place.
    child.SetParent(nullptr, false);
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {-1, 0, 0});
    ExpectNear(child.Position(), {10, 0, 2});
    parent.Translate({0, 0, 1});  // along the parent's own forward, which is world +X
    // The move of 1 is not multiplied by the parent's own scale of 2, so the child goes from 10 to
    // 11.
    ExpectNear(child.Position(), {11, 0, 2});
}

// A point is scaled by each local axis, then turned, then moved, up the chain of parents.
TEST_F(TransformTest, PointsAreScaledThenTurnedThenMoved) {
    Transform& parent = GameObject::Create("parent")->transform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({10, 70, -20});
    // Unequal scales matter here: with a uniform scale, turning before scaling would give the same
    // point and hide a wrong order.
    parent.SetLocalScale({1, 3, 0.5f});
    Transform& child = GameObject::Create("child")->transform();
    child.SetParent(&parent, false);
    child.SetLocalPosition({-2, 0.5f, 4});
    child.SetLocalEulerAngles({-35, 15, 80});
    child.SetLocalScale({2, 0.25f, 5});
    // This is the expected result for one level, built from the local pose alone and without the
    // code under test. Nesting it, child first and then parent, gives the world point.
    auto local = [](const Transform& t, Vector3 p) {
        return t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
    };
    for (Vector3 point : {Vector3(0), Vector3(1, 0, 0), Vector3(0.3f, -2, 1.5f)}) {
        ExpectNear(parent.TransformPoint(point), local(parent, point));
        ExpectNear(child.TransformPoint(point), local(parent, local(child, point)));
    }
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform& root = GameObject::Create("root")->transform();
    for (const char* name : {"a", "b", "c"}) GameObject::Create(name)->transform().SetParent(&root);
    root.GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0)->gameObject().name, "c");
    // Moving c to the front makes the order c, a, b, so b is now at index 2.
    EXPECT_EQ(root.Find("b")->GetSiblingIndex(), 2);
    GameObject::Create("deep")->transform().SetParent(root.Find("a"));
    EXPECT_NE(root.Find("a/deep"), nullptr);
    // A path is followed from child to child, so the object under a is not found through b.
    EXPECT_EQ(root.Find("b/deep"), nullptr);
    EXPECT_THROW(root.GetChild(7), MissingReferenceError);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform& parent = GameObject::Create("p")->transform();
    parent.SetEulerAngles({0, 0, 90});
    Transform& t = GameObject::Create("t")->transform();
    t.SetParent(&parent, false);
    t.Rotate({0, 90, 0}, Space::World);
    ExpectNear(t.Forward(), {1, 0, 0});
    // Setting the world rotation to identity lines the object's own axes up with the world's,
    // although its parent is rolled. Both kinds of turn must then give the same forward.
    t.SetRotation(glm::identity<Quaternion>());
    t.Rotate({0, 90, 0}, Space::Self);
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, WorldToScreenPutsALeftPointOnTheLeft) {
    Screen::width = 540;
    Screen::height = 960;
    GameObject* cameraObject = GameObject::Create("cam");
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetPosition({0, 0, -10});
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The middle of 540 by 960 is (270, 480), and z is the distance in front of the camera, which
    // stands at -10.
    ExpectNear(centre, {270, 480, 10}, 1e-2f);
    Vector3 left = camera->WorldToScreenPoint({-2, 0, 0});
    EXPECT_LT(left.x, 270);
    Vector3 above = camera->WorldToScreenPoint({0, 2, 0});
    EXPECT_GT(above.y, 480);
    // The way back needs the depth that the first conversion left in z, since a pixel alone fits a
    // whole line of points.
    ExpectNear(camera->ScreenToWorldPoint(left), {-2, 0, 0}, 1e-3f);
}

}  // namespace
}  // namespace hh
