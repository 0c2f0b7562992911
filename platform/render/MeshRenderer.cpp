#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContent.h"

namespace hh {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh).Field("model", &MeshRenderer::model);
}

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    if (!model) return mesh;
    if (modelBuilt != model) {
        modelMesh = Mesh::ForModel(model);
        modelBuilt = model;
    }
    return modelMesh;
}

Bounds MeshRenderer::GetBounds() const {
    const Matrix4& matrix = transform().LocalToWorldMatrix();
    std::shared_ptr<Mesh> drawn = DrawnMesh();
    if (!drawn) return {Vector3(matrix[3]), Vector3(0)};
    return WorldBounds(drawn->GetBounds(), matrix);
}

void MeshRenderer::CollectDraws(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    AddDraws(DrawnMesh(), transform().LocalToWorldMatrix(), out);
}

}  // namespace hh
