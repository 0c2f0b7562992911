/*
 * Turns a list of points into a flat band of triangles that faces the camera. Each draw resolves
 * the points to world space, builds two vertices per point into scratch lists, then swaps those
 * lists with the band mesh and queues it. The band depends on the eye's position, so it is rebuilt
 * for each call.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

namespace hh {

LineRenderer::LineRenderer() : band(std::make_shared<Mesh>()) {
    shadowCastingMode = ShadowCastingMode::Off;
    // Both sets of lists (this one's and the band's, swapped at each draw) get room for a short
    // line, so that its first draws, often in the middle of play, allocate nothing.
    constexpr size_t shortLine = 8;
    points.reserve(shortLine);
    for (int set = 0; set < 2; ++set) {
        vertices.reserve(2 * shortLine);
        indices.reserve(6 * (shortLine - 1));
        band->Swap(vertices, indices);
    }
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

// A negative count empties the line; points added by growing start out value-initialised until
// SetPosition fills them.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError("LineRenderer.SetPosition on '{}': index {} outside 0..{}", gameObject().name, index,
                        PositionCount() - 1);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::WorldPoint(size_t index) const {
    return useWorldSpace ? positions[index] : transform().TransformPoint(positions[index]);
}

Bounds LineRenderer::GetBounds() const {
    if (positions.empty()) return {transform().Position(), Vector3(0)};
    Bounds bounds{WorldPoint(0), Vector3(0)};
    for (size_t i = 1; i < positions.size(); ++i) bounds.Encapsulate(WorldPoint(i));
    // The half width is added on every axis because the band can turn any way around its points.
    bounds.extents += Vector3(width * 0.5f);
    return bounds;
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
    points.clear();
    for (size_t i = 0; i < positions.size(); ++i) points.push_back(WorldPoint(i));
    // Closing the line repeats the first point at the end, which takes at least three points to
    // enclose anything. With fewer than two points nothing is drawn, and that also keeps the
    // divisor of `v` below from being zero.
    if (loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) return;
    Vector3 eye = camera.transform().Position();
    vertices.clear();
    indices.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        // The band at a point turns across the mean direction of its two segments, facing the eye.
        Vector3 before = points[i] - points[i > 0 ? i - 1 : i];
        Vector3 after = points[i + 1 < points.size() ? i + 1 : i] - points[i];
        Vector3 along = math::Normalized(math::Normalized(before) + math::Normalized(after));
        Vector3 toEye = math::Normalized(eye - points[i]);
        Vector3 side = math::Normalized(glm::cross(along, toEye)) * (width * 0.5f);
        float v = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        vertices.push_back({points[i] - side, toEye, Vector4(1), {0, v}});
        vertices.push_back({points[i] + side, toEye, Vector4(1), {1, v}});
        if (i == 0) continue;
        uint32_t a = static_cast<uint32_t>(2 * i - 2);
        // Two triangles join the previous pair of vertices to this one: at i = 1, a is 0 and they
        // are 0, 1, 3 and 0, 3, 2.
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    band->Swap(vertices, indices);
    // The matrix is the identity since the vertices are already in world space.
    AddDraws(band, Matrix4(1), out, color, true);
}

}  // namespace hh
