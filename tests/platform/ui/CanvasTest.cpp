#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRenderSystem.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

// A HUD of a panel with a vertical group of two labels and a badge, and a second canvas with a
// knob; each frame builds the UI mesh as drawing does, and the counts say what was laid out.
class CanvasTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        RectTransform& panel = Element("panel", {}, {600, 800});
        group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
        for (const char* name : {"score", "timer"}) {
            label = Element(name, {}, {400, 100}, &panel.gameObject()).gameObject().AddComponent<Text>();
            label->text = std::string(name) + ": 0";
        }
        badge = &Element("badge", {300, 600}, {120, 120});
        GameObject* second = GameObject::Create("Second canvas");
        second->AddComponent<Canvas>();
        knob = &Element("knob", {}, {80, 80}, second);
        Frame();
    }

    void Frame() {
        StepFrames(1);
        UIRenderSystem::BuildMesh(mesh);
    }

    struct Counts {
        int64_t canvas, text;
    };
    static Counts Now() { return {Canvas::LayoutCount(), TextLayout::builds}; }

    VerticalLayoutGroup* group = nullptr;
    Text* label = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* knob = nullptr;
    UiMesh mesh;
};

TEST_F(CanvasTest, AnIdleHudIsNotLaidOut) {
    Counts before = Now();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Now().canvas, before.canvas);
    EXPECT_EQ(Now().text, before.text);
    EXPECT_GT(mesh.QuadCount(), 0u) << "the HUD is still drawn";
}

// Each change lays out once, on the next frame, and the frame after is idle again: a reshaped
// element its own canvas, a moved one nothing unless a layout places it, a new text only its text.
TEST_F(CanvasTest, AChangeLaysOutOnceAndOnlyWhatItTouches) {
    struct Case {
        std::string name;
        std::function<void()> change;
        int64_t canvases;  // the canvases laid out again
        bool text;         // a text is laid out again
    };
    RectTransform& labelRect = RectTransform::Of(label->gameObject());
    std::vector<Case> cases = {
        {"new text", [&] { label->text = "timer: 1"; }, 0, true},
        {"element resized",
         [&] {
             badge->SetSizeDelta({140, 140});
         },
         1, false},
        {"element moved",
         [&] {
             badge->SetAnchoredPosition({250, 500});
         },
         0, false},
        {"element on the other canvas moved",
         [&] {
             knob->SetAnchoredPosition({30, 40});
         },
         0, false},
        {"element on the other canvas resized",
         [&] {
             knob->SetSizeDelta({90, 90});
         },
         1, false},
        {"group child moved",
         [&] {
             labelRect.SetAnchoredPosition({5, 5});
         },
         1, false},
        {"element hidden", [&] { label->gameObject().SetActive(false); }, 2, false},
        {"element shown", [&] { label->gameObject().SetActive(true); }, 2, false},
        {"group setting", [&] { group->spacing = 20; }, 2, false},
        {"screen size", [&] { Screen::width = 600; }, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts before = Now();
        c.change();
        Frame();
        Counts after = Now();
        EXPECT_EQ(after.canvas - before.canvas, c.canvases);
        EXPECT_EQ(after.text > before.text, c.text);
        Frame();
        EXPECT_EQ(Now().canvas, after.canvas) << "idle again";
        EXPECT_EQ(Now().text, after.text) << "idle again";
    }
}

// A layout group's child moved by code goes back to its place; an element no layout places stays
// where it was put.
TEST_F(CanvasTest, AMovedElementStaysUnlessALayoutPlacesIt) {
    RectTransform& labelRect = RectTransform::Of(label->gameObject());
    Vector2 arranged = labelRect.AnchoredPosition();
    labelRect.SetAnchoredPosition(arranged + Vector2(40, 0));
    badge->SetAnchoredPosition({250, 500});
    Frame();
    EXPECT_EQ(labelRect.AnchoredPosition(), arranged);
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(250, 500));
}

// What a change lays out lands where a full layout puts it: the group places the shown label
// below the first one with the new spacing.
TEST_F(CanvasTest, ALaidOutChangeMatchesTheLayout) {
    group->spacing = 30;
    group->childForceExpandHeight = false;
    Frame();
    auto corners = RectTransform::Of(label->gameObject()).GetWorldCorners();
    // Panel top at 400 canvas units above the centre; one label of 100 and the spacing above.
    EXPECT_NEAR(corners[1].y, 480 + (400 - 130) * 0.5f, 1e-3);
}

}  // namespace
}  // namespace hh
