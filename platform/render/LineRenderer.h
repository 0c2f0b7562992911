#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hh {

// A polyline of two or more points drawn as a camera-facing band of `width`, in `color` (unlit
// unless a material says otherwise).
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float width = 0.1f;
    Color color = Color::White();
    // Points are world positions; otherwise they are in this object's local space.
    bool useWorldSpace = true;
    bool loop = false;

    LineRenderer();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    Bounds GetBounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<LineRenderer>& type);

private:
    Vector3 WorldPoint(size_t index) const;
    std::shared_ptr<Mesh> band;
    // The band being rebuilt, kept so that a line drawn every frame reuses its storage.
    std::vector<Vector3> points;
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace hh
