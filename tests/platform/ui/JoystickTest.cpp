#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/ui/Joystick.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

// A full-screen floating joystick whose ring is 300 canvas units across: a radius of 75 pixels.
class JoystickTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        Image& area = ImageElement("Joystick", {}, {1080, 1920});
        area.color = Color::Clear();
        joystick = area.gameObject().AddComponent<Joystick>();
        Image& ring = ImageElement("Background", {}, {300, 300}, &area.gameObject());
        ring.shape = Image::Shape::Ring;
        Image& knob = ImageElement("Handle", {}, {100, 100}, &ring.gameObject());
        knob.shape = Image::Shape::Circle;
        joystick->background = &ring.rectTransform();
        joystick->handle = &knob.rectTransform();
        StepFrames(1);
    }

    // Moves the held finger and runs the frame that reads it.
    void MoveTo(Vector2 position) {
        Script().FingerMove(0, position);
        StepFrames(1);
    }

    void ExpectDeflection(Vector2 expected) {
        EXPECT_NEAR(joystick->Horizontal(), expected.x, 1e-4);
        EXPECT_NEAR(joystick->Vertical(), expected.y, 1e-4);
    }

    Joystick* joystick = nullptr;
    const Vector2 press{200, 300};
};

TEST_F(JoystickTest, TheRingAppearsUnderTheFingerAndTheDragSetsTheDeflection) {
    EXPECT_FALSE(joystick->background->gameObject().ActiveSelf());
    Script().FingerDown(0, press);
    StepFrames(1);
    ASSERT_TRUE(joystick->background->gameObject().ActiveSelf());
    Vector3 ring = joystick->background->transform().Position();
    EXPECT_EQ(Vector2(ring), press);
    ExpectDeflection({0, 0});

    MoveTo(press + Vector2(37.5f, 0));
    ExpectDeflection({0.5f, 0});
    EXPECT_EQ(joystick->handle->AnchoredPosition(), Vector2(75, 0));

    // Beyond the ring the direction keeps its way with length 1; the knob stops at the ring.
    MoveTo(press + Vector2(0, -150));
    ExpectDeflection({0, -1});
    EXPECT_EQ(joystick->handle->AnchoredPosition(), Vector2(0, -150));
    MoveTo(press + Vector2(300, 300));
    ExpectDeflection({std::sqrt(0.5f), std::sqrt(0.5f)});

    Script().FingerUp(0, press + Vector2(300, 300));
    StepFrames(1);
    ExpectDeflection({0, 0});
    EXPECT_EQ(joystick->handle->AnchoredPosition(), Vector2(0, 0));
    EXPECT_FALSE(joystick->background->gameObject().ActiveSelf());
}

// A slow frame can read a press and the first move together: the ring stays where the finger
// landed and the move deflects it, for a finger and for the mouse.
TEST_F(JoystickTest, APressAndAMoveInOneFrameSteerAsAPressThenAMove) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        if (mouse) {
            Script().Queue({.type = InputEvent::Type::MouseDown, .position = press});
            Script().MouseMove(press + Vector2(0, 45));
        } else {
            Script().FingerDown(0, press);
            Script().FingerMove(0, press + Vector2(0, 45));
        }
        StepFrames(1);
        EXPECT_EQ(Vector2(joystick->background->transform().Position()), press);
        ExpectDeflection({0, 0.6f});
        if (mouse) {
            Script().Queue({.type = InputEvent::Type::MouseUp, .position = press});
        } else {
            Script().FingerUp(0, press);
        }
        StepFrames(2);
        ExpectDeflection({0, 0});
    }
}

TEST_F(JoystickTest, AScriptedDragReportsItsDeflection) {
    Script().Drag(press, press + Vector2(-45, 60), 0.2f, 0, 0, false);
    StepSeconds(0.3f);
    ExpectDeflection({-0.6f, 0.8f});
}

TEST_F(JoystickTest, DeadZoneAxisOptionsAndHidingResetTheDeflection) {
    joystick->deadZone = 0.2f;
    joystick->axisOptions = Joystick::AxisOptions::Horizontal;
    Script().FingerDown(0, press);
    StepFrames(1);
    MoveTo(press + Vector2(7.5f, 7.5f));  // 0.14 of the radius: inside the dead zone
    ExpectDeflection({0, 0});
    MoveTo(press + Vector2(30, 60));
    ExpectDeflection({0.4f, 0});

    joystick->gameObject().SetActive(false);
    ExpectDeflection({0, 0});
}

}  // namespace
}  // namespace hh
