/*
 * Builds a flat disc, ring, pie or arc as a strip of triangles and hands it over as a draw.
 * CollectDraws calls Rebuild first, which makes new geometry only when the shape values differ
 * from those of the last build. Colour goes with the draw instead, so changing it costs no
 * rebuild.
 */
#include "platform/render/DiscShape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

namespace hh {

namespace {
constexpr float fullTurn = 6.2831853f;
constexpr float maxStep = fullTurn / 96;
}  // namespace

DiscShape::DiscShape() : shape(std::make_shared<Mesh>()) {
    shadowCastingMode = ShadowCastingMode::Off;
    // The default shape has radius 1, so -1 here makes its first Rebuild run.
    built.radius = -1;
}

void DiscShape::Describe(TypeBuilder<DiscShape>& type) {
    type.Base<Renderer>()
        .Field("discType", &DiscShape::discType)
        .Field("radius", &DiscShape::radius)
        .Field("thickness", &DiscShape::thickness)
        .Field("angRadiansStart", &DiscShape::angRadiansStart)
        .Field("angRadiansEnd", &DiscShape::angRadiansEnd)
        .Field("color", &DiscShape::color);
}

Bounds DiscShape::GetBounds() const {
    float outer = discType == Type::Ring ? radius + thickness * 0.5f : radius;
    return WorldBounds({Vector3(0), Vector3(outer, outer, 0)}, transform().LocalToWorldMatrix());
}

void DiscShape::CollectDraws(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    Rebuild();
    AddDraws(shape, transform().LocalToWorldMatrix(), out, color, true);
}

void DiscShape::Rebuild() {
    Key key{discType, radius, thickness, angRadiansStart, angRadiansEnd};
    if (key == built) return;
    built = key;
    // Past a full turn a disc covers nothing more; an overlap would only double its alpha.
    float span = std::clamp(angRadiansEnd - angRadiansStart, -fullTurn, fullTurn);
    // The clamp lets NaN through, and converting NaN to an integer is undefined.
    if (!std::isfinite(span)) span = 0;
    // A span of 1 radian gives ceil(15.28) = 16 steps; a zero span still gives one, so the
    // divisions by `steps` hold.
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(span) / maxStep)));
    float inner = discType == Type::Ring ? std::max(0.0f, radius - thickness * 0.5f) : 0;
    float outer = discType == Type::Ring ? radius + thickness * 0.5f : radius;
    const Vector3 normal(0, 0, -1);
    vertices.clear();
    indices.clear();
    for (int i = 0; i <= steps; ++i) {
        float angle = angRadiansStart + span * static_cast<float>(i) / static_cast<float>(steps);
        Vector3 direction(std::cos(angle), std::sin(angle), 0);
        float u = static_cast<float>(i) / static_cast<float>(steps);
        vertices.push_back({direction * inner, normal, Vector4(1), {u, 0}});
        vertices.push_back({direction * outer, normal, Vector4(1), {u, 1}});
        if (i == 0) continue;
        // Each step joins its pair of vertices to the pair before: i = 1 gives triangles 0 1 3 and
        // 0 3 2.
        uint32_t a = static_cast<uint32_t>(2 * i - 2);
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    if (std::abs(span) < 1e-6f || outer <= inner) indices.clear();
    shape->Swap(vertices, indices);
}

}  // namespace hh
