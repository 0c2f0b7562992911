/*
 * Tests the component that makes an item glow green or red through per-renderer property
 * overrides. One test checks which renderers are touched; the other walks through a sequence of
 * calls and checks that a call which changes nothing writes nothing. To see a write, the overrides
 * are wiped before each call while the component keeps its own memory of the tint.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/ItemsTint.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

class ItemsTintTest : public GridWorld {
protected:
    // An item of three renderers, two of them named like the pick timer disc.
    void SetUp() override {
        GridWorld::SetUp();
        LoadObjects(
            R"({"name": "Item", "components": [{"type": "MeshRenderer", "mesh": "Cube"}], "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
            {"name": "TimerDisc", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
            {"name": "MyDiscShadow", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})");
        // Added after the children are loaded, because the component's renderer list is already
        // filled when the tests first read it, with no frame stepped.
        tint = GameObject::Find("Item")->AddComponent<ItemsTint>();
    }
    static MeshRenderer& Renderer(const std::string& name) {
        return *GameObject::Find(name)->GetComponent<MeshRenderer>();
    }
    static Color Glow(const std::string& name) {
        MaterialPropertyBlock block;
        Renderer(name).GetPropertyBlock(block);
        // The fallback of -1 is not a colour the tint uses, so "never written" cannot be confused
        // with the untinted black glow.
        return block.GetColor(ItemsTint::EMISSION, Color{-1, -1, -1, -1});
    }
    // Clears every renderer's overrides, so that the next write shows.
    void Forget() {
        for (const char* name : {"Item", "Body", "TimerDisc", "MyDiscShadow"})
            Renderer(name).SetPropertyBlock({});
    }

    ItemsTint* tint = nullptr;
};

TEST_F(ItemsTintTest, RenderersNamedLikeTheDiscAreNeverTinted) {
    // Four renderers less the two with "Disc" in their names; the match works in the middle of a
    // name too, as in MyDiscShadow.
    ASSERT_EQ(tint->meshRenderersList.size(), 2u);
    tint->ApplyTint(false);
    tint->ApplyTintOnEvent(true);
    EXPECT_EQ(Glow("Item"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Glow("Body"), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(Renderer("TimerDisc").HasPropertyBlock());
    EXPECT_FALSE(Renderer("MyDiscShadow").HasPropertyBlock());
}

// Each step: the call, whether it writes the renderers, and the glow and red flag after it.
TEST_F(ItemsTintTest, TheRenderersAreWrittenOnlyWhenTheTintChanges) {
    struct Step {
        const char* call;
        bool writes;
        Color glow;
        bool red;
    };
    // The last colour equals the fallback in Glow and stands for a step that wrote nothing.
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, normal{0, 0, 0, 1}, none{-1, -1, -1, -1};
    // The order matters, as each step starts from the tint the previous one left. ApplyTint(true)
    // writes green only when the item is red, so it does nothing at the start, when repeated or
    // after the return to normal. ApplyTint(false) writes red unless the item is red already. The
    // event calls here write in both directions.
    const std::vector<Step> steps = {
        {"ApplyTint(true) with no tint", false, none, false},
        {"ApplyTint(false)", true, red, true},
        {"ApplyTint(false)", false, none, true},
        {"ApplyTint(true)", true, green, false},
        {"ApplyTint(true)", false, none, false},
        {"ApplyTintOnEvent(false)", true, normal, false},
        {"ApplyTint(true)", false, none, false},
        {"ApplyTint(false)", true, red, true},
        {"ApplyTintOnEvent(true)", true, green, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call);
        // Without this, the previous step's override would still be there and a skipped write
        // would look like a real one.
        Forget();
        std::string call = step.call;
        // The label doubles as the instruction: its start picks the method and the word "true"
        // anywhere in it sets the argument. The longer name is tested because "ApplyTint" is a
        // prefix of both.
        if (call.starts_with("ApplyTintOnEvent")) {
            tint->ApplyTintOnEvent(call.find("true") != std::string::npos);
        } else {
            tint->ApplyTint(call.find("true") != std::string::npos);
        }
        EXPECT_EQ(Renderer("Body").HasPropertyBlock(), step.writes);
        EXPECT_EQ(Glow("Item"), step.glow);
        EXPECT_EQ(tint->red, step.red);
    }
}

}  // namespace
}  // namespace hh::test
