#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

namespace hh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during this frame.
struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // pixels from the bottom-left
    Vector2 deltaPosition{0};  // moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The state of keys, mouse buttons and fingers in this frame, as the input system last read it.
// A touch also reports as mouse button 0: the first finger that lands presses the button and
// drives the mouse position until it lifts.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left of the screen; z is 0.
    static Vector3 MousePosition();
    // Where the primary button last went down: in the frame of the press the pointer may already
    // have moved on.
    static Vector2 MousePressPosition();

    // "Mouse X" and "Mouse Y": the pointer's movement this frame, in pixels times
    // `mouseSensitivity`; "Mouse ScrollWheel": the wheel's turn; "Horizontal" and "Vertical":
    // -1, 0 or 1 from the arrow keys and WASD. Another name logs one error and reads 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

    // Fingers on the screen this frame, a finger that lifted in this frame included.
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static inline float mouseSensitivity = 0.1f;

    // Forgets every key, button and finger (a new engine starts from nothing).
    static void Reset();

private:
    friend class InputSystem;
    // Starts a frame: clears this frame's presses and releases and drops lifted fingers.
    static void BeginFrame();
    // Applies one event; false when it must wait for the next frame (a second change of the same
    // key, button or finger within one frame), so that every press is seen for a frame.
    static bool Apply(const InputEvent& event);
};

}  // namespace hh
