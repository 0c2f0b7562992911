/*
 * Builds Bullet shapes from a vertex and triangle list, or from a model's parts when there are no
 * vertices. Model parts are first turned into triangles, boxes from eight corners and round shapes
 * by revolving a profile, and merged into one mesh in the model's space. Both sources then go
 * through BuildShape, which picks an empty shape, a convex hull or a triangle mesh. Key lets a
 * change of source data be noticed.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletConvert.h"

namespace hh {

namespace {

// Shared by the parts of a model: each adds its vertices at the end, and its triangle indices
// count from the start of the whole list.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

// A solid of revolution about Y inside the unit box: `profile` holds (radius, height) pairs from the
// bottom up; a radius of 0 is a pole.
std::vector<Vector2> Profile(PrimitiveType shape) {
    switch (shape) {
        case PrimitiveType::Cylinder:
            return {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}};
        case PrimitiveType::Cone:
            return {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
        case PrimitiveType::Capsule:
            return {{0, -0.5f}, {0.35f, -0.43f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {0.35f, 0.43f}, {0, 0.5f}};
        case PrimitiveType::Sphere: {
            std::vector<Vector2> rings;
            for (int i = 0; i <= 6; ++i) {
                // Seven rings run from pole to pole in 30 degree steps: i = 0 gives (0, -0.5), i =
                // 3 the equator (0.5, 0) and i = 6 the top pole.
                float angle = glm::pi<float>() * float(i) / 6;
                rings.push_back({0.5f * std::sin(angle), -0.5f * std::cos(angle)});
            }
            return rings;
        }
        default:
            // An empty profile tells ModelMesh to use a box for this shape.
            return {};
    }
}

void AddBox(MeshData& mesh, const std::function<Vector3(Vector3)>& place) {
    int first = static_cast<int>(mesh.vertices.size());
    // The bits of `corner` select the sides: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner 5 is
    // (0.5, -0.5, 0.5), and the face table relies on this numbering.
    for (int corner = 0; corner < 8; ++corner) {
        mesh.vertices.push_back(
            place({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f}));
    }
    static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces) {
        // Splits the quad along its 0-2 diagonal into two triangles.
        for (int index : {face[0], face[1], face[2], face[0], face[2], face[3]})
            mesh.triangles.push_back(first + index);
    }
}

// Revolves the profile about Y, giving each ring 12 vertices, poles included, so that index
// arithmetic stays uniform. Neighbouring rings are joined by a band of up to two triangles per
// side.
void AddLathe(MeshData& mesh, const std::vector<Vector2>& profile,
              const std::function<Vector3(Vector3)>& place) {
    constexpr int sides = 12;
    int first = static_cast<int>(mesh.vertices.size());
    for (const Vector2& ring : profile) {
        for (int side = 0; side < sides; ++side) {
            float angle = 2 * glm::pi<float>() * float(side) / sides;
            mesh.vertices.push_back(place({ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle)}));
        }
    }
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
        int low = first + static_cast<int>(ring) * sides;
        int high = low + sides;
        for (int side = 0; side < sides; ++side) {
            // Wraps the last side round to the first: side 11 joins side 0.
            int next = (side + 1) % sides;
            // At a pole a ring's vertices coincide, so the triangle with its edge on that ring
            // would have no area and is left out. A cone thus gets 12 triangles in its base band
            // and 12 in its slope, 24 instead of 48.
            if (profile[ring].x > 0) {
                for (int index : {low + side, high + side, low + next}) mesh.triangles.push_back(index);
            }
            if (profile[ring + 1].x > 0) {
                for (int index : {low + next, high + side, high + next}) mesh.triangles.push_back(index);
            }
        }
    }
}

// Each part's shape fitted into its size and posed in the model's space.
MeshData ModelMesh(const Model& model) {
    MeshData mesh;
    for (const ModelPart& part : model.parts) {
        Quaternion turn = math::Euler(part.euler);
        // The order matters: size is applied along the part's own axes, then the rotation, then
        // the offset.
        auto place = [&](Vector3 unit) { return part.offset + turn * (unit * part.size); };
        std::vector<Vector2> profile = Profile(part.shape);
        if (profile.empty()) {
            AddBox(mesh, place);
        } else {
            AddLathe(mesh, profile, place);
        }
    }
    return mesh;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Counts alone would not reveal one 8-vertex mesh replacing another, so the version changes
    // the key.
    ++meshVersion;
}

ColliderShape MeshCollider::CreateShape(const Vector3& scale, bool dynamic) const {
    // The model is used only when there are no vertices of its own, and its mesh is generated for
    // this call without being stored.
    if (vertices.empty() && model) {
        MeshData mesh = ModelMesh(*model);
        return BuildShape(mesh.vertices, mesh.triangles, scale, dynamic);
    }
    return BuildShape(vertices, triangles, scale, dynamic);
}

// Chooses the Bullet shape. A triangle mesh needs a usable index list, `convex` off and a body
// that is not dynamic; otherwise the points become a convex hull. Scale is multiplied into the
// points, so the shape itself carries none.
ColliderShape MeshCollider::BuildShape(const std::vector<Vector3>& points, const std::vector<int>& indices,
                                       const Vector3& scale, bool dynamic) const {
    ColliderShape built;
    if (points.empty()) {
        // An empty shape keeps `built.shape` non-null when there is nothing to collide with.
        built.shape = std::make_unique<btEmptyShape>();
        return built;
    }
    bool usable = indices.size() >= 3 && indices.size() % 3 == 0;
    // One index out of range rejects the whole list, which keeps the lookups into `points` below
    // within bounds.
    for (int index : indices) usable = usable && index >= 0 && index < static_cast<int>(points.size());
    if (!convex && !usable)
        Debug::LogError("MeshCollider on '{}': triangle list does not fit {} vertices; using the convex hull",
                        gameObject().name, points.size());
    if (!convex && usable && dynamic)
        Debug::LogWarning("MeshCollider on '{}' moves with a Rigidbody: using its convex hull",
                          gameObject().name);
    if (convex || !usable || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounding box update, which is then done once after the last point
        // rather than for each.
        for (const Vector3& v : points) hull->addPoint(bullet::ToBullet(v * scale), false);
        hull->recalcLocalAabb();
        built.shape = std::move(hull);
        return built;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        mesh->addTriangle(bullet::ToBullet(points[indices[i]] * scale),
                          bullet::ToBullet(points[indices[i + 1]] * scale),
                          bullet::ToBullet(points[indices[i + 2]] * scale));
    }
    // The shape refers to the triangle mesh without owning it. Moving the unique_ptr into `built`
    // keeps the mesh at the same address and alive as long as the shape.
    built.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    built.mesh = std::move(mesh);
    return built;
}

// Adding 1 to the part count tells a model without parts (1) from no model (0).
ColliderKey MeshCollider::Key() const {
    return {static_cast<float>(vertices.size()),
            static_cast<float>(triangles.size()),
            convex ? 1.0f : 0.0f,
            static_cast<float>(meshVersion),
            model ? static_cast<float>(model->parts.size()) + 1 : 0.0f,
            0,
            0,
            0};
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("model", &MeshCollider::model)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace hh
