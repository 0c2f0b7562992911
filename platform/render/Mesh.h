#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Model.h"

namespace hh {

// Geometry shared by renderers: vertices with normal, colour and uv, and an index list. The
// renderer uploads it to the GPU and uploads again whenever `Version()` changes.
class Mesh {
public:
    enum class Topology { Triangles, Lines };
    struct Vertex {
        Vector3 position{0};
        Vector3 normal{0, 1, 0};
        Vector4 color{1};
        Vector2 uv{0};
    };

    Mesh();

    // Primitives with the usual sizes: a unit cube, a sphere of diameter 1, a capsule and a
    // cylinder of height 2 and diameter 1, a 10 x 10 plane facing up, a unit quad facing -Z, a cone
    // of height 1 and base diameter 1 pointing up. One mesh per shape is shared by every caller:
    // copy it before changing it.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // Every part of the model in one mesh, coloured per vertex.
    static std::shared_ptr<Mesh> FromModel(const Model& model);
    // The mesh of a loaded model, built once and shared while anyone holds it.
    static std::shared_ptr<Mesh> ForModel(const std::shared_ptr<const Model>& model);
    // Where a model part's primitive lies in the model's space.
    static Matrix4 PartMatrix(const ModelPart& part);
    static std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    Topology GetTopology() const { return topology; }
    const Bounds& GetBounds() const { return bounds; }
    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }

    // Replaces the geometry; bounds follow.
    void Set(std::vector<Vertex> newVertices, std::vector<uint32_t> newIndices,
             Topology newTopology = Topology::Triangles);
    // Replaces the geometry with the given lists and hands the old ones back, so that a caller
    // rebuilding every frame reuses both storages.
    void Swap(std::vector<Vertex>& newVertices, std::vector<uint32_t>& newIndices,
              Topology newTopology = Topology::Triangles);
    void Clear() { Set({}, {}); }
    // Appends another mesh's triangles transformed by `matrix` and tinted by `color`.
    void Append(const Mesh& other, const Matrix4& matrix, const Color& color);

private:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Topology topology = Topology::Triangles;
    Bounds bounds;
    uint64_t id;
    uint64_t version = 1;
};

}  // namespace hh
