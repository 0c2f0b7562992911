#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace hh {
class Button;
class GameObject;
class ScriptedInput;
}  // namespace hh

// What the bots share of touching the screen: where an element is, a short tap on it, and the
// shown button that does a given thing.
class ScreenTouch {
public:
    static hh::ScriptedInput& Script();
    // The centre of the element's rectangle, in screen pixels.
    static hh::Vector2 Centre(hh::GameObject& element);
    // A short touch on the centre of the element.
    static void Tap(hh::GameObject& element);
    // The first shown, pressable button whose click calls `method` ("BtnPlay", say), or null.
    static hh::Button* ButtonCalling(std::string_view method);
};
