/*
 * Scripted mouse input is fed to the engine, frames are stepped, and the callbacks that reach two
 * recorder components are compared as an ordered list of "object.callback" strings. The recorders
 * append to one list shared across the file, and taking it also empties it, so an expectation
 * covers just the frames since the last take. The fixture installs a picker that decides by screen
 * position alone, which spares the first two tests a camera and colliders. The last test swaps in
 * the collider picker and builds both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/MouseEvents.h"
#include "platform/input/MouseHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

// Outlives a single test, so SetUp clears it; otherwise events that a test never took would show
// up in the next one.
std::vector<std::string> events;

class MouseRecorder : public Behaviour, public IMouseHandler {
public:
    void OnMouseDown() override { Record("Down"); }
    void OnMouseUp() override { Record("Up"); }
    void OnMouseEnter() override { Record("Enter"); }
    void OnMouseExit() override { Record("Exit"); }
    void OnMouseDrag() override { Record("Drag"); }
    void OnMouseUpAsButton() override { Record("UpAsButton"); }

private:
    void Record(const std::string& what) { events.push_back(gameObject().name + "." + what); }
};

// Two objects side by side: left of x = 270 is "left", right of it "right", below y = 100 nothing.
class MouseEventsTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        events.clear();
        left = GameObject::Create("left");
        right = GameObject::Create("right");
        left->AddComponent<MouseRecorder>();
        right->AddComponent<MouseRecorder>();
        // Reads left and right at the moment of each pick. A point at exactly x = 270 counts as
        // right, and {400, 50} picks nothing because y is tested first.
        engine->GetSystem<MouseEvents>()->SetPicker([this](const Vector2& screen) -> GameObject* {
            if (screen.y < 100) return nullptr;
            return screen.x < 270 ? left : right;
        });
    }
    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(MouseEventsTest, PressDragAndReleaseFollowTheObjectUnderThePointer) {
    Script().MouseMove({100, 500});
    StepFrames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"left.Enter"});
    Script().Queue({InputEvent::Type::MouseDown, KeyCode::None, 0, 0, {100, 500}});
    StepFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"left.Down", "left.Drag"}));
    // Dragged across and released over the other object: no click for either.
    Script().MouseMove({400, 500});
    Script().Queue({InputEvent::Type::MouseUp, KeyCode::None, 0, 0, {400, 500}}, frameTime);
    StepFrames(3);
    // Enter and Exit follow the pointer, while Drag and Up stay with left, the object that took
    // the press.
    EXPECT_EQ(Take(), (std::vector<std::string>{"left.Exit", "right.Enter", "left.Drag", "left.Up"}));

    Script().Tap({400, 600}, 0, frameTime);
    StepFrames(4);
    // No Enter here: the pointer was already over right at {400, 500}, and {400, 600} picks right
    // too.
    EXPECT_EQ(Take(), (std::vector<std::string>{"right.Down", "right.Up", "right.UpAsButton"}));

    // Off every object a press reaches nobody.
    Script().Click(0, {400, 50}, 0, 0.02f);
    StepFrames(4);
    EXPECT_EQ(Take(), std::vector<std::string>{"right.Exit"});
}

TEST_F(MouseEventsTest, DisabledBehavioursHearNothing) {
    // The click at x = 100 picks left, the disabled one, so even its Enter must stay unrecorded.
    left->GetComponent<MouseRecorder>()->SetEnabled(false);
    Script().Click(0, {100, 500}, 0, 0.02f);
    StepFrames(4);
    EXPECT_TRUE(events.empty());
}

TEST_F(MouseEventsTest, ByDefaultAPressReachesTheColliderUnderItThroughTheMainCamera) {
    // Replaces the fixture's position rule, so from here the colliders decide.
    engine->GetSystem<MouseEvents>()->SetPicker(MouseEvents::ColliderUnder);
    GameObject* camera = GameObject::Create("Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    // A box straight ahead of the camera, another off to the right.
    left->transform().SetPosition({0, 0, 10});
    left->AddComponent<BoxCollider>()->size = Vector3(2);
    right->transform().SetPosition({30, 0, 10});
    right->AddComponent<BoxCollider>()->size = Vector3(2);
    StepFrames(2);
    Script().Tap(Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) * 0.5f, 0,
                 frameTime);
    StepFrames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"left.Enter", "left.Down", "left.Up", "left.UpAsButton"}));
    Script().Tap({10, 10}, 0, frameTime);
    StepFrames(3);
    // The corner has neither box under it, so left loses the pointer and the tap itself reports
    // nothing.
    EXPECT_EQ(Take(), std::vector<std::string>{"left.Exit"});
}

}  // namespace
}  // namespace hh
