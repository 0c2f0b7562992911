/*
 * Loads one TrueType face per style and turns its characters into distance-field tiles in that
 * font's atlas, with metrics to match. Get loads a style once and remembers the outcome; Load sets
 * the scale that GetGlyph and Kerning apply to font units. GetGlyph answers from its cache or
 * rasterises the character, asks Pack for a place and copies the tile in. Each tile copied raises
 * the revision, which tells users of the atlas that its pixels have changed.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

// The packer's real declarations first: this file's font functions serve the inspector's font
// atlas too, which packs with the library's rectangle packer and must share its layout.
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace hh {

namespace {

// Distance-field spread: pixels of the field on each side of the outline.
constexpr int fieldPadding = 6;
constexpr unsigned char onEdge = 128;
// The field drops by about 21.3 per pixel, so it runs from 128 on the outline to 0 six pixels
// outside it and reaches the byte limit about six pixels inside.
constexpr float distanceScale = static_cast<float>(onEdge) / fieldPadding;

const char* FileName(FontStyle style) {
    return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

}  // namespace

// stb_truetype keeps a pointer into `data` rather than a copy, so the bytes must stay in place for
// as long as `info` is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// The list can be changed by callers, but a change matters only before the first Get of a style.
std::vector<std::string>& Font::SearchFolders() {
    static std::vector<std::string> folders{std::string(HH_SOURCE_DIR) + "/content/fonts",
                                            "/usr/share/fonts/truetype/dejavu"};
    return folders;
}

Font* Font::Get(FontStyle style) {
    struct Slot {
        std::unique_ptr<Font> font;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& slot = slots[style == FontStyle::Bold ? 1 : 0];
    if (slot.tried) return slot.font.get();
    // Set before the search, so a failure is remembered as well: later calls return null without
    // touching the disk or logging again.
    slot.tried = true;
    for (const auto& folder : SearchFolders()) {
        auto path = std::filesystem::path(folder) / FileName(style);
        if (!std::filesystem::exists(path)) continue;
        slot.font = Load(path.string());
        // A file that exists but cannot be loaded does not end the search; the next folder is
        // tried.
        if (slot.font) return slot.font.get();
    }
    Debug::LogError("Font {} was not found or could not be read; texts are not drawn", FileName(style));
    return nullptr;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    // Opened at its end, so tellg gives the size; a failed tellg returns -1, which is clamped to 0
    // below.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->face = std::make_unique<Face>();
    Face& face = *font->face;
    // Read at its size: the face is kept for the whole run, and grown by doubling it would hold
    // up to twice the file.
    face.data.resize(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(face.data.data()), static_cast<std::streamsize>(face.data.size())))
        face.data.clear();
    // The empty test must come first, since stb_truetype reads the header without knowing the
    // buffer's length. A failed read ends here too, its data having been cleared.
    if (face.data.empty() ||
        !stbtt_InitFont(&face.info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        Debug::LogError("Font {} could not be read", path);
        return nullptr;
    }
    // Pixels per font unit: a face with 2048 units to the em gets 48 / 2048, about 0.023.
    font->scale = stbtt_ScaleForMappingEmToPixels(&face.info, bakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    font->ascent = static_cast<float>(ascent) * font->scale;
    font->descent = static_cast<float>(descent) * font->scale;
    font->lineGap = static_cast<float>(gap) * font->scale;
    font->atlas.assign(static_cast<size_t>(atlasSize) * atlasSize, 0);
    return font;
}

// Defined here because destroying the unique_ptr needs the complete Face, which the header only
// declares.
Font::~Font() = default;

// Fills rows from left to right, each as tall as its tallest tile, with a pixel between tiles. A
// first tile of 30x40 lands at (1, 1) and the next starts at x 32; the row after that starts at y
// 42 if nothing taller joined.
bool Font::Pack(int width, int height, int& x, int& y) {
    if (cursorX + width + 1 > atlasSize) {
        cursorX = 1;
        cursorY += rowHeight + 1;
        rowHeight = 0;
    }
    // Failing here leaves room that a shorter tile may still take later.
    if (cursorY + height + 1 > atlasSize) return false;
    x = cursorX;
    y = cursorY;
    cursorX += width + 1;
    rowHeight = std::max(rowHeight, height);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    if (auto found = glyphs.find(codepoint); found != glyphs.end()) return found->second;
    // The entry is made before rasterising, so blank characters and those that found no room are
    // cached too and not tried again. References handed out stay valid, as an unordered_map does
    // not move its elements when it grows.
    Glyph& glyph = glyphs[codepoint];
    // A character the face lacks gives index 0, the font's own missing-character glyph.
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    // The offsets run from the pen to the tile's top left corner with y down: an offsetY of -40
    // and a height of 50 put the box's bottom at -10.
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    unsigned char* field = stbtt_GetGlyphSDF(&face->info, scale, index, fieldPadding, onEdge, distanceScale,
                                             &width, &height, &offsetX, &offsetY);
    if (!field) return glyph;  // blank, such as a space
    int x = 0, y = 0;
    if (Pack(width, height, x, y)) {
        // Copied row by row, because rows lie `width` bytes apart in the tile but `atlasSize`
        // apart in the atlas.
        for (int row = 0; row < height; ++row) {
            std::memcpy(&atlas[static_cast<size_t>(y + row) * atlasSize + static_cast<size_t>(x)],
                        field + static_cast<ptrdiff_t>(row) * width, static_cast<size_t>(width));
        }
        // Atlas rows run downward from the glyph's top; the box's y runs upward from the baseline.
        glyph.box = {static_cast<float>(offsetX), static_cast<float>(-offsetY - height),
                     static_cast<float>(width), static_cast<float>(height)};
        glyph.uvMin = Vector2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(atlasSize);
        glyph.uvMax = Vector2(static_cast<float>(x + width), static_cast<float>(y + height)) /
                      static_cast<float>(atlasSize);
        glyph.visible = true;
        ++revision;
    } else if (!atlasFullReported) {
        atlasFullReported = true;
        Debug::LogError("The font atlas is full; further new characters are not drawn");
    }
    stbtt_FreeSDF(field, nullptr);
    return glyph;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right))) *
           scale;
}

}  // namespace hh
