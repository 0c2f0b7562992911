/*
 * Checks the screen arithmetic behind the edge pointer: projecting a world point, deciding whether
 * it is in view, and moving an off-screen point onto a border around the centre. The border cases
 * pass their own centre and bounds, while the other tests set the global Screen size. The fixture
 * saves that size and puts it back, so that one test's screen does not leak into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "heist/IndicatorPointerHelper.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

using hh::Vector3;

class IndicatorPointerHelperTest : public hh::test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        savedWidth = hh::Screen::width;
        savedHeight = hh::Screen::height;
    }
    void TearDown() override {
        hh::Screen::width = savedWidth;
        hh::Screen::height = savedHeight;
        TestWorld::TearDown();
    }
    int savedWidth = 0, savedHeight = 0;
};

// `bounds` holds half extents around `centre`, and the z of `screen` is the depth, negative behind
// the camera. Angles are radians from the +x axis, positive upwards.
struct PointerCase {
    const char* name;
    Vector3 centre, bounds, screen;
    Vector3 expected;
    float expectedAngle;
};

TEST_F(IndicatorPointerHelperTest, PointerLandsOnTheBoundsBorderAlongTheTargetsDirection) {
    const Vector3 c{500, 1000, 0}, b{425, 850, 0};
    const float pi = std::numbers::pi_v<float>;
    // Steep case: the offset (100, 1000) has slope 10. At the side edge, 425 across, it would be
    // 4250 up, past the limit of 850, so the top edge is used: 850 / 10 = 85 across, giving (585,
    // 1850).
    const PointerCase cases[] = {
        {"straight right", c, b, {2000, 1000, 5}, {925, 1000, 0}, 0},
        {"straight above", c, b, {500, 3000, 5}, {500, 1850, 0}, pi / 2},
        {"steep up-right onto the top edge",
         c,
         b,
         {600, 2000, 5},
         {585, 1850, 0},
         std::atan2(1000.0f, 100.0f)},
        {"left and a little down",
         c,
         b,
         {-1000, 900, 5},
         {75, 1000 - 425.0f / 15, 0},
         std::atan2(-100.0f, -1500.0f)},
        {"straight below", c, b, {500, -3000, 5}, {500, 150, 0}, -pi / 2},
        // Behind the camera the raw offset (+1500, -100) is mirrored: the pointer shows upper left.
        {"behind the camera",
         c,
         b,
         {2000, 900, -5},
         {75, 1000 + 425.0f / 15, 0},
         std::atan2(100.0f, -1500.0f)},
    };
    for (const PointerCase& k : cases) {
        SCOPED_TRACE(k.name);
        Vector3 s = k.screen;
        float angle = 0;
        IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(s, angle, k.centre, k.bounds);
        EXPECT_NEAR(s.x, k.expected.x, 0.05f);
        EXPECT_NEAR(s.y, k.expected.y, 0.05f);
        // The depth is cleared in every case, so a caller that still needs its sign must read it
        // before the call.
        EXPECT_EQ(s.z, 0.0f);
        EXPECT_NEAR(angle, k.expectedAngle, 1e-5f);
    }
}

TEST_F(IndicatorPointerHelperTest, VisibleOnlyStrictlyInsideTheCurrentScreenAndInFront) {
    hh::Screen::width = 1000;
    hh::Screen::height = 2000;
    struct Case {
        Vector3 s;
        bool visible;
    };
    // Points exactly on an edge, such as x = 0 or x = 1000, count as outside, and so does a depth
    // of exactly 0.
    const Case cases[] = {
        {{500, 1000, 1}, true},   {{500, 1000, 0}, false}, {{500, 1000, -1}, false}, {{0, 1000, 1}, false},
        {{1000, 1000, 1}, false}, {{999, 1999, 1}, true},  {{500, 0, 1}, false},     {{500, 2000, 1}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IndicatorPointerHelper::IsTargetVisible(k.s), k.visible)
            << k.s.x << "," << k.s.y << "," << k.s.z;
    }
    hh::Screen::width = 400;  // the size is read at the call
    EXPECT_FALSE(IndicatorPointerHelper::IsTargetVisible({500, 1000, 1}));
}

TEST_F(IndicatorPointerHelperTest, ScreenPositionIsTheCamerasProjection) {
    hh::Screen::width = 1000;
    hh::Screen::height = 2000;
    hh::GameObject* object = hh::GameObject::Create("Camera");
    hh::Camera* camera = object->AddComponent<hh::Camera>();
    // The new camera is at the origin facing +Z, so a point on its axis lands at mid-screen, (500,
    // 1000), with its distance of 10 as z.
    Vector3 ahead = IndicatorPointerHelper::GetScreenPosition(*camera, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 500, 0.01f);
    EXPECT_NEAR(ahead.y, 1000, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    Vector3 behind = IndicatorPointerHelper::GetScreenPosition(*camera, {0, 0, -10});
    EXPECT_LT(behind.z, 0);
    EXPECT_FALSE(IndicatorPointerHelper::IsTargetVisible(behind));
}

}  // namespace
