#include "grid/ControlWallsVisibilty.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/PropertyTweens.h"

namespace {

constexpr float fadeDuration = 0.25f;

}  // namespace

void ControlWallsVisibilty::Describe(hh::TypeBuilder<ControlWallsVisibilty>& type) {
    type.Field("walls", &ControlWallsVisibilty::walls);
}

void ControlWallsVisibilty::FadeOutWalls() {
    FadeWalls(0);
}

void ControlWallsVisibilty::FadeInWalls() {
    FadeWalls(1);
}

void ControlWallsVisibilty::FadeWalls(float alpha) {
    for (const hh::Ref<hh::MeshRenderer>& wall : walls) {
        // The wall's own material copy, so other objects of the same material keep their colour.
        std::shared_ptr<hh::Material> material = wall->GetMaterial();
        if (!material) continue;
        // A wall faded away casts no shadow either: it stops once the fade out ends and comes back
        // as the fade in starts.
        if (alpha > 0) wall->shadowCastingMode = hh::ShadowCastingMode::On;
        hh::Ref<hh::MeshRenderer> faded = wall;
        // Read at the end: a fade in started meanwhile keeps the shadow.
        hh::Tweens::Fade(material, alpha, fadeDuration).SetEase(hh::Ease::Linear).OnComplete([faded] {
            if (faded && faded->GetMaterial()->color.a <= 0)
                faded->shadowCastingMode = hh::ShadowCastingMode::Off;
        });
    }
}
