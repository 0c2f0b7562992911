/*
 * Builds flat outlines as point lists around the origin, turns them with ChangeVectorDirection and
 * lets DrawPolyline shift them to their centre and draw them. The box around a renderer skips that
 * path and uses the engine's cubes. Each closed outline repeats its first point at the end,
 * because DrawPolyline joins only neighbouring points.
 */
#include "debug/Gizmoss.h"

#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Renderer.h"

void Gizmoss::DrawObjectBound(const hh::Transform& transform, bool wireframe) {
    auto* renderer = transform.GetComponent<hh::Renderer>();
    if (!renderer) return;
    hh::Gizmos::color = Color.WithAlpha(0.5f);
    // The identity matrix keeps a transform set by earlier drawing from moving the box.
    hh::Gizmos::matrix = hh::Matrix4(1);
    hh::Bounds bounds = renderer->GetBounds();
    hh::Gizmos::DrawWireCube(bounds.center, bounds.extents * 2.0f);
    if (!wireframe) hh::Gizmos::DrawCube(bounds.center, bounds.extents * 2.0f);
}

void Gizmoss::DrawCircle(const hh::Vector3& center, float radius, const hh::Vector3& direction) {
    hh::Gizmos::color = Color;
    constexpr int segments = 60;
    std::vector<hh::Vector3> points;
    points.reserve(segments + 1);
    for (int i = 0; i < segments; ++i) {
        // Each step is 6 degrees: i = 0 gives (0, radius), and i = 15, at 90 degrees, gives
        // (radius, 0).
        float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / segments;
        points.emplace_back(std::sin(angle) * radius, std::cos(angle) * radius, 0.0f);
    }
    points.push_back(points.front());
    DrawPolyline(center, ChangeVectorDirection(points, direction));
}

void Gizmoss::DrawTriangle(const hh::Vector3& center, float size, const hh::Vector3& direction) {
    // Size 3 gives s = 2 and the corners (-2, -1), (2, -1) and (0, 2), so `size` is the height.
    float s = size / 1.5f;
    std::vector<hh::Vector3> points{{-s, -0.5f * s, 0}, {s, -0.5f * s, 0}, {0, s, 0}};
    points.push_back(points.front());
    DrawPolyline(center, ChangeVectorDirection(points, direction));
}

void Gizmoss::DrawSquare(const hh::Vector3& center, float size, const hh::Vector3& direction) {
    // Centres the square: size 2 runs from (-1, -1) to (1, 1).
    hh::Vector3 shift(-size / 2, -size / 2, 0);
    std::vector<hh::Vector3> points{{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}, {0, 0, 0}};
    for (hh::Vector3& point : points) point += shift;
    DrawPolyline(center, ChangeVectorDirection(points, direction));
}

std::vector<hh::Vector3>& Gizmoss::ChangeVectorDirection(std::vector<hh::Vector3>& points,
                                                         const hh::Vector3& direction) {
    // The squared length is compared, so the limit is a length of 0.00001.
    if (glm::dot(direction, direction) < 1e-10f) return points;
    hh::Matrix4 matrix = glm::mat4_cast(hh::math::LookRotation(direction, hh::math::Up));
    for (hh::Vector3& point : points) point = hh::Vector3(matrix * hh::Vector4(point, 1.0f));
    return points;
}

void Gizmoss::DrawPolyline(const hh::Vector3& center, const std::vector<hh::Vector3>& points) {
    // Written as i + 1 because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        hh::Gizmos::DrawLine(center + points[i], center + points[i + 1]);
}
