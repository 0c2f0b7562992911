#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"

namespace hh {

// The keys the game and content name; the names are those content uses ("Space", "Return", "L").
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Mouse0,  // the mouse buttons (and the first finger), as keys
    Mouse1,
    Mouse2,
    Count
};

// The key's name as content writes it, or "None".
std::string_view KeyName(KeyCode key);
// The key a name stands for (exact, case-sensitive), or nothing.
std::optional<KeyCode> KeyFromName(std::string_view name);

// A key in a content field is its name ("L", "Space").
template <>
struct FieldCodec<KeyCode> : detail::PlainCopy<KeyCode> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Expected() { return "a key name such as \"L\" or \"Space\""; }
    static Json Write(KeyCode value) { return std::string(KeyName(value)); }
    static void Read(KeyCode& out, const Json& value, FieldReader& reader, const std::string& path);
};

}  // namespace hh
