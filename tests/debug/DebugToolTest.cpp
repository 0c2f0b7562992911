/*
 * Checks that the tool's show flag and the inspector stay in step in both directions: setting the
 * flag opens the inspector on the next frame, and closing the inspector with F1 clears the flag.
 * The fixture registers the types and adds the inspector before a test loads its scene.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "debug/DebugTool.h"
#include "game/GameTypes.h"
#include "platform/inspector/Inspector.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

class DebugToolTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterGameTypes();
        inspector = &engine->AddSystem<Inspector>();
    }
    // Hands the key event straight to the inspector, bypassing SDL's own queue, then steps a frame
    // so that the tool can take over the new state.
    void PressF1() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F1;
        inspector->TakeEvent(event);
        StepFrames(1);
    }

    Inspector* inspector = nullptr;
};

TEST_F(DebugToolTest, ShowOpensTheInspectorAndFollowsF1) {
    LoadSceneText(R"({"objects": [{"name": "Tools", "components": [{"type": "DebugTool"}]}]})");
    auto* tool = Find<DebugTool>("Tools");
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(inspector->IsOpen()) << "show is on by default";

    PressF1();
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_FALSE(tool->show);

    tool->show = true;
    StepFrames(1);
    EXPECT_TRUE(inspector->IsOpen());
    PressF1();
    EXPECT_FALSE(tool->show);
}

TEST_F(DebugToolTest, ASceneWithShowOffLeavesTheInspectorClosed) {
    LoadSceneText(
        R"({"objects": [{"name": "Tools", "components": [{"type": "DebugTool", "show": false}]}]})");
    // Two frames are stepped so that an opening delayed by one frame would be noticed as well.
    StepFrames(2);
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_FALSE(Find<DebugTool>("Tools")->show);
}

}  // namespace
