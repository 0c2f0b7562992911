/*
 * Translates SDL events into the platform's own input events and feeds them to Input once a frame.
 * HandleEvent filters and converts each event as it arrives but only queues it. BeforeUpdate then
 * adds the scripted and replayed events behind the queued ones and applies them in order until
 * Input refuses one; that one and those after it wait for the next frame. Recording happens where
 * events are applied, so a recording holds the frame that read an event, not the moment it
 * arrived.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/FrameProfile.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace hh {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of their run, so
// KeyCode has to keep these runs unbroken and in order: SDLK_c is 2 past SDLK_a and becomes A + 2,
// which is C. A key with no counterpart gives None, and HandleEvent drops it.
KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        // The phone's back button arrives as AC_BACK.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while here the right is 1 and the middle 2,
// so subtracting one would swap them. Other buttons give -1 and are dropped.
int FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window coordinates (points from the top-left) to pixels from the bottom-left.
Vector2 WindowToScreen(Uint32 windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or has no size, which also avoids a division by
    // zero.
    float scaleX = 1, scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::width) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::height) / static_cast<float>(h);
        }
    }
    // With a window of 800 by 600 points and a screen of 1600 by 1200 pixels the scale is 2, so
    // the point (100, 50) becomes (200, 1100).
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(Screen::height) - static_cast<float>(y) * scaleY};
}

// SDL gives touches as fractions of the window from its top-left. On a screen of 1000 by 800
// pixels, (0.5, 0.25) becomes (500, 600).
Vector2 FingerToScreen(float x, float y) {
    return {x * static_cast<float>(Screen::width), (1.0f - y) * static_cast<float>(Screen::height)};
}

}  // namespace

// Input is reached through static calls and not owned by this system, so it is reset at both ends
// of the system's life.
InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    // The listener holds `this`, so it has to be removed before the object is gone.
    if (source) source->RemoveListener(sourceListener);
    Input::Reset();
}

void InputSystem::Listen(Event<const SDL_Event&>& events) {
    // Lets go of an earlier source first, so that listening twice does not handle events twice.
    StopListening();
    source = &events;
    sourceListener = events.AddListener([this](const SDL_Event& event) { HandleEvent(event); });
}

void InputSystem::StopListening() {
    if (source) source->RemoveListener(sourceListener);
    // Null marks that there is no listener to remove, so a second call does nothing. Events
    // already pending are still applied.
    source = nullptr;
}

// Only a finger going down gets a new id. A move or a release of an unknown finger gives -1, and
// HandleEvent drops it.
int InputSystem::FingerId(int64_t sdlFinger, bool allocate) {
    if (auto found = fingers.find(sdlFinger); found != fingers.end()) return found->second;
    if (!allocate) return -1;
    // Finger ids are small numbers, the lowest free one first.
    int id = 0;
    // With ids 0, 1 and 2 in use and 1 lifted, the next finger gets 1 again.
    while (
        std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers[sdlFinger] = id;
    return id;
}

void InputSystem::HandleEvent(const SDL_Event& sdl) {
    InputEvent event;
    switch (sdl.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeats, which are not new presses.
            if (sdl.key.repeat) return;
            event.type = sdl.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            event.key = FromSdl(sdl.key.keysym.sym);
            if (event.key == KeyCode::None) return;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches are read as fingers; SDL's mouse copies of them would count twice.
            if (sdl.button.which == SDL_TOUCH_MOUSEID) return;
            event.type =
                sdl.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            event.button = FromSdlButton(sdl.button.button);
            if (event.button < 0) return;
            event.position = WindowToScreen(sdl.button.windowID, sdl.button.x, sdl.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (sdl.motion.which == SDL_TOUCH_MOUSEID) return;
            event.type = InputEvent::Type::MouseMove;
            event.position = WindowToScreen(sdl.motion.windowID, sdl.motion.x, sdl.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            if (sdl.wheel.which == SDL_TOUCH_MOUSEID) return;
            event.type = InputEvent::Type::Wheel;
            event.wheel = sdl.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse of the mouse check above: touches SDL makes up from the mouse are
            // already read as mouse events.
            if (sdl.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            event.type = sdl.type == SDL_FINGERDOWN ? InputEvent::Type::FingerDown
                         : sdl.type == SDL_FINGERUP ? InputEvent::Type::FingerUp
                                                    : InputEvent::Type::FingerMove;
            event.finger = FingerId(sdl.tfinger.fingerId, sdl.type == SDL_FINGERDOWN);
            if (event.finger < 0) return;
            // Erased only after the id was looked up, so the release still carries it, while the
            // number becomes free for the next finger.
            if (sdl.type == SDL_FINGERUP) fingers.erase(sdl.tfinger.fingerId);
            event.position = FingerToScreen(sdl.tfinger.x, sdl.tfinger.y);
            break;
        case SDL_WINDOWEVENT:
            // Keys held when the window loses focus never report their release.
            if (sdl.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            event.type = InputEvent::Type::ReleaseAll;
            break;
        default:
            return;
    }
    pending.push_back(event);
}

// Clears whatever an earlier recording left. Only events, decisions and the length are filled in
// by this class; the seed, frame time, preferences and files keep their defaults for the caller to
// set.
void InputSystem::StartRecording() {
    recorded = {};
    recording = true;
    recordedFrames = 0;
}

InputRecording InputSystem::StopRecording() {
    recording = false;
    recorded.frames = recordedFrames;
    // Moved out, not copied, so `recorded` is not to be read again until StartRecording resets it.
    return std::move(recorded);
}

void InputSystem::RecordDecision(std::string name, nlohmann::json value) {
    if (!recording) return;
    // BeforeUpdate has already counted the current frame, hence the minus one: after the first
    // read the count is 1 and the decision belongs to frame 0. Before any read the result is held
    // at 0.
    recorded.decisions.push_back({std::max(0LL, recordedFrames - 1), std::move(name), std::move(value)});
}

void InputSystem::BeforeUpdate() {
    FrameProfile::Scope profile(FramePhase::Input);
    // Comes before the loop below, so that scripted events now due take effect in this same frame.
    script.Advance(Time::unscaledDeltaTime, pending);
    Input::BeginFrame();
    size_t applied = 0;
    // If the third of five events is refused, two are applied and three stay in order for the next
    // frame.
    while (applied < pending.size() && Input::Apply(pending[applied])) {
        if (recording) recorded.entries.push_back({recordedFrames, pending[applied]});
        ++applied;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(applied));
    // Counted after the loop, so the first recorded frame is 0. Frames without events count too.
    if (recording) ++recordedFrames;
}

}  // namespace hh
