/*
 * Turns rectangles and glyphs into four vertices and six indices each. AddQuad and AddGlyph pack
 * their kind and settings into one vector, and Push writes the corners.
 */
#include "platform/ui/UiMesh.h"

namespace hh {

// Clearing a vector keeps its capacity, so a mesh that is refilled seldom allocates.
void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    atlasUsed[0] = atlasUsed[1] = false;
}

void UiMesh::AddQuad(const Matrix4& toScreen, const Rect& area, const Color& color, const Shape& shape) {
    // A fill code of 5 is method 1 with origin 1, measured from the right edge; with a fill amount
    // of 0.25 the shader keeps only the right quarter.
    Vector4 packed(static_cast<float>(shape.kind), shape.parameter, shape.fillAmount, shape.fillCode);
    Push(toScreen, area, color, packed, Vector2(0), Vector2(0));
}

void UiMesh::AddGlyph(const Matrix4& toScreen, const Rect& area, const Color& color, const Vector2& uvMin,
                      const Vector2& uvMax, bool bold) {
    atlasUsed[bold ? 1 : 0] = true;
    Vector4 packed(static_cast<float>(bold ? UiShapeKind::BoldGlyph : UiShapeKind::Glyph), 0, 1, 0);
    Push(toScreen, area, color, packed, uvMin, uvMax);
}

void UiMesh::Push(const Matrix4& toScreen, const Rect& area, const Color& color, const Vector4& shape,
                  const Vector2& uvMin, const Vector2& uvMax) {
    // Taken before the vertices are added: the second quad starts at 4 and gets indices 4, 5, 6,
    // 4, 6, 7.
    auto base = static_cast<uint32_t>(vertices.size());
    Vector2 centre = area.Center();
    Vector2 half = area.Size() * 0.5f;
    // Corners bottom-left, top-left, top-right, bottom-right; the atlas's v runs top to bottom.
    const Vector2 corners[4] = {
        area.Min(), {area.x, area.y + area.height}, area.Max(), {area.x + area.width, area.y}};
    const Vector2 uvs[4] = {{uvMin.x, uvMax.y}, uvMin, {uvMax.x, uvMin.y}, uvMax};
    for (int i = 0; i < 4; ++i) {
        Vector4 screen = toScreen * Vector4(corners[i], 0, 1);
        vertices.push_back({Vector2(screen), corners[i] - centre, half, uvs[i], color.ToVector(), shape});
    }
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + index);
}

}  // namespace hh
