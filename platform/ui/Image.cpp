/*
 * Turns an image's shape, colour and fill settings into a single quad for the UI mesh. Shape and
 * partial fill travel as parameters of the quad, not as extra geometry, and an image with nothing
 * to show adds no quad.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

namespace hh {

namespace {

UiShapeKind KindOf(Image::Shape shape) {
    switch (shape) {
        case Image::Shape::Rectangle:
            return UiShapeKind::Rectangle;
        case Image::Shape::RoundedRectangle:
            return UiShapeKind::RoundedRectangle;
        case Image::Shape::Circle:
            return UiShapeKind::Circle;
        case Image::Shape::Ring:
            return UiShapeKind::Ring;
        case Image::Shape::Arrow:
            return UiShapeKind::Arrow;
        case Image::Shape::Triangle:
            return UiShapeKind::Triangle;
    }
    // Reached only by a value outside the enumerators, which is drawn as a rectangle.
    return UiShapeKind::Rectangle;
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("thickness", &Image::thickness)
        .Field("type", &Image::type)
        // Content's "type" key names the component, so a scene sets the image type by this name.
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount);
}

void Image::Populate(UiMesh& mesh, const Matrix4& toScreen) const {
    Color drawn = DrawColor();
    if (drawn.a <= 0) return;
    UiMesh::Shape quad;
    quad.kind = KindOf(shape);
    // One slot serves both settings: a ring reads it as its thickness, and other shapes are given
    // the corner radius.
    quad.parameter = shape == Shape::Ring ? thickness : cornerRadius;
    if (type == Type::Filled) {
        quad.fillAmount = math::Clamp01(fillAmount);
        if (quad.fillAmount <= 0) return;
        int method = static_cast<int>(fillMethod) + 1;
        // Masked to 0..3, so an origin such as 5 becomes 1 and cannot spill into the clockwise
        // part of the code.
        int origin = fillOrigin & 3;
        // Packs three settings into one float: the method from 1 up, the origin in steps of 4 and
        // 16 for clockwise. The second method with origin 2, clockwise, gives 2 + 8 + 16 = 26, and
        // whole numbers this small are exact in a float.
        quad.fillCode = static_cast<float>(method + 4 * origin + (fillClockwise ? 16 : 0));
    }
    mesh.AddQuad(toScreen, rectTransform().GetRect(), drawn, quad);
}

}  // namespace hh
