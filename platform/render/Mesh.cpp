/*
 * Builds and stores the triangle geometry that renderers draw. Primitive shapes are generated once
 * through Builder, and a model becomes one mesh by appending a transformed, tinted primitive per
 * part. Set and Append both end in Swap, the one place where stored geometry is replaced, so
 * bounds and version stay in step with the lists. Two caches serve callers: primitives are kept
 * for good, while model meshes are held weakly and vanish with their last user.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

namespace hh {

namespace {

constexpr int segments = 32;
constexpr float tau = 2.0f * std::numbers::pi_v<float>;

// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> nextMeshId{1};

// Collects vertices and triangles; each triangle is wound so that its front faces its normal.
struct Builder {
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vector3& position, const Vector3& normal, const Vector2& uv = Vector2(0)) {
        vertices.push_back({position, normal, Vector4(1), uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Callers may pass corners in either direction, as long as the vertex normals point outward.
    // For a cap facing up, centre to +X to +Z has a cross product along -Y, the dot product is
    // negative and the order stays; for one facing down it is positive and b and c are swapped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = vertices[a].position;
        Vector3 facing = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        Vector3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // On our left-handed screen a front face's edge cross product points away from the viewer.
        if (glm::dot(facing, normal) > 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow one another around the rim, because the quad is split along a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle centred at `center` spanning `u` and `v` (half sizes) facing `normal`.
    void Face(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& normal) {
        uint32_t a = Add(center - u - v, normal, {0, 0});
        uint32_t b = Add(center + u - v, normal, {1, 0});
        uint32_t c = Add(center + u + v, normal, {1, 1});
        uint32_t d = Add(center - u + v, normal, {0, 1});
        Quad(a, b, c, d);
    }
    // Revolves a profile of (radius, height) points with normals (radial, vertical) about Y.
    void Lathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals) {
        uint32_t first = static_cast<uint32_t>(vertices.size());
        // The loop runs to `segments` inclusive: the last column lies on the first but has u = 1
        // instead of 0, so the texture does not run backwards across the seam. Both lists must
        // have the same length.
        for (int s = 0; s <= segments; ++s) {
            float angle = tau * static_cast<float>(s) / segments;
            float cs = std::cos(angle), sn = std::sin(angle);
            for (size_t p = 0; p < profile.size(); ++p) {
                Vector3 position(profile[p].x * cs, profile[p].y, profile[p].x * sn);
                Vector3 normal = math::Normalized({normals[p].x * cs, normals[p].y, normals[p].x * sn});
                Add(position, normal, {static_cast<float>(s) / segments, static_cast<float>(p)});
            }
        }
        uint32_t rows = static_cast<uint32_t>(profile.size());
        for (uint32_t s = 0; s < segments; ++s) {
            for (uint32_t p = 0; p + 1 < rows; ++p) {
                // Vertices are stored column by column, so the same row in the next column is
                // `rows` further on. A cylinder's two-row profile gives 33 * 2 = 66 vertices and
                // 32 quads.
                uint32_t a = first + s * rows + p, b = a + rows;
                Quad(a, b, b + 1, a + 1);
            }
        }
    }
    // A flat disc of `radius` at height `y` facing up or down.
    void Cap(float radius, float y, bool up) {
        Vector3 normal(0, up ? 1.0f : -1.0f, 0);
        uint32_t center = Add({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float angle = tau * static_cast<float>(s) / segments;
            Add({radius * std::cos(angle), y, radius * std::sin(angle)}, normal);
        }
        for (uint32_t s = 0; s < segments; ++s) Triangle(center, first + s, first + s + 1);
    }
};

// A quarter circle of `radius` around height `y`, from the equator toward the pole `direction`.
void Hemisphere(float radius, float y, float direction, std::vector<Vector2>& profile,
                std::vector<Vector2>& normals, bool fromPole) {
    // A quarter circle gets 32 / 4 = 8 steps, hence 9 points. `fromPole` only reverses their
    // order, so a lower half followed by an upper one makes a profile running from bottom to top.
    const int steps = segments / 4;
    for (int i = 0; i <= steps; ++i) {
        int k = fromPole ? steps - i : i;
        float angle = (std::numbers::pi_v<float> / 2) * static_cast<float>(k) / steps;
        Vector2 normal(std::cos(angle), std::sin(angle) * direction);
        profile.emplace_back(radius * normal.x, y + radius * normal.y);
        normals.push_back(normal);
    }
}

void BuildCube(Builder& b) {
    const Vector3 axes[3] = {math::Right, math::Up, math::Forward};
    for (int i = 0; i < 3; ++i) {
        // Taking the next two axes in turn gives each face its own plane. Face adds four new
        // vertices each time, 24 in all, so normals are not shared across edges and the sides
        // shade flat.
        Vector3 n = axes[i], u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
        b.Face(n * 0.5f, u, v, n);
        b.Face(-n * 0.5f, u, v, -n);
    }
}

void BuildSphere(Builder& b) {
    std::vector<Vector2> profile, normals;
    Hemisphere(0.5f, 0, -1, profile, normals, true);
    // Both halves contain the equator; without dropping one copy the profile would have a band of
    // zero height. That leaves 8 + 9 = 17 rows.
    profile.pop_back();
    normals.pop_back();
    Hemisphere(0.5f, 0, 1, profile, normals, false);
    b.Lathe(profile, normals);
}

void BuildCapsule(Builder& b) {
    std::vector<Vector2> profile, normals;
    // Here both equators are kept, at -0.5 and 0.5: the quads between them form the straight side.
    // The poles end up at -1 and 1.
    Hemisphere(0.5f, -0.5f, -1, profile, normals, true);
    Hemisphere(0.5f, 0.5f, 1, profile, normals, false);
    b.Lathe(profile, normals);
}

void BuildCylinder(Builder& b) {
    b.Lathe({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}});
    b.Cap(0.5f, 1, true);
    b.Cap(0.5f, -1, false);
}

void BuildCone(Builder& b) {
    // The side's normal leans up by the slope of a cone of radius 0.5 and height 1.
    Vector2 normal = glm::normalize(Vector2(1, 0.5f));
    // The side runs along (-0.5, 1), which is perpendicular to (1, 0.5). A tip radius just above
    // zero leaves both triangles of each quad some area, so the winding test has a cross product
    // to judge.
    b.Lathe({{0.5f, 0}, {0.0001f, 1}}, {normal, normal});
    b.Cap(0.5f, 0, false);
}

// Works on a copy of the vertex. The tint multiplies the colour already there, so tints add up
// over repeated appends.
Mesh::Vertex Transformed(Mesh::Vertex vertex, const Matrix4& matrix, const glm::mat3& normalMatrix,
                         const Color& color) {
    vertex.position = Vector3(matrix * Vector4(vertex.position, 1));
    vertex.normal = math::Normalized(normalMatrix * vertex.normal);
    vertex.color *= color.ToVector();
    return vertex;
}

std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type);

}  // namespace

Mesh::Mesh() : id(nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // The array is sized by Cone, so a shape numbered after it would need the bound changed.
    static std::shared_ptr<Mesh> built[static_cast<int>(PrimitiveType::Cone) + 1];
    std::shared_ptr<Mesh>& slot = built[static_cast<int>(type)];
    if (!slot) slot = BuildPrimitive(type);
    return slot;
}

namespace {
std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube:
            BuildCube(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Plane:
            b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, math::Up);
            break;
        case PrimitiveType::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, -math::Forward);
            break;
        case PrimitiveType::Cone:
            BuildCone(b);
            break;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->Set(std::move(b.vertices), std::move(b.indices));
    return mesh;
}
}  // namespace

// Scale applies first, then rotation, then the offset. With the fit, `size` means full dimensions:
// a cylinder 2 high with size.y = 3 is scaled by 3 * 0.5 = 1.5 and comes out 3 high. A cone still
// stands on its offset, since its base is at y = 0.
Matrix4 Mesh::PartMatrix(const ModelPart& part) {
    Matrix4 matrix = glm::translate(Matrix4(1), part.offset) * glm::mat4_cast(math::Euler(part.euler));
    // The primitives that are taller than wide are fitted into the unit box first.
    Vector3 fit(1);
    if (part.shape == PrimitiveType::Capsule || part.shape == PrimitiveType::Cylinder) fit = {1, 0.5f, 1};
    if (part.shape == PrimitiveType::Plane) fit = {0.1f, 1, 0.1f};
    return glm::scale(matrix, part.size * fit);
}

std::optional<PrimitiveType> Mesh::PrimitiveFromName(std::string_view name) {
    static const std::pair<std::string_view, PrimitiveType> names[] = {
        {"cube", PrimitiveType::Cube},       {"sphere", PrimitiveType::Sphere},
        {"capsule", PrimitiveType::Capsule}, {"cylinder", PrimitiveType::Cylinder},
        {"plane", PrimitiveType::Plane},     {"quad", PrimitiveType::Quad},
        {"cone", PrimitiveType::Cone},
    };
    for (const auto& [key, type] : names) {
        // Equal lengths are needed before the characters are compared by index. Keys are lower
        // case, so only the input is folded: "Cube" matches, "cubes" does not.
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i) same = key[i] == std::tolower(name[i]);
        if (same) return type;
    }
    return std::nullopt;
}

std::shared_ptr<Mesh> Mesh::FromModel(const Model& model) {
    auto mesh = std::make_shared<Mesh>();
    // The lists stay beside the GPU copy (bounds, uploads to a new context): grown part by part
    // they would keep up to as much again unused.
    size_t vertexCount = 0, indexCount = 0;
    for (const ModelPart& part : model.parts) {
        const Mesh& shape = *Primitive(part.shape);
        vertexCount += shape.vertices.size();
        indexCount += shape.indices.size();
    }
    // Append moves these lists out and back in, which keeps their capacity, so the reservation
    // lasts through all parts.
    mesh->vertices.reserve(vertexCount);
    mesh->indices.reserve(indexCount);
    for (const ModelPart& part : model.parts)
        mesh->Append(*Primitive(part.shape), PartMatrix(part), part.color);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::ForModel(const std::shared_ptr<const Model>& model) {
    if (!model) return nullptr;
    using Entry = std::pair<std::weak_ptr<const Model>, std::weak_ptr<Mesh>>;
    static std::unordered_map<const Model*, Entry> built;
    // A new model at the address of a freed one is not the model the mesh was built from.
    if (auto found = built.find(model.get()); found != built.end() && found->second.first.lock() == model) {
        if (auto existing = found->second.second.lock()) return existing;
    }
    // Cleanup happens only when a mesh has to be built; a hit returns before this.
    std::erase_if(built, [](const auto& entry) { return entry.second.first.expired(); });
    auto made = FromModel(*model);
    // Assignment also replaces the entry of a model that is still alive but whose mesh was
    // released.
    built[model.get()] = {model, made};
    return made;
}

void Mesh::Set(std::vector<Vertex> newVertices, std::vector<uint32_t> newIndices, Topology newTopology) {
    Swap(newVertices, newIndices, newTopology);
}

// On return the caller's lists hold the old geometry, not empty lists. Bounds cover all vertices,
// indexed or not, and fall back to the default when there are none. The version rises on each
// call, even if the new data is equal.
void Mesh::Swap(std::vector<Vertex>& newVertices, std::vector<uint32_t>& newIndices, Topology newTopology) {
    vertices.swap(newVertices);
    indices.swap(newIndices);
    topology = newTopology;
    bounds = {};
    if (!vertices.empty()) {
        Vector3 low = vertices.front().position, high = low;
        for (const Vertex& vertex : vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        bounds = Bounds::FromMinMax(low, high);
    }
    ++version;
}

void Mesh::Append(const Mesh& other, const Matrix4& matrix, const Color& color) {
    if (&other == this) {
        // The copy outlives the moves out of this mesh below.
        Mesh copy = other;  // NOLINT(performance-unnecessary-copy-initialization)
        Append(copy, matrix, color);
        return;
    }
    // This mesh is empty from here until Set puts the joined lists back, which is why appending a
    // mesh to itself needs the copy above.
    std::vector<Vertex> joined = std::move(vertices);
    std::vector<uint32_t> joinedIndices = std::move(indices);
    uint32_t base = static_cast<uint32_t>(joined.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (const Vertex& vertex : other.vertices)
        joined.push_back(Transformed(vertex, matrix, normalMatrix, color));
    // A mirroring matrix turns every triangle inside out; swap two corners back.
    bool mirrored = glm::determinant(glm::mat3(matrix)) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        // Indices shift past the vertices already present: after a 24-vertex cube, the other
        // mesh's index 0 becomes 24.
        joinedIndices.insert(joinedIndices.end(), {base + a, base + b, base + c});
    }
    Set(std::move(joined), std::move(joinedIndices), topology);
}

}  // namespace hh
