/*
 * Registers the fields shared by graphics and works out their rectangle and drawn colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hh {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

// Multiplied per channel, so a tint of ones changes nothing and a tint alpha of 0 hides the
// graphic.
Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace hh
