#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace hh {
class MeshRenderer;
}

// The held item's glow: green while the point in front is free, red while it is not, none on the
// ground. One property block, shared by the item's renderers, carries it; they are written only
// when the tint changes.
class ItemsTint : public hh::Behaviour {
public:
    static constexpr std::string_view EMISSION = "_ShnColor";

    bool red = false;
    std::vector<hh::Ref<hh::MeshRenderer>> meshRenderersList;
    hh::MaterialPropertyBlock propertyBlock;

    // Creation: every mesh renderer of the item but the timer disc's.
    void Awake() override;

    void ApplyTint(bool isPointAvailable);
    // Green when the item arrives in the hands, normal when it lands.
    void ApplyTintOnEvent(bool pick);

private:
    void Apply(const hh::Color& tint, bool isRed);
};
