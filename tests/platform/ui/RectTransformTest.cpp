/*
 * Checks how rects under a canvas turn anchors, pivot, size and anchored position into pixels. The
 * tests build elements on the fixture's 540 x 960 screen, where the 1080 x 1920 reference makes
 * one canvas unit half a pixel, and then read back world corners, hit tests or anchored positions.
 * Setters on a rect are checked at once, while a change to the screen or to the canvas match is
 * followed by a frame before anything is read.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

class RectTransformTest : public test::UiTestWorld {};

// Compares x and y in pixels and ignores z.
void ExpectNear(Vector3 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 size;
    };
    // Match 0 takes the width ratio and match 1 the height ratio: 2400 / 1920 = 1.25, which leaves
    // 1080 / 1.25 = 864 units of width. Halfway, the ratios 1 and 0.5625 blend to their geometric
    // mean, 0.75, not to their average. A zero-sized screen must give scale 1 instead of 0.
    for (const Case& c :
         {Case{540, 960, 0, 0.5f, {1080, 1920}}, Case{1080, 2400, 0, 1, {1080, 2400}},
          Case{1080, 2400, 1, 1.25f, {864, 1920}}, Case{1080, 1080, 0.5f, std::sqrt(0.5625f), {}},
          Case{0, 0, 0, 1, {}}}) {  // a minimised window
        Screen::width = c.width;
        Screen::height = c.height;
        canvas->matchWidthOrHeight = c.match;
        StepFrames(1);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5)
            << c.width << "x" << c.height << " match " << c.match;
        Rect rect = canvas->rectTransform().GetRect();
        // An empty size in the table means that only the scale and the corners are checked for
        // that case.
        if (c.size != Vector2(0)) {
            EXPECT_NEAR(rect.width, c.size.x, 1e-2);
            EXPECT_NEAR(rect.height, c.size.y, 1e-2);
        }
        // The canvas covers the screen exactly.
        auto corners = canvas->rectTransform().GetWorldCorners();
        ExpectNear(corners[0], {0, 0});
        ExpectNear(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRectInPixels) {
    RectTransform& corner = Element("corner", {}, {200, 100});
    // With anchors and pivot all at the top right, the offset runs from the canvas corner to the
    // rect's own corner: (-10, -20) units are (-5, -10) pixels, and 200 x 100 units reach 100 x 50
    // pixels back from there.
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({-10, -20});
    auto corners = corner.GetWorldCorners();
    ExpectNear(corners[2], {540 - 5, 960 - 10});
    ExpectNear(corners[0], {540 - 5 - 100, 960 - 10 - 50});
    EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -20));

    // Stretched anchors: the size follows the parent, the margins stay.
    RectTransform& panel = Element("panel", {}, {-100, -200});
    // Between stretched anchors the size delta is added to the parent's size: 1080 - 100 = 980 and
    // 1920 - 200 = 1720. The centred pivot splits the difference into margins of 50 and 100 units,
    // which are 25 and 50 pixels.
    panel.SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(panel.GetRect().Size(), Vector2(980, 1720));
    ExpectNear(panel.GetWorldCorners()[0], {25, 50});
}

TEST_F(RectTransformTest, AScreenResizeKeepsAnchoredPositionsBelowTheCanvas) {
    RectTransform& panel = Element("panel", {}, {0, 0});
    panel.SetAnchors({0, 0}, {1, 1});
    RectTransform& badge = Element("badge", {-10, -10}, {100, 100}, &panel.gameObject());
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-10, -10});
    Screen::width = 1080;
    Screen::height = 2400;
    StepFrames(1);
    EXPECT_EQ(badge.AnchoredPosition(), Vector2(-10, -10));
    // The scale is now 1080 / 1080 = 1, so the 10 unit margin is 10 pixels from the new corner at
    // (1080, 2400).
    ExpectNear(badge.GetWorldCorners()[2], {1070, 2390});
    EXPECT_EQ(panel.GetRect().Size(), Vector2(1080, 2400));
}

TEST_F(RectTransformTest, WorldPositionsAreScreenPixels) {
    RectTransform& pointer = Element("pointer", {}, {40, 40});
    // Placing an element by its world position puts its pivot on that pixel.
    pointer.transform().SetPosition({500, 900, 0});
    // 40 units are 20 pixels, so the rect covers 490..510 by 890..910.
    EXPECT_TRUE(pointer.ContainsScreenPoint({509, 909}));
    EXPECT_FALSE(pointer.ContainsScreenPoint({511, 900}));
    // The pixel offset from the screen centre is divided by the scale: (500 - 270) / 0.5 = 460 and
    // (900 - 480) / 0.5 = 840.
    EXPECT_EQ(pointer.AnchoredPosition(), Vector2(460, 840));

    // Re-parenting with the world pose kept keeps the place on screen.
    RectTransform& target = Element("target", {-300, 300}, {100, 100});
    pointer.transform().SetParent(&target.transform(), true);
    EXPECT_TRUE(pointer.ContainsScreenPoint({509, 909}));
    // Now measured from the target's centre at (-300, 300): 460 + 300 = 760 and 840 - 300 = 540.
    EXPECT_EQ(pointer.AnchoredPosition(), Vector2(760, 540));
}

TEST_F(RectTransformTest, RotationAndScaleTurnTheHitArea) {
    RectTransform& bar = Element("bar", {}, {400, 40});  // 200 x 20 pixels round the centre
    // The probes are offsets from the centre in canvas units; the bar reaches 200 units along its
    // length and 20 across it.
    EXPECT_TRUE(bar.ContainsScreenPoint(Pixel({190, 0})));
    EXPECT_FALSE(bar.ContainsScreenPoint(Pixel({0, 190})));
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(bar.ContainsScreenPoint(Pixel({190, 0})));
    EXPECT_TRUE(bar.ContainsScreenPoint(Pixel({0, 190})));
    bar.transform().SetLocalScale({0.5f, 0.5f, 1});
    // At half scale the bar reaches only 100 units, so 190 misses and 90 still hits.
    EXPECT_FALSE(bar.ContainsScreenPoint(Pixel({0, 190})));
    EXPECT_TRUE(bar.ContainsScreenPoint(Pixel({0, 90})));
    bar.transform().SetLocalScale({0, 0, 1});
    // A zero scale leaves no area to hit, not even at the pivot, and the hit test has to cope with
    // a transform that cannot be inverted.
    EXPECT_FALSE(bar.ContainsScreenPoint(Pixel({0, 0})));
}

TEST_F(RectTransformTest, ChangingAnchorsPivotOrSizeKeepsAnchoredPositions) {
    RectTransform& parent = Element("parent", {100, 100}, {400, 400});
    RectTransform& child = Element("child", {30, 40}, {50, 50}, &parent.gameObject());
    parent.SetPivot({0, 0});
    parent.SetSizeDelta({800, 600});
    parent.SetAnchors({0.25f, 0.25f}, {0.25f, 0.25f});
    EXPECT_EQ(parent.AnchoredPosition(), Vector2(100, 100));
    EXPECT_EQ(child.AnchoredPosition(), Vector2(30, 40));
    // The child's pivot sits at the centre of the parent's new rect plus its anchored position.
    Vector3 expected = parent.transform().TransformPoint({400 + 30, 300 + 40, 0});
    ExpectNear(child.transform().Position(), Vector2(expected));
}

}  // namespace
}  // namespace hh
