#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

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
};

}  // namespace hh
