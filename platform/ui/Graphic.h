#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class RectTransform;
class UiMesh;

// A UI element that draws: its colour, whether pointer presses stop at it, and the quads it adds
// to the frame's UI mesh.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& type);

    RectTransform& rectTransform() const;
    // The colour as drawn: `color` times the tint of a button's press feedback.
    Color DrawColor() const;
    void SetTint(const Color& value) { tint = value; }

    // Adds this graphic's quads; `toScreen` carries the element's own space to screen pixels.
    virtual void Populate(UiMesh& mesh, const Matrix4& toScreen) const = 0;

private:
    Color tint = Color::White();
};

}  // namespace hh
