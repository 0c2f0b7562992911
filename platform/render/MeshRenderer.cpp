#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace hh {

Bounds MeshRenderer::GetBounds() const {
    const Matrix4& model = transform().LocalToWorldMatrix();
    if (!mesh) return {Vector3(model[3]), Vector3(0)};
    return WorldBounds(mesh->GetBounds(), model);
}

void MeshRenderer::CollectDraws(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    AddDraws(mesh, transform().LocalToWorldMatrix(), out);
}

}  // namespace hh
