#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"

namespace hh {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++meshVersion;
}

ColliderShape MeshCollider::CreateShape(const Vector3& scale, bool dynamic) const {
    ColliderShape built;
    if (vertices.empty()) {
        built.shape = std::make_unique<btEmptyShape>();
        return built;
    }
    bool usable = triangles.size() >= 3 && triangles.size() % 3 == 0;
    for (int index : triangles) usable = usable && index >= 0 && index < static_cast<int>(vertices.size());
    if (!convex && !usable)
        Debug::LogError("MeshCollider on '{}': triangle list does not fit {} vertices; using the convex hull",
                        gameObject().name, vertices.size());
    if (!convex && usable && dynamic)
        Debug::LogWarning("MeshCollider on '{}' moves with a Rigidbody: using its convex hull",
                          gameObject().name);
    if (convex || !usable || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : vertices) hull->addPoint(bullet::ToBullet(v * scale), false);
        hull->recalcLocalAabb();
        built.shape = std::move(hull);
        return built;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        mesh->addTriangle(bullet::ToBullet(vertices[triangles[i]] * scale),
                          bullet::ToBullet(vertices[triangles[i + 1]] * scale),
                          bullet::ToBullet(vertices[triangles[i + 2]] * scale));
    }
    built.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    built.mesh = std::move(mesh);
    return built;
}

ColliderKey MeshCollider::Key() const {
    return {static_cast<float>(vertices.size()),
            static_cast<float>(triangles.size()),
            convex ? 1.0f : 0.0f,
            static_cast<float>(meshVersion),
            0,
            0,
            0,
            0};
}

}  // namespace hh
