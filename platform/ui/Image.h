#pragma once

#include "platform/ui/Graphic.h"

namespace hh {

// A flat shape filling the element's rectangle: a rectangle, a rounded rectangle, a circle (an
// ellipse in a non-square rectangle), a ring, an arrow or a triangle (both pointing along +x).
// As a filled image only `fillAmount` (0..1) of it shows: from the left (origin 0) or right (1)
// edge, the bottom (0) or top (1) edge, or round the centre from the bottom (0), right (1), top
// (2) or left (3), clockwise or not.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Ring, Arrow, Triangle };
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;  // rounded rectangle, element units
    float thickness = 10;    // ring, element units
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

    static void Describe(TypeBuilder<Image>& type);
    void Populate(UiMesh& mesh, const Matrix4& toScreen) const override;
};

template <>
struct EnumNames<Image::Shape> {
    static constexpr std::pair<const char*, Image::Shape> values[] = {
        {"Rectangle", Image::Shape::Rectangle}, {"RoundedRectangle", Image::Shape::RoundedRectangle},
        {"Circle", Image::Shape::Circle},       {"Ring", Image::Shape::Ring},
        {"Arrow", Image::Shape::Arrow},         {"Triangle", Image::Shape::Triangle}};
};
template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<const char*, Image::Type> values[] = {{"Simple", Image::Type::Simple},
                                                                     {"Filled", Image::Type::Filled}};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::pair<const char*, Image::FillMethod> values[] = {
        {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical},
        {"Radial360", Image::FillMethod::Radial360}};
};

}  // namespace hh
