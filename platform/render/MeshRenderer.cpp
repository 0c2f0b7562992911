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
    const Matrix4& world = transform().LocalToWorldMatrix();
    // A one-part model (a character's bone) draws the shared primitive with the part folded into
    // the instance, so that all such parts of one shape go in one instanced call.
    if (model && model->parts.size() == 1) {
        const ModelPart& part = model->parts.front();
        Matrix4 partMatrix = Mesh::PartMatrix(part);
        // A mirrored part keeps its merged mesh, whose triangles are turned back the right way.
        if (glm::determinant(glm::mat3(partMatrix)) > 0) {
            AddDraws(Mesh::Primitive(part.shape), world * partMatrix, out, part.color);
            return;
        }
    }
    AddDraws(DrawnMesh(), world, out);
}

}  // namespace hh
