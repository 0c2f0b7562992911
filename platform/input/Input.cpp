/*
 * Turns a stream of input events into the state of keys, mouse buttons and fingers for one frame,
 * all held in a single static State. Each frame starts with BeginFrame, which clears what lasts
 * one frame; Apply then takes the events, and the getters read the result. When Apply returns
 * false, the caller must keep the event and offer it again after the next BeginFrame, or that
 * change is lost. The first finger to land goes through the same button code as the mouse, so both
 * share the state of button 0.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace hh {

namespace {

constexpr size_t keyCount = static_cast<size_t>(KeyCode::Count);
constexpr int buttonCount = 3;

struct State {
    // The held bits last until a release, while down and up last one frame. At most one of down
    // and up is set for a key in a frame.
    std::bitset<keyCount> held, down, up;
    std::bitset<buttonCount> buttonHeld, buttonDown, buttonUp;
    Vector2 mousePosition{0};
    Vector2 mousePressPosition{0};  // where the primary button last went down
    Vector2 mouseDelta{0};
    float wheel = 0;
    std::vector<Touch> touches;
    int primaryFinger = -1;  // the finger that drives mouse button 0
    std::set<std::string, std::less<>> unknownAxes;
};

State& S() {
    static State state;
    return state;
}

size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}

bool ValidKey(KeyCode key) {
    return key != KeyCode::None && KeyIndex(key) < keyCount;
}

// The mouse button a key code names, or -1.
int MouseButtonOf(KeyCode key) {
    // Works only while the codes from Mouse0 to Mouse2 are consecutive and in button order.
    if (key < KeyCode::Mouse0 || key > KeyCode::Mouse2) return -1;
    return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
}

bool ValidButton(int button) {
    return button >= 0 && button < buttonCount;
}

Touch* FindTouch(int finger) {
    for (auto& touch : S().touches) {
        if (touch.fingerId == finger) return &touch;
    }
    return nullptr;
}

bool Ended(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

float KeyAxis(KeyCode negative, KeyCode positive, KeyCode negativeAlt, KeyCode positiveAlt) {
    float value = 0;
    // Two keys for the same side count once, and opposite sides cancel: A with D gives -1 + 1 = 0.
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) value -= 1;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) value += 1;
    return value;
}

bool ApplyKey(KeyCode key, bool press) {
    // An unknown key counts as handled; returning false would make the caller offer it again
    // without end.
    if (!ValidKey(key)) return true;
    State& s = S();
    size_t i = KeyIndex(key);
    // A key changes once per frame. If it goes down and up within one frame, the press sets down,
    // the release is refused here, and the next frame takes it and sets up.
    if (s.down[i] || s.up[i]) return false;
    // A repeated press of a held key changes nothing, so it does not report down again.
    if (s.held[i] == press) return true;
    s.held[i] = press;
    (press ? s.down : s.up)[i] = true;
    return true;
}

bool ApplyButton(int button, bool press) {
    if (!ValidButton(button)) return true;
    State& s = S();
    auto i = static_cast<size_t>(button);
    if (s.buttonDown[i] || s.buttonUp[i]) return false;
    if (s.buttonHeld[i] == press) return true;
    s.buttonHeld[i] = press;
    (press ? s.buttonDown : s.buttonUp)[i] = true;
    return true;
}

void MoveMouse(const Vector2& position) {
    State& s = S();
    // Moves add up within a frame: x going from 10 to 14 and then to 11 leaves a delta of 4 - 3 =
    // 1.
    s.mouseDelta += position - s.mousePosition;
    s.mousePosition = position;
}

bool FingerDown(int finger, const Vector2& position) {
    State& s = S();
    if (Touch* touch = FindTouch(finger)) {
        // The same finger lifted earlier in this frame: it lands again next frame.
        if (Ended(*touch)) return false;
        return true;
    }
    // Lifted fingers stay listed until the next frame, so they must not count here. While another
    // finger is still down, a new one is only a touch and does not take over the mouse.
    bool first = std::none_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return !Ended(t); });
    if (first) {
        // Comes before any other change, so a refused landing leaves nothing half done. This
        // happens when the previous primary finger lifted in this same frame: button 0 has already
        // changed, and the new finger waits.
        if (!ApplyButton(0, true)) return false;
        s.primaryFinger = finger;
        MoveMouse(position);
        s.mousePressPosition = position;
    }
    s.touches.push_back({finger, position, Vector2(0), TouchPhase::Began});
    return true;
}

void FingerMove(int finger, const Vector2& position) {
    Touch* touch = FindTouch(finger);
    if (!touch || Ended(*touch)) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // Began is kept even if the finger moves at once, so the landing stays visible for its whole
    // frame.
    if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    if (finger == S().primaryFinger) MoveMouse(position);
}

bool FingerUp(int finger, TouchPhase phase) {
    State& s = S();
    Touch* touch = FindTouch(finger);
    if (!touch || Ended(*touch)) return true;
    // A finger that landed in this frame cannot lift until the next, so a quick tap is seen as
    // Began first and as Ended a frame later.
    if (touch->phase == TouchPhase::Began) return false;
    if (finger == s.primaryFinger) {
        // The button is released before the phase changes; if it has to wait, the touch is still
        // active and the same event can be tried again.
        if (!ApplyButton(0, false)) return false;
        s.primaryFinger = -1;
    }
    touch->phase = phase;
    return true;
}

void ReleaseAll() {
    State& s = S();
    for (size_t i = 0; i < keyCount; ++i) {
        if (s.held[i] && !s.down[i]) ApplyKey(static_cast<KeyCode>(i), false);
    }
    for (int b = 0; b < buttonCount; ++b) {
        if (s.buttonHeld[static_cast<size_t>(b)] && !s.buttonDown[static_cast<size_t>(b)])
            ApplyButton(b, false);
    }
    for (auto& touch : s.touches) {
        if (!Ended(touch) && touch.phase != TouchPhase::Began) FingerUp(touch.fingerId, TouchPhase::Canceled);
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    // Mouse codes are answered from the button bits, so they also respond to the first finger.
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButton(button);
    return ValidKey(key) && S().held[KeyIndex(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonDown(button);
    return ValidKey(key) && S().down[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonUp(button);
    return ValidKey(key) && S().up[KeyIndex(key)];
}

bool Input::AnyKeyDown() {
    return S().down.any() || S().buttonDown.any();
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().buttonHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().buttonDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().buttonUp[static_cast<size_t>(button)];
}

Vector3 Input::MousePosition() {
    return {S().mousePosition, 0};
}

Vector2 Input::MousePressPosition() {
    return S().mousePressPosition;
}

float Input::GetAxis(std::string_view axisName) {
    State& s = S();
    if (axisName == "Mouse X") return s.mouseDelta.x * mouseSensitivity;
    if (axisName == "Mouse Y") return s.mouseDelta.y * mouseSensitivity;
    if (axisName == "Mouse ScrollWheel") return s.wheel;
    if (axisName == "Horizontal")
        return KeyAxis(KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D);
    if (axisName == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W);
    // The insert succeeds only the first time a name is seen, so an axis polled every frame logs a
    // single error until Reset.
    if (s.unknownAxes.insert(std::string(axisName)).second) {
        Debug::LogError("Input axis '{}' is not set up", axisName);
    }
    return 0;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Debug::LogError("Input.GetTouch({}) out of range: {} touches", index, touches.size());
        // The default Touch has finger 0 and phase Began, so it looks like a real landing; keep
        // the index below TouchCount.
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    // This is the live list: BeginFrame and Apply change it, so copy it to keep a frame's touches.
    return S().touches;
}

void Input::Reset() {
    S() = State{};
}

void Input::BeginFrame() {
    State& s = S();
    s.down.reset();
    s.up.reset();
    s.buttonDown.reset();
    s.buttonUp.reset();
    s.mouseDelta = Vector2(0);
    s.wheel = 0;
    // Must run before the loop below, which would turn lifted fingers into Stationary ones that
    // never leave the list.
    std::erase_if(s.touches, Ended);
    for (auto& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0);
    }
}

bool Input::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::KeyDown:
            return ApplyKey(event.key, true);
        case Type::KeyUp:
            return ApplyKey(event.key, false);
        case Type::MouseDown:
            // The pointer moves only once the button change is accepted, so a waiting click takes
            // effect as a whole in the later frame.
            if (!ApplyButton(event.button, true)) return false;
            MoveMouse(event.position);
            if (event.button == 0) S().mousePressPosition = event.position;
            return true;
        case Type::MouseUp:
            if (!ApplyButton(event.button, false)) return false;
            MoveMouse(event.position);
            return true;
        case Type::MouseMove:
            MoveMouse(event.position);
            return true;
        case Type::Wheel:
            // Several wheel events in one frame add up.
            S().wheel += event.wheel;
            return true;
        case Type::FingerDown:
            return FingerDown(event.finger, event.position);
        case Type::FingerMove:
            FingerMove(event.finger, event.position);
            return true;
        case Type::FingerUp:
            // The lift position is applied first, so the last stretch of movement reaches the
            // touch and, for the primary finger, the mouse. If the lift then has to wait, the
            // retry adds no movement, because the position is already the same.
            if (Touch* touch = FindTouch(event.finger); touch && !Ended(*touch))
                FingerMove(event.finger, event.position);
            return FingerUp(event.finger, TouchPhase::Ended);
        case Type::ReleaseAll:
            ReleaseAll();
            return true;
    }
    return true;
}

}  // namespace hh
