#pragma once

#include <memory>

#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace hh {

class Mesh;

// Draws a mesh (a primitive or a composite model) at its object's transform. With `model` set
// the renderer draws the model's mesh (built once per model) instead of `mesh`.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<const Model> model;

    Bounds GetBounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

    // The mesh that is drawn (the model's when one is set), or null.
    std::shared_ptr<Mesh> DrawnMesh() const;

    static void Describe(TypeBuilder<MeshRenderer>& type);

private:
    mutable std::shared_ptr<Mesh> modelMesh;
    mutable std::shared_ptr<const Model> modelBuilt;
};

}  // namespace hh
