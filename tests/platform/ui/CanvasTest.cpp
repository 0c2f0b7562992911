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

// A HUD of a panel with a vertical group of two labels and a badge; each frame builds the UI
// mesh as drawing does, and the counts say what was laid out.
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
    UiMesh mesh;
};

TEST_F(CanvasTest, AnIdleHudIsNotLaidOut) {
    Counts before = Now();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Now().canvas, before.canvas);
    EXPECT_EQ(Now().text, before.text);
    EXPECT_GT(mesh.QuadCount(), 0u) << "the HUD is still drawn";
}

// Each change lays out once, on the next frame, and the frame after is idle again; a new text
// lays out only its text.
TEST_F(CanvasTest, AChangeLaysOutOnceAndOnlyWhatItTouches) {
    struct Case {
        std::string name;
        std::function<void()> change;
        bool canvas;  // the canvases are laid out again
        bool text;    // a text is laid out again
    };
    std::vector<Case> cases = {
        {"new text", [&] { label->text = "timer: 1"; }, false, true},
        {"element resized",
         [&] {
             badge->SetSizeDelta({140, 140});
         },
         true, false},
        {"element hidden", [&] { label->gameObject().SetActive(false); }, true, false},
        {"element shown", [&] { label->gameObject().SetActive(true); }, true, false},
        {"group setting", [&] { group->spacing = 20; }, true, false},
        {"screen size", [&] { Screen::width = 600; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts before = Now();
        c.change();
        Frame();
        Counts after = Now();
        EXPECT_EQ(after.canvas > before.canvas, c.canvas);
        EXPECT_EQ(after.text > before.text, c.text);
        Frame();
        EXPECT_EQ(Now().canvas, after.canvas) << "idle again";
        EXPECT_EQ(Now().text, after.text) << "idle again";
    }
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
