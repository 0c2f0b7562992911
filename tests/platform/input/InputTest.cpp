/*
 * Feeds key, finger and mouse events into the input system, steps frames and checks what game code
 * reads through Input. Events come in either from the script, with a delay in seconds, or as SDL
 * events built by hand, and both end in the same per-frame state. Much of the checking is about
 * edges: a press or release is reported for one frame, while the held state lasts in between.
 * Fingers also act as the primary mouse button, so the two views of a touch are checked together.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

class InputTest : public test::TestWorld {
protected:
    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }
};

TEST_F(InputTest, AKeyTappedWithinOneFrameIsDownForAFrameThenUp) {
    // Press and release are both due at once, yet the release has to wait for the next frame, or
    // the held state would be gone before game code could read it.
    Script().Key(KeyCode::Space);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ScriptedEventsWaitForTheirTime) {
    // The key goes down at 0.5 s and is held for 0.2 s.
    Script().Key(KeyCode::Return, 0.5f, 0.2f);
    // At 60 frames a second the thirtieth frame starts at 29/60 s, just before the press is due.
    StepFrames(30);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    StepFrames(1);  // the frame that starts at 0.5 s
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // The last of these frames starts at 41/60 s, or 0.683 s, so the key is still held.
    StepFrames(11);
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    StepFrames(1);  // 0.7 s
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    // Nothing is left in the queue once the release has been delivered.
    EXPECT_TRUE(Script().Idle());
}

TEST_F(InputTest, ATouchReportsAsThePrimaryMouseButton) {
    Script().Tap({100, 200});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The button can also be read as a key, and this must agree with the mouse calls above.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 200, 0));
    StepFrames(1);
    // The lifted finger still counts in the frame it lifts.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    // The finger leaves the list one frame after its Ended phase, so code that polls has one frame
    // in which to see the end.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesTheMouse) {
    Script().FingerDown(0, {10, 10});
    // The second finger lands three frames in, so the fourth frame is the first to show both.
    Script().FingerDown(1, {500, 500}, 3 * frameTime);
    Script().FingerUp(0, {10, 10}, 6 * frameTime);
    StepFrames(4);
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 10, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The first finger lifts six frames in, which is the seventh frame and the last of these
    // three.
    StepFrames(3);
    // The button is released with the first finger even though the second is still down.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    // The remaining finger keeps its number although it has moved to index 0. Code that follows a
    // finger must go by the number.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The remaining finger does not press the button again.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, DragsMoveTheTouchAndTheMouseAxes) {
    // The path is 60 pixels right and 60 down in 0.1 s, or six frames, which makes 10 pixels along
    // each axis in a frame.
    Script().Drag({100, 100}, {160, 40}, 0.1f);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrames(1);
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_NEAR(touch.deltaPosition.x, 10, 1e-3);
    EXPECT_NEAR(touch.deltaPosition.y, -10, 1e-3);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 10 * Input::mouseSensitivity, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -10 * Input::mouseSensitivity, 1e-4);
    // The drag is over well within these frames. The position stays where the finger lifted, but
    // the axes report movement and fall back to zero.
    StepFrames(10);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector3(160, 40, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, AnUnknownAxisLogsOnceAndReadsZero) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    // Game code may ask for an axis in each frame, so a second request must not add a second
    // message.
    EXPECT_EQ(log->Count("Input axis 'Jump' is not set up"), 1u);
}

TEST_F(InputTest, KeyNamesMatchContent) {
    struct Case {
        const char* name;
        // Empty means that the name belongs to no key. Names are case-sensitive, and Count only
        // marks the end of the list.
        std::optional<KeyCode> key;
    };
    for (const Case& c :
         {Case{"Space", KeyCode::Space}, Case{"L", KeyCode::L}, Case{"Alpha3", KeyCode::Alpha3},
          Case{"F12", KeyCode::F12}, Case{"Mouse1", KeyCode::Mouse1}, Case{"Backspace", KeyCode::Backspace},
          Case{"space", {}}, Case{"Count", {}}}) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
        if (c.key) {
            EXPECT_EQ(KeyName(*c.key), c.name);
        }
    }
    // Every key has a name that reads back as that key.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << i;
    }
}

// SDL events as the host hands them over.
class SdlInputTest : public InputTest {
protected:
    // The event is handed over directly and takes effect at the next stepped frame.
    void Feed(const SDL_Event& event) { engine->GetSystem<InputSystem>()->HandleEvent(event); }
    // The event is zeroed first, so fields that are not set here have a known value.
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing downward.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    // The last argument names the device that sent the event. SDL_TOUCH_MOUSEID there marks a
    // mouse event that SDL made from a touch.
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
};

TEST_F(SdlInputTest, KeysMapAndRepeatsAreIgnored) {
    // The Android back button is read as Escape.
    Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    Feed(Key(SDL_KEYDOWN, SDLK_l));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    // SDL sends further down events while a key is held. Counting them would report a new press
    // for each one.
    Feed(Key(SDL_KEYDOWN, SDLK_l, 1));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKey(KeyCode::L));
    // Losing the focus lets go of what is held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The release may happen while another window has the focus and so never arrive here. Without
    // this the key would stay held.
    Feed(focus);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::L));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(SdlInputTest, FingersArePixelsFromTheBottomLeftAndTheirMouseCopiesAreDropped) {
    // SDL's finger id 77 becomes finger 0, and a quarter of the way down from the top becomes 0.75
    // of the height from the bottom.
    Feed(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    // SDL's mouse copy of the same touch must not press a second time.
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position,
              Vector2(0.25f * static_cast<float>(Screen::width), 0.75f * static_cast<float>(Screen::height)));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Feed(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, AnEventSourceFeedsTheSystemWhileItLives) {
    Event<const SDL_Event&> polled;
    {
        // This is a second system beside the engine's own. Its scope ends before the last check,
        // which shows that it leaves the event when it is destroyed.
        InputSystem listener;
        listener.Listen(polled);
        EXPECT_EQ(polled.ListenerCount(), 1u);
        polled.Invoke(Key(SDL_KEYDOWN, SDLK_RETURN));
        // No engine frame is stepped here, so the queued event has to be taken in by hand before
        // Input shows it.
        listener.BeforeUpdate();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    }
    EXPECT_EQ(polled.ListenerCount(), 0u);
}

TEST_F(SdlInputTest, MouseButtonsMapLeftRightMiddle) {
    // SDL numbers the buttons left, middle, right, while Input has right as 1 and middle as 2, so
    // the numbers cannot simply be shifted.
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 0));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The y of 0 is the top edge in SDL and becomes the full screen height, as Input measures from
    // the bottom.
    EXPECT_EQ(Input::MousePosition(), Vector3(10, static_cast<float>(Screen::height), 0));
    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 0));
    // One button goes up and another goes down in the same frame, and both edges must be reported
    // together.
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 0));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
}

}  // namespace
}  // namespace hh
