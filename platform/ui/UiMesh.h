#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hh {

// What the UI shader draws in one quad; the values go to the shader as numbers.
enum class UiShapeKind {
    Rectangle = 0,
    RoundedRectangle = 1,
    Circle = 2,
    Ring = 3,
    Arrow = 4,
    Triangle = 5,
    Glyph = 10,
    BoldGlyph = 11
};

// One corner of a UI quad as the shader reads it.
struct UiVertex {
    Vector2 position;  // screen pixels from the bottom-left
    Vector2 local;     // offset from the shape's centre, in element units
    Vector2 halfSize;  // the shape's half size, in element units
    Vector2 uv;        // font atlas coordinates (glyphs)
    Vector4 color;
    Vector4 shape;  // kind, parameter (corner radius or thickness), fill amount, fill code
};

// The quads of one frame's UI, in drawing order.
class UiMesh {
public:
    struct Shape {
        UiShapeKind kind = UiShapeKind::Rectangle;
        float parameter = 0;
        float fillAmount = 1;
        float fillCode = 0;  // method + 4 * origin + 16 * clockwise; 0: no fill
    };

    void Clear();
    // A quad covering `area` of an element, carried to the screen by `toScreen`.
    void AddQuad(const Matrix4& toScreen, const Rect& area, const Color& color, const Shape& shape);
    // A glyph quad showing the rectangle `uvMin`..`uvMax` (v grows downward) of a font's atlas.
    void AddGlyph(const Matrix4& toScreen, const Rect& area, const Color& color, const Vector2& uvMin,
                  const Vector2& uvMax, bool bold);

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    size_t QuadCount() const { return vertices.size() / 4; }
    // Whether glyphs of the normal (0) or bold (1) atlas were added.
    bool UsesAtlas(int index) const { return atlasUsed[index]; }

private:
    void Push(const Matrix4& toScreen, const Rect& area, const Color& color, const Vector4& shape,
              const Vector2& uvMin, const Vector2& uvMax);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    bool atlasUsed[2] = {false, false};
};

}  // namespace hh
