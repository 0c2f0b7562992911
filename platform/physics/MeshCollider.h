#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace hh {

// A collider from a vertex list: the convex hull of the vertices when `convex`, otherwise the
// triangle mesh given by `triangles` (three vertex indices each). A triangle mesh cannot move
// with a dynamic body: there it stands in for its convex hull, with a warning.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    // Replaces the mesh; fields changed by hand take effect with the next call or rebuild.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

    ColliderShape CreateShape(const Vector3& scale, bool dynamic) const override;
    ColliderKey Key() const override;

private:
    int meshVersion = 0;
};

}  // namespace hh
