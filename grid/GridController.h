#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "player/PlayerPhase.h"

namespace hh {
class Material;
}

// Shows the grid's materials exactly while the player holds an item.
class GridController : public hh::Behaviour {
public:
    // Entry k of the colours belongs to entry k of the materials; both hold two.
    std::vector<hh::Color> gridColors;
    std::vector<std::shared_ptr<hh::Material>> gridMaterials;

    static void Describe(hh::TypeBuilder<GridController>& type);

    // Creation: hidden.
    void Awake() override;
    // Before the first frame: follows the brain's phase.
    void Start() override;

    void ChangeGrid(PlayerPhase phase);

private:
    void FadeOut();
    void FadeIn();
};
