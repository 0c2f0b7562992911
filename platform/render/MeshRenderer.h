#pragma once

#include <memory>

#include "platform/render/Renderer.h"

namespace hh {

class Mesh;

// Draws a mesh (a primitive or a composite model) at its object's transform.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    Bounds GetBounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace hh
