/*
 * Checks line breaking, block alignment and UTF-8 decoding without a canvas or a GL context.
 * Layouts are built straight from a font, a size and a rect, then judged by their line count,
 * their block size or the box round their glyphs. Expected positions have tolerances because ink
 * does not fill the block that is being aligned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace hh {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Get(FontStyle::Normal);
        // A fatal failure here keeps the test bodies from running, so they may dereference the
        // font freely.
        ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
    }

    // The box round every glyph of a layout.
    static Rect Ink(const TextLayout& layout) {
        // Starts inside out so that the first glyph sets both corners; the layout must hold at
        // least one glyph for the result to mean anything.
        Vector2 min(1e9f), max(-1e9f);
        for (const auto& glyph : layout.glyphs) {
            min = glm::min(min, glyph.box.Min());
            max = glm::max(max, glyph.box.Max());
        }
        return Rect::FromMinMax(min, max);
    }

    Font* font = nullptr;
    const float size = 40;
};

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndBeforeWordsThatCrossTheEdge) {
    // Measured unwrapped in a very wide rect, so that the narrow rect below fits one label but not
    // two, whatever the font's exact widths.
    float oneLabel =
        TextLayout::Build(*font, "Level 10", size, {0, 0, 10000, 100}, TextAnchor::UpperLeft, false).size.x;
    Rect narrow{0, 0, oneLabel + 5, 400};
    struct Case {
        const char* text;
        bool wrap;
        int lines;
    };
    // A trailing newline opens an empty second line, a single word wider than the rect overflows
    // instead of being split, and empty text has no lines and so no height.
    for (const Case& c :
         {Case{"Level 10 Level 20", true, 2}, Case{"Level 10 Level 20", false, 1}, Case{"a\nb\nc", false, 3},
          Case{"a\n", true, 2}, Case{"Supercalifragilisticexpialidocious", true, 1}, Case{"", true, 0}}) {
        TextLayout layout = TextLayout::Build(*font, c.text, size, narrow, TextAnchor::UpperLeft, c.wrap);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text;
        EXPECT_NEAR(layout.size.y, font->LineHeight() * size / Font::bakeSize * static_cast<float>(c.lines),
                    1e-3)
            << c.text;
    }
    // Spaces take room but draw nothing.
    EXPECT_EQ(TextLayout::Build(*font, "A B", size, narrow, TextAnchor::UpperLeft, true).glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    Rect area{100, 200, 600, 300};
    Rect centred = Ink(TextLayout::Build(*font, "HH", size, area, TextAnchor::MiddleCenter, true));
    EXPECT_NEAR(centred.Center().x, area.Center().x, 2);
    EXPECT_NEAR(centred.Center().y, area.Center().y, 6);  // the block, not the ink, is centred
    // Y grows upwards, so the top edge is Max().y = 500: the ink must end below it, but by less
    // than one text size, which is above 460.
    Rect upperLeft = Ink(TextLayout::Build(*font, "HH", size, area, TextAnchor::UpperLeft, true));
    EXPECT_NEAR(upperLeft.x, area.x, 4);
    EXPECT_LT(upperLeft.Max().y, area.Max().y);
    EXPECT_GT(upperLeft.Max().y, area.Max().y - size);
    Rect lowerRight = Ink(TextLayout::Build(*font, "HH", size, area, TextAnchor::LowerRight, true));
    EXPECT_NEAR(lowerRight.Max().x, area.Max().x, 4);
    EXPECT_GT(lowerRight.y, area.y);
    EXPECT_LT(lowerRight.y, area.y + size);
    // A larger size scales the ink.
    Rect big = Ink(TextLayout::Build(*font, "HH", size * 2, area, TextAnchor::MiddleCenter, true));
    EXPECT_NEAR(big.height, centred.height * 2, 1);
}

TEST_F(TextLayoutTest, Utf8DecodesAndBrokenBytesReadAsReplacement) {
    // Sequences of one, two, three and four bytes each give one code point.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::vector<char32_t>{0xFFFD});
    // The broken lead byte is replaced by itself; the bracket after it must survive as a character
    // of its own.
    EXPECT_EQ(DecodeUtf8("\xC3("), (std::vector<char32_t>{0xFFFD, U'('}));
    EXPECT_EQ(DecodeUtf8("\xFF"), std::vector<char32_t>{0xFFFD});
}

}  // namespace
}  // namespace hh
