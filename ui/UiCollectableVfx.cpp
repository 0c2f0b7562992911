/*
 * Runs the collect effect as a chain. PlayCollectVfx resets the images at the target's screen
 * position and spreads them, then Flow waits, flies them to the counter, announces the arrival and
 * updates the display. ScaleUp and ScaleDown then call each other until the bounces are done.
 * Start must have run first, since it gathers the images and finds the camera.
 */
#include "ui/UiCollectableVfx.h"

#include "framework/BrovintelLogs.h"
#include "framework/FxService.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIService.h"
#include "ui/UiManager.h"

namespace {

constexpr float BounceScale = 1.5f;
constexpr float BounceHalf = 0.1f;
constexpr int Bounces = 3;

}  // namespace

void UiCollectableVfx::Start() {
    vfxImages.clear();
    hh::Transform& parent = vfxImageParent.Require();
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        vfxImages.emplace_back(&hh::RectTransform::Of(parent.GetChild(i)->gameObject()));
    }
    // The longest possible spread, so no image is still spreading when Flow takes it over. It is
    // built once; later changes to maxTimeToSpread don't alter it.
    flowDelay = hh::WaitForSeconds(maxTimeToSpread);
    if (FxService::Instance) {
        mainCamera = FxService::Instance->mainCamera;
    } else {
        TarvuUtility::BrovintelLogs::FxMissing();
        mainCamera = hh::Camera::Main();
    }
    uColor = hh::Color::White();
}

void UiCollectableVfx::PlayCollectVfx() {
    // Stops a Flow still waiting from an earlier play, which would otherwise pull the images away
    // in the middle of the new burst.
    StopAllCoroutines();
    hh::Vector3 screen = mainCamera->WorldToScreenPoint(worldTarget->Position());
    vfxImageParent->SetPosition({screen.x, screen.y, 0});
    for (const auto& image : vfxImages) {
        // Tweens from an earlier play would go on moving the image against the new ones.
        hh::Tweens::Kill(image->gameObject());
        // An earlier Flow may have left the image under targetRect, which is also why the loop
        // uses the stored list and not the parent's current children.
        image->transform().SetParent(&vfxImageParent.Require(), false);
        image->SetAnchoredPosition({0, 0});
    }
    for (const auto& image : vfxImages) {
        image->gameObject().SetActive(true);
        image->transform().SetAsLastSibling();
        if (auto* graphic = image->gameObject().GetComponent<hh::Image>()) graphic->color = uColor;
        hh::Vector2 u = hh::Random::InsideUnitCircle();
        auto r = static_cast<float>(hh::Random::Range(300, 500));
        auto a = static_cast<float>(hh::Random::Range(-100, 100));
        float t = hh::Random::Range(minTimeToSpread, maxTimeToSpread);
        // The offset is a random direction times a distance: u = (0.5, 0) with r = 400 moves the
        // image 200 to the right.
        hh::Vector2 p = image->AnchoredPosition();
        hh::Tweens::AnchorPos(*image, {p.x + u.x * r, p.y + u.y * r}, t).SetEase(type).SetUpdate(true);
        hh::Tweens::LocalRotate(image->transform(), {0, 0, a}, t).SetEase(type).SetUpdate(true);
    }
    StartCoroutine(Flow());
}

hh::Routine UiCollectableVfx::Flow() {
    float homeTime = hh::Random::Range(minTimeToSpread, maxTimeToSpread);
    co_await flowDelay;
    for (const auto& image : vfxImages) {
        // Keeps the image where it is on screen while its parent changes, so that the flight to
        // {0, 0} starts without a jump.
        image->transform().SetParent(&targetRect->transform(), true);
        hh::Ref<hh::GameObject> flying = image->gameObject();
        hh::Tweens::AnchorPos(*image, {0, 0}, homeTime).SetEase(type).SetUpdate(true).OnComplete([flying] {
            flying->SetActive(false);
        });
    }
    // All images share one homeTime, so a single wait covers every flight.
    co_await hh::WaitForSeconds(homeTime);
    counter = 0;
    onArrive.Invoke();
    UIService::Instance->uiManager->UpdateHudCollectables();
    ScaleUp();
}

void UiCollectableVfx::ScaleUp() {
    hh::Ref<UiCollectableVfx> self = this;
    // Only the icon's tween carries the chain on; the text below scales alongside it.
    hh::Tweens::Scale(collectableIcon->transform(), BounceScale, BounceHalf).OnComplete([self] {
        self->ScaleDown();
    });
    hh::Tweens::Scale(collectableTmp->transform(), BounceScale, BounceHalf);
}

void UiCollectableVfx::ScaleDown() {
    ++counter;
    hh::Ref<UiCollectableVfx> self = this;
    hh::Tweens::Scale(collectableIcon->transform(), 1, BounceHalf).OnComplete([self] {
        // The counter reads 1, 2 and 3 after successive bounces, and 3 < 3 ends the chain. At 0.1
        // seconds each way that takes about 0.6 seconds.
        if (self->counter < Bounces) self->ScaleUp();
    });
    hh::Tweens::Scale(collectableTmp->transform(), 1, BounceHalf);
}

void UiCollectableVfx::Describe(hh::TypeBuilder<UiCollectableVfx>& type) {
    type.Field("minTimeToSpread", &UiCollectableVfx::minTimeToSpread)
        .Field("maxTimeToSpread", &UiCollectableVfx::maxTimeToSpread)
        .Field("easeType", &UiCollectableVfx::type)
        .Field("targetRect", &UiCollectableVfx::targetRect)
        .Field("vfxImageParent", &UiCollectableVfx::vfxImageParent)
        .Field("collectableIcon", &UiCollectableVfx::collectableIcon)
        .Field("collectableTmp", &UiCollectableVfx::collectableTmp)
        .Field("worldTarget", &UiCollectableVfx::worldTarget)
        .Field("onArrive", &UiCollectableVfx::onArrive)
        .Method("PlayCollectVfx", &UiCollectableVfx::PlayCollectVfx);
}
