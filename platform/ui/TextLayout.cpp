/*
 * Turns UTF-8 text into positioned glyph boxes: it decodes the bytes to codepoints, breaks them
 * into lines, then places each line by the alignment. Line breaking and glyph placement take their
 * advances from the same helper, so measured widths match the drawn ones. Positions are in the
 * space of the given area, with y pointing up.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace hh {

namespace {

struct Line {
    size_t begin = 0, end = 0;  // codepoints [begin, end), without the breaking space or newline
    float width = 0;
};

// Kerning with the next codepoint is counted in this one's advance, even when that codepoint falls
// outside the line being measured.
float Advance(Font& font, const std::vector<char32_t>& text, size_t i, float scale) {
    float advance = font.GetGlyph(text[i]).advance;
    if (i + 1 < text.size()) advance += font.Kerning(text[i], text[i + 1]);
    return advance * scale;
}

float Width(Font& font, const std::vector<char32_t>& text, size_t begin, size_t end, float scale) {
    float width = 0;
    for (size_t i = begin; i < end; ++i) width += Advance(font, text, i, scale);
    return width;
}

void BreakLines(Font& font, const std::vector<char32_t>& text, float scale, float maxWidth, bool wrap,
                std::vector<Line>& lines) {
    lines.clear();
    size_t start = 0;
    // The `<=` lets a final newline yield an empty last line: "a\n" gives two lines, and empty
    // text gives one.
    while (start <= text.size()) {
        size_t stop =
            std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), U'\n') - text.begin();
        // Within one paragraph, break before the word that would cross the edge.
        size_t lineBegin = start;
        size_t lastBreak = std::string_view::npos;
        float width = 0;
        for (size_t i = start; i < stop; ++i) {
            if (text[i] == U' ') lastBreak = i;
            width += Advance(font, text, i, scale);
            // Spaces may hang over the edge without causing a break, and a word with no space
            // before it on its line overflows whole. With every advance 10 and a limit of 35, "ab
            // cd" reaches 40 at `c`, so "ab" is stored with width 20.
            if (wrap && width > maxWidth && text[i] != U' ' && lastBreak != std::string_view::npos &&
                lastBreak >= lineBegin) {
                lines.push_back({lineBegin, lastBreak, Width(font, text, lineBegin, lastBreak, scale)});
                lineBegin = lastBreak + 1;
                lastBreak = std::string_view::npos;
                // The new line already holds the codepoints up to `i`, so its width is measured
                // afresh; in that example it restarts at 10.
                width = Width(font, text, lineBegin, i + 1, scale);
            }
        }
        lines.push_back({lineBegin, stop, Width(font, text, lineBegin, stop, scale)});
        start = stop + 1;
    }
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    // Each codepoint takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // A byte that cannot start a sequence, or a sequence cut off by the end of the text,
        // becomes one replacement character and is skipped alone.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For C3 A9
        // that is 3, then 3 * 64 + 41 = 233, which is U+00E9.
        char32_t codepoint = length == 1 ? byte : byte & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        out.push_back(valid ? codepoint : 0xFFFD);
        // After a bad continuation only the lead byte is consumed, so decoding resumes at the very
        // next byte.
        i += valid ? static_cast<size_t>(length) : 1;
    }
}

TextLayout TextLayout::Build(Font& font, std::string_view utf8, float fontSize, const Rect& area,
                             TextAnchor alignment, bool wrap, float lineSpacing) {
    TextLayout layout;
    layout.Rebuild(font, utf8, fontSize, area, alignment, wrap, lineSpacing);
    return layout;
}

void TextLayout::Rebuild(Font& font, std::string_view utf8, float fontSize, const Rect& area,
                         TextAnchor alignment, bool wrap, float lineSpacing) {
    ++builds;
    // The UI lays texts out on one thread; these keep their storage from text to text.
    static std::vector<char32_t> text;
    static std::vector<Line> lines;
    TextLayout& layout = *this;
    // Old results are cleared before the early return, so empty text or a font size of zero or
    // less leaves no glyphs and a zero size.
    layout.glyphs.clear();
    layout.lineCount = 0;
    layout.size = Vector2(0);
    DecodeUtf8(utf8, text);
    if (text.empty() || fontSize <= 0) return;
    // Font metrics are in units of the bake size; this factor brings them to the requested size.
    float scale = fontSize / Font::bakeSize;
    float lineHeight = font.LineHeight() * scale * lineSpacing;
    BreakLines(font, text, scale, area.width, wrap, lines);
    layout.lineCount = static_cast<int>(lines.size());
    for (const Line& line : lines) layout.size.x = std::max(layout.size.x, line.width);
    layout.size.y = lineHeight * static_cast<float>(lines.size());

    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    // Row 0, 1 or 2 puts none, half or all of the free height above the text. With the area from
    // -50 to 50 and text 40 high, the top is at 50, 20 or -10. Text taller than the area makes the
    // free height negative, so it spills out at the bottom, both ends or the top.
    float top = area.y + area.height - (area.height - layout.size.y) * 0.5f * static_cast<float>(row);
    float baseline = top - font.Ascent() * scale;
    for (const Line& line : lines) {
        // Each line is aligned by its own width, so centred lines of different lengths start at
        // different x.
        float pen = area.x + (area.width - line.width) * 0.5f * static_cast<float>(column);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& glyph = font.GetGlyph(text[i]);
            if (glyph.visible) {
                Rect box{pen + glyph.box.x * scale, baseline + glyph.box.y * scale, glyph.box.width * scale,
                         glyph.box.height * scale};
                layout.glyphs.push_back({box, glyph.uvMin, glyph.uvMax});
            }
            // Invisible glyphs such as spaces still move the pen.
            pen += Advance(font, text, i, scale);
        }
        baseline -= lineHeight;
    }
}

}  // namespace hh
