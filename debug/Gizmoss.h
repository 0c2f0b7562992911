#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace hh {
class Transform;
}

// Outlines for the debug-drawing pass (OnDrawGizmos), drawn through the engine's gizmos. Shapes
// lie in their local XY plane, turned so that local +Z faces `direction`.
class Gizmoss {
public:
    // The colour of every drawing call; callers set it before drawing.
    static inline hh::Color Color = hh::Color::White();

    // A wire box (and, unless `wireframe`, a solid one) around the renderer of `transform`'s
    // object, in Color at half alpha; nothing without a renderer.
    static void DrawObjectBound(const hh::Transform& transform, bool wireframe);
    // A 60-segment circle in Color.
    static void DrawCircle(const hh::Vector3& center, float radius, const hh::Vector3& direction);
    // A triangle in whatever colour the drawing has now.
    static void DrawTriangle(const hh::Vector3& center, float size, const hh::Vector3& direction);
    // A square of side `size` in whatever colour the drawing has now.
    static void DrawSquare(const hh::Vector3& center, float size, const hh::Vector3& direction);
    // Turns the points in place so that local +Z faces `direction` (world up as the up hint); a
    // direction of (nearly) zero length leaves them as they are.
    static std::vector<hh::Vector3>& ChangeVectorDirection(std::vector<hh::Vector3>& points,
                                                           const hh::Vector3& direction);

private:
    // Segments between consecutive points, each offset by `center`.
    static void DrawPolyline(const hh::Vector3& center, const std::vector<hh::Vector3>& points);
};
