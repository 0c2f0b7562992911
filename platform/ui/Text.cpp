/*
 * Draws a label by laying its text out in the element's rectangle and adding one quad per visible
 * glyph to the mesh. The layout is kept between draws and rebuilt only when one of its inputs has
 * changed, while colour and the screen matrix are applied on each draw and never cause a rebuild.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiMesh.h"

namespace hh {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("wordWrap", &Text::wordWrap)
        .Field("lineSpacing", &Text::lineSpacing);
}

void Text::Populate(UiMesh& mesh, const Matrix4& toScreen) const {
    Color drawn = DrawColor();
    if (text.empty() || drawn.a <= 0) return;
    Font* font = Font::Get(fontStyle);
    if (!font) return;
    for (const PlacedGlyph& glyph : Layout(*font).glyphs)
        mesh.AddGlyph(toScreen, glyph.box, drawn, glyph.uvMin, glyph.uvMax, fontStyle == FontStyle::Bold);
}

const TextLayout& Text::Layout(Font& font) const {
    Rect area = rectTransform().GetRect();
    // `hasLayout` forces the first build even if the inputs equal the defaults. The font itself is
    // not compared, as `fontStyle` selects it. The area is in the element's own space, so moving
    // the element keeps the layout.
    bool same = hasLayout && laidOut.text == text && laidOut.fontSize == fontSize &&
                laidOut.fontStyle == fontStyle && laidOut.alignment == alignment &&
                laidOut.wordWrap == wordWrap && laidOut.lineSpacing == lineSpacing && laidOut.area == area;
    if (same) return layout;
    layout.Rebuild(font, text, fontSize, area, alignment, wordWrap, lineSpacing);
    // Field by field, so the kept text reuses its storage.
    laidOut.text = text;
    laidOut.fontSize = fontSize;
    laidOut.fontStyle = fontStyle;
    laidOut.alignment = alignment;
    laidOut.wordWrap = wordWrap;
    laidOut.lineSpacing = lineSpacing;
    laidOut.area = area;
    hasLayout = true;
    return layout;
}

}  // namespace hh
