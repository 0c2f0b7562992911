#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace hh {

class Material;

// Immediate drawing in world space. Calls made while the render system runs OnRenderObject (and
// the gizmos) are buffered and drawn right after, over the scene, unlit and alpha-blended. The
// colour of a vertex is the current GL colour times the colour of the material of the last
// SetPass (white without one). State (matrix stack, colour, material) is reset every frame.
class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int TRIANGLES = 4;
    static constexpr int TRIANGLE_STRIP = 5;
    static constexpr int QUADS = 7;

    static void Begin(int mode);
    static void End();
    static void Vertex(const Vector3& position);
    static void Vertex3(float x, float y, float z) { Vertex({x, y, z}); }
    static void Color(const hh::Color& color);
    static void PushMatrix();
    static void PopMatrix();
    static void MultMatrix(const Matrix4& matrix);
    static void LoadIdentity();
    // The material whose colour the following vertices take (Material::SetPass calls it).
    static void SetMaterial(const Material* material);

    // What the buffer holds: world-space line segments and triangles with their colours.
    struct Point {
        Vector3 position;
        Vector4 color;
    };
    struct Buffer {
        std::vector<Point> lines;      // two points per segment
        std::vector<Point> triangles;  // three points per triangle
        bool Empty() const { return lines.empty() && triangles.empty(); }
    };
    // Hands the buffered geometry to the renderer in `into` and starts an empty buffer with fresh
    // state; the buffer reuses the storage `into` held.
    static void Take(Buffer& into);
    // Drops the buffer and the state (no GPU, or a new frame).
    static void Reset();
};

}  // namespace hh
