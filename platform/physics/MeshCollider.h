#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/Model.h"

namespace hh {

template <class T>
class TypeBuilder;

// A collider from a vertex list, or from the parts of `model` when the list is empty: the convex
// hull of the vertices when `convex`, otherwise the triangle mesh given by `triangles` (three
// vertex indices each). A triangle mesh cannot move with a dynamic body: there it stands in for
// its convex hull, with a warning. Round model parts become 12-sided solids.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::shared_ptr<const Model> model;
    bool convex = false;

    // Replaces the mesh; fields changed by hand take effect with the next call or rebuild.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

    ColliderShape CreateShape(const Vector3& scale, bool dynamic) const override;
    ColliderKey Key() const override;

    static void Describe(TypeBuilder<MeshCollider>& type);

private:
    ColliderShape BuildShape(const std::vector<Vector3>& points, const std::vector<int>& indices,
                             const Vector3& scale, bool dynamic) const;

    int meshVersion = 0;
};

}  // namespace hh
