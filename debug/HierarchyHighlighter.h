/*
 * Holds one set of row settings for the normal state and one for the inactive state, with a flag
 * beside them. Field initialisers supply the defaults, and the constructors replace only what they
 * are given.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Font.h"

namespace Scripts::Utility {

// The colours in which editor tooling paints its object's row in the scene hierarchy; nothing
// reads it while the game runs.
class HierarchyHighlighter : public hh::Behaviour {
public:
    static inline const hh::Color DEFAULT_BACKGROUND_COLOR{0.76f, 0.76f, 0.76f, 1};
    // Channels run from 0 to 1; in bytes this is about (78, 101, 156).
    static inline const hh::Color DEFAULT_BACKGROUND_COLOR_INACTIVE{0.306f, 0.396f, 0.612f, 1};
    static inline const hh::Color DEFAULT_TEXT_COLOR{0, 0, 0, 1};

    hh::Color Text_Color = DEFAULT_TEXT_COLOR;
    hh::FontStyle TextStyle = hh::FontStyle::Normal;
    hh::Color Background_Color = DEFAULT_BACKGROUND_COLOR;
    bool Custom_Inactive_Colors = false;
    hh::Color Text_Color_Inactive = DEFAULT_TEXT_COLOR;
    hh::FontStyle TextStyle_Inactive = hh::FontStyle::Normal;
    hh::Color Background_Color_Inactive = DEFAULT_BACKGROUND_COLOR_INACTIVE;

    HierarchyHighlighter() = default;
    // Explicit, so a colour alone is not silently converted to a highlighter.
    explicit HierarchyHighlighter(const hh::Color& background) : Background_Color(background) {}
    // The initialisers follow the order of the fields, not of the parameters; the inactive
    // settings keep their defaults.
    HierarchyHighlighter(const hh::Color& background, const hh::Color& text, hh::FontStyle style)
        : Text_Color(text), TextStyle(style), Background_Color(background) {}

    static void Describe(hh::TypeBuilder<HierarchyHighlighter>& type);
};

}  // namespace Scripts::Utility
