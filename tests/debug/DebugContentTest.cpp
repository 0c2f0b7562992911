/*
 * Loads one JSON scene that puts the debug components on a single object, then reads a sample of
 * their fields back. A type name or field that the loader rejects shows up as a logged error, and
 * a wrongly converted one as a wrong value. Types are registered before the load because the scene
 * refers to them by name, and references written as "#id" must end up at the matching object or at
 * a component on it.
 */
#include <gtest/gtest.h>

#include "debug/DebugTool.h"
#include "debug/DrawBound.h"
#include "debug/HierarchyHighlighter.h"
#include "debug/Rotater.h"
#include "debug/Screenshot.h"
#include "debug/SphereChecker.h"
#include "debug/UpdateSiblingIndex.h"
#include "debug/VfxManager.h"
#include "game/GameTypes.h"
#include "platform/content/JsonScene.h"
#include "platform/core/GameObject.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

using DebugContentTest = test::ContentWorld;

// Every debug type by its content name, with fields of each kind set from JSON.
TEST_F(DebugContentTest, EveryDebugTypeLoadsWithItsFields) {
    RegisterGameTypes();
    // Tools refers to Spun and Dust, which come later in the list, so resolving a reference must
    // not depend on the order of the objects.
    Write("scenes/Debug.json", R"({"objects": [
        {"name": "Tools", "id": "tools", "layer": 8, "components": [
            {"type": "DrawBound", "debug": false, "debugOnSelected": true, "color": "#00FF00"},
            {"type": "SphereChecker", "debug": true, "radius": 4, "layerMask": ["House/Block"], "arrayLength": 3},
            {"type": "DebugTool", "show": false, "fastMode": 5, "slowMode": 0.5},
            {"type": "CollisionHandler"}, {"type": "ClickHandler"}, {"type": "KeyHandler", "key": "F2"},
            {"type": "Rotater", "_transform": "#spun", "randomReverse": true, "x": 1, "y": 2, "z": 3},
            {"type": "UpdateSiblingIndex", "id": 4}, {"type": "ParentNULL"}, {"type": "NoRenderer", "disable": true},
            {"type": "LookCamera"}, {"type": "Screenshot", "path": "shots/", "size": 2},
            {"type": "Scripts_Vfx.VfxManager", "cameraTransform": "#spun", "DustPoof": "#dust",
             "trajectoryGradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 0, 1], "time": 1}]}},
            {"type": "HierarchyHighlighter", "TextStyle": "Bold", "Background_Color": [0.1, 0.2, 0.3],
             "Custom_Inactive_Colors": true},
            {"type": "UIState"}]},
        {"name": "Spun", "id": "spun"},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Dust", "id": "dust", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})");
    engine->SetBuildList({std::make_shared<JsonScene>("scenes/Debug.json")});
    LoadScene(0);
    // ADD_FAILURE does not end the test, so each logged error is reported and the checks below
    // still run.
    for (const std::string& line : log->Errors()) ADD_FAILURE() << line;
    GameObject* tools = GameObject::Find("Tools");
    ASSERT_TRUE(tools);

    EXPECT_EQ(tools->GetComponent<DrawBound>()->color, Color::Green());
    auto* checker = tools->GetComponent<SphereChecker>();
    // The mask is written as a layer name; "House/Block" must become bit 8, the number that Tools
    // has as its own layer.
    EXPECT_EQ(checker->layerMask.value, 1u << 8);
    EXPECT_EQ(checker->colliders.size(), 3u);
    EXPECT_EQ(tools->GetComponent<DebugTool>()->fastMode, 5);
    auto* rotater = tools->GetComponent<Rotater>();
    EXPECT_EQ(rotater->_transform.Get(), &GameObject::Find("Spun")->transform());
    // With randomReverse on, the sign of z is not settled, so only its size is compared.
    EXPECT_EQ(std::abs(rotater->z), 3);
    EXPECT_EQ(tools->GetComponent<UpdateSiblingIndex>()->id, 4);
    EXPECT_EQ(tools->GetComponent<Screenshot>()->path, "shots/");
    auto* vfx = tools->GetComponent<Scripts_Vfx::VfxManager>();
    EXPECT_EQ(&Scripts_Vfx::VfxManager::Instance(), vfx);  // the scene's one serves
    EXPECT_TRUE(vfx->DustPoof);
    // Halfway from the red key at 0 to the blue key at 1, red has fallen from 1 to 0.5 and blue
    // has risen from 0 to 0.5.
    Color middle = vfx->trajectoryGradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    auto* highlighter = tools->GetComponent<Scripts::Utility::HierarchyHighlighter>();
    EXPECT_EQ(highlighter->TextStyle, FontStyle::Bold);
    // Three numbers in the content give an opaque colour: alpha is filled in as 1.
    EXPECT_EQ(highlighter->Background_Color, (Color{0.1f, 0.2f, 0.3f, 1}));
    // The scene switches custom inactive colours on but gives none, so the default has to remain.
    EXPECT_EQ(highlighter->Background_Color_Inactive,
              Scripts::Utility::HierarchyHighlighter::DEFAULT_BACKGROUND_COLOR_INACTIVE);
}

}  // namespace
