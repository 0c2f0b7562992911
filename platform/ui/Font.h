#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hh {

enum class FontStyle { Normal, Bold };

template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<const char*, FontStyle> values[] = {{"Normal", FontStyle::Normal},
                                                                   {"Bold", FontStyle::Bold}};
};

// DejaVu Sans through stb_truetype. Glyphs are rasterised on first use as signed distance fields
// into one single-channel atlas, so one atlas serves every text size. Metrics are in atlas pixels
// for a font size (em) of `bakeSize`; scale by fontSize / bakeSize.
class Font {
public:
    static constexpr float bakeSize = 48;
    static constexpr int atlasSize = 1024;

    struct Glyph {
        float advance = 0;
        Rect box;  // relative to the pen on the baseline, y up
        Vector2 uvMin{0}, uvMax{0};
        bool visible = false;
    };

    // The shared font of a style, loaded on first use; null (after one log line) when its file
    // cannot be read.
    static Font* Get(FontStyle style);
    // Folders searched for the font files, in order.
    static std::vector<std::string>& SearchFolders();

    ~Font();

    const Glyph& GetGlyph(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }  // below the baseline: negative
    float LineHeight() const { return ascent - descent + lineGap; }

    const std::vector<uint8_t>& AtlasPixels() const { return atlas; }
    // Changes each time glyphs are added to the atlas.
    uint64_t Revision() const { return revision; }

private:
    struct Face;
    Font() = default;
    static std::unique_ptr<Font> Load(const std::string& path);
    bool Pack(int width, int height, int& x, int& y);

    std::unique_ptr<Face> face;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<uint8_t> atlas;
    int cursorX = 1, cursorY = 1, rowHeight = 0;
    bool atlasFullReported = false;
    uint64_t revision = 1;
    float scale = 1;
    float ascent = 0, descent = 0, lineGap = 0;
};

}  // namespace hh
