#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"

namespace hh {

// A text label drawn in the element's rectangle with DejaVu Sans; `fontSize` is the em size in
// element units. See TextLayout for wrapping and alignment.
class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1;

    static void Describe(TypeBuilder<Text>& type);
    void Populate(UiMesh& mesh, const Matrix4& toScreen) const override;

private:
    // What a layout was built from; the text is laid out again only when one of these changes
    // (the font's atlas only grows, so the glyphs placed keep their place in it).
    struct LayoutInput {
        std::string text;
        float fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wordWrap = true;
        float lineSpacing = 1;
        Rect area;
    };
    const TextLayout& Layout(Font& font) const;

    mutable LayoutInput laidOut;
    mutable TextLayout layout;
    mutable bool hasLayout = false;
};

}  // namespace hh
