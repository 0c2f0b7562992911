/*
 * Checks that path queries follow the static colliders: a wall across the straight route lengthens
 * the path, and disabling or moving it restores the direct one.
 */
#include <gtest/gtest.h>

#include "platform/nav/NavPath.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/Navigation.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

// Static colliders are the navigation bake input: floors on walkable layers, obstacles otherwise.
class NavFeedTest : public PhysicsTest {
protected:
    static float PathLength(const Vector3& from, const Vector3& to) {
        NavPath path;
        EXPECT_TRUE(Navigation::CalculatePath(from, to, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        return path.Length();
    }
};

TEST_F(NavFeedTest, StaticCollidersShapeTheGridAndChangesReBakeIt) {
    NavSystem& nav = *NavSystem::Current();
    nav.SetWalkableLayers(1u << 0);
    Floor();
    BoxCollider& wall = Box("Wall", {0, 1, 0}, {0.3f, 2, 6});
    wall.gameObject().layer = 8;
    // Moving bodies and triggers are not bake input.
    DynamicBox("Crate", {-2, 0.5f, 0});
    Box("Volume", {2, 1, 0}, {1, 2, 1}).isTrigger = true;

    // The wall covers z -3 to 3, so going round its end takes at least 2 * sqrt(25 + 9), about
    // 11.7, against 10 straight.
    EXPECT_GT(PathLength({-5, 0, 0}, {5, 0, 0}), 11.0f);
    wall.SetEnabled(false);
    EXPECT_NEAR(PathLength({-5, 0, 0}, {5, 0, 0}), 10.0f, 0.3f);
    wall.SetEnabled(true);
    wall.transform().SetPosition({0, 1, 10});
    StepFrames(1);
    EXPECT_NEAR(PathLength({-5, 0, 0}, {5, 0, 0}), 10.0f, 0.3f);
    // One bake for the first query, one after disabling, and one for enabling and moving together.
    EXPECT_EQ(nav.BakeCount(), 3);
}

}  // namespace
}  // namespace hh::test
