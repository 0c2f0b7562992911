/*
 * Marks a place waiting for furniture and guides the player to it. Start makes the visuals
 * translucent and records the pose that Item::Deliver moves to. While an item is carried, SetItem
 * shows the line and the arrow and StartFlash pulses the materials; a release reverses both. Done
 * closes the target for good and tells its listeners.
 */
#include "heist/ItemTarget.h"

#include "heist/Indicator3DArrow.h"
#include "heist/Item.h"
#include "heist/Line.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Tweens.h"

namespace {

// Opacity at rest and at the peak of a flash; a target whose flash was stopped settles at the
// fainter value below.
constexpr float restAlpha = 0.6f;
constexpr float stoppedAlpha = 0.3f;
constexpr float fadeDuration = 0.5f;
constexpr float stopDuration = 1;

hh::Color FirstColor(hh::MeshRenderer& renderer) {
    const auto& materials = renderer.GetMaterials();
    // White stands in when there is no first material to read.
    return materials.empty() || !materials.front() ? hh::Color::White() : materials.front()->color;
}

}  // namespace

void ItemTarget::Describe(hh::TypeBuilder<ItemTarget>& type) {
    // "type" names the component in content, so the furniture type is read as "itemType".
    type.Field("itemType", &ItemTarget::type)
        .Field("lineTemplate", &ItemTarget::lineTemplate)
        .Field("onDone", &ItemTarget::onDone);
}

void ItemTarget::Start() {
    position = transform().Position();
    rotation = transform().Rotation();
    renderers.clear();
    for (hh::MeshRenderer* renderer : GetComponentsInChildren<hh::MeshRenderer>()) {
        if (!renderer->IsEnabled()) continue;
        renderers.emplace_back(renderer);
        renderer->shadowCastingMode = hh::ShadowCastingMode::Off;
        hh::Color c = FirstColor(*renderer).WithAlpha(restAlpha);
        // Every material of a renderer takes the first one's colour, so differing tints become
        // one.
        for (const auto& material : renderer->GetMaterials()) material->color = c;
    }
    // The guide line is built with the level, not in the frame of the first pickup.
    if (lineTemplate && !line) MakeLine();
}

void ItemTarget::OnDrawGizmos() {
    if (!item || done) return;
    hh::Gizmos::color = hh::Color::White();
    hh::Gizmos::DrawLine(transform().Position(), item->transform().Position());
}

void ItemTarget::SetItem(Item* carried) {
    item = carried;
    // A carried item brings the guides up on an open target. A null item, or a target already
    // done, falls through to hiding them.
    if (!done) {
        if (!line) MakeLine();
        if (item) {
            Indicator3DArrow::Instance().Show(transform().Position());
            line->SetStart(&transform());
            line->SetEnd(&item->transform());
            line->gameObject().SetActive(true);
            return;
        }
    }
    if (line) line->gameObject().SetActive(false);
    Indicator3DArrow::Instance().Hide();
}

void ItemTarget::StartFlash() {
    if (done) return;
    hh::Ref<ItemTarget> self = this;
    for (const hh::Ref<hh::MeshRenderer>& renderer : renderers) {
        if (!renderer) continue;
        // Ends the earlier cycle, so a restart does not leave two tweens fading one material.
        KillColorTweens(*renderer);
        hh::Color c = FirstColor(*renderer).WithAlpha(restAlpha);
        for (const auto& material : renderer->GetMaterials()) {
            // A weak reference, so a waiting callback does not keep the material alive after its
            // renderer is gone.
            std::weak_ptr<hh::Material> weak = material;
            hh::Tweens::ColorTo(material, c, fadeDuration).OnComplete([weak, c, self] {
                auto m = weak.lock();
                if (!m) return;
                hh::Tweens::ColorTo(m, c.WithAlpha(0), fadeDuration).OnComplete([self] {
                    // One cycle lasts a second: half to reach alpha 0.6, half to fade to 0. The
                    // first material to finish restarts the whole target, and the kill above drops
                    // the others' tweens. The loop ends when the target is done or StopFlash kills
                    // the pending tween.
                    if (self) self->StartFlash();
                });
            });
        }
    }
}

void ItemTarget::StopFlash() {
    for (const hh::Ref<hh::MeshRenderer>& renderer : renderers) {
        if (!renderer) continue;
        KillColorTweens(*renderer);
        hh::Color c = FirstColor(*renderer).WithAlpha(stoppedAlpha);
        // Starts from whatever alpha the flash had reached, so the change to 0.3 is gradual.
        for (const auto& material : renderer->GetMaterials()) hh::Tweens::ColorTo(material, c, stopDuration);
    }
}

void ItemTarget::Done() {
    if (done) return;
    // Set before the listeners run, so a call back into Done from one of them returns at once and
    // the fill is counted once.
    done = true;
    hh::Tweens::Kill(transform());
    onDone.Invoke();
    // Being inactive is what makes the arrow drop this target from its list.
    gameObject().SetActive(false);
}

void ItemTarget::MakeLine() {
    hh::GameObject* clone = hh::Instantiate(*lineTemplate);
    // Stays null when the clone has no Line, which is why the line is checked before it is hidden.
    // lineTemplate must be set before this is called.
    line = clone ? clone->GetComponent<Line>() : nullptr;
    if (line) line->gameObject().SetActive(false);
}

void ItemTarget::KillColorTweens(hh::MeshRenderer& renderer) {
    // Colour tweens belong to the materials, so killing those of the transform would leave them
    // running.
    for (const auto& material : renderer.GetMaterials()) hh::Tweens::Kill(material);
}
