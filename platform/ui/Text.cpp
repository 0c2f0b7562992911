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
    TextLayout layout =
        TextLayout::Build(*font, text, fontSize, rectTransform().GetRect(), alignment, wordWrap, lineSpacing);
    for (const PlacedGlyph& glyph : layout.glyphs)
        mesh.AddGlyph(toScreen, glyph.box, drawn, glyph.uvMin, glyph.uvMax, fontStyle == FontStyle::Bold);
}

}  // namespace hh
