#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Rect.h"

namespace hh {

// One glyph placed in the text's rectangle.
struct PlacedGlyph {
    Rect box;
    Vector2 uvMin{0}, uvMax{0};
};

// A text broken into lines and placed in a rectangle: lines break at '\n' and, with wrapping, at
// spaces before a word would cross the right edge (a word longer than the width stays whole);
// the block of lines sits in the rectangle by the alignment and may overflow it.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    Vector2 size{0};  // width of the widest line, height of all lines

    static TextLayout Build(Font& font, std::string_view utf8, float fontSize, const Rect& area,
                            TextAnchor alignment, bool wrap, float lineSpacing = 1);
    // Lays the text out again in this layout, reusing its storage.
    void Rebuild(Font& font, std::string_view utf8, float fontSize, const Rect& area, TextAnchor alignment,
                 bool wrap, float lineSpacing = 1);

    // Layouts built since start-up, for checks that an unchanged text is not laid out again.
    static inline int64_t builds = 0;
};

// Decodes UTF-8 into `out`; a broken sequence reads as U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace hh
