/*
 * Colours an item's renderers through one shared property block. `red` remembers whether the last
 * tint was the red one, and ApplyTint writes only when availability disagrees with it;
 * ApplyTintOnEvent writes on every call and clears the flag.
 */
#include "grid/ItemsTint.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {

const hh::Color green{0, 1, 0, 1};
const hh::Color normal{0, 0, 0, 1};
const hh::Color redTint{1, 0, 0, 1};

}  // namespace

void ItemsTint::Awake() {
    meshRenderersList.clear();
    for (hh::MeshRenderer* renderer : GetComponentsInChildren<hh::MeshRenderer>()) {
        // The pick timer disc keeps its own colour.
        if (renderer->gameObject().name.find("Disc") != std::string::npos) continue;
        meshRenderersList.emplace_back(renderer);
    }
}

void ItemsTint::ApplyTint(bool isPointAvailable) {
    // Green returns here only after red: an item at `normal` with a free point has `red` false, so
    // nothing is written.
    if (isPointAvailable && red) {
        Apply(green, false);
    } else if (!isPointAvailable && !red) {
        Apply(redTint, true);
    }
}

void ItemsTint::ApplyTintOnEvent(bool pick) {
    Apply(pick ? green : normal, false);
}

void ItemsTint::Apply(const hh::Color& tint, bool isRed) {
    red = isRed;
    propertyBlock.SetColor(EMISSION, tint);
    for (const hh::Ref<hh::MeshRenderer>& renderer : meshRenderersList) {
        if (renderer) renderer->SetPropertyBlock(propertyBlock);
    }
}
