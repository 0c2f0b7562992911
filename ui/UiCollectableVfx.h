#pragma once

#include <vector>

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Ease.h"

namespace hh {
class Camera;
class RectTransform;
}  // namespace hh

// Icons burst out on screen from a world point, then fly into the currency counter, which counts
// to its new value and bounces three times.
class UiCollectableVfx : public hh::Behaviour {
public:
    float minTimeToSpread = 0.3f;
    float maxTimeToSpread = 0.6f;
    // "easeType" in content, where "type" names the component.
    hh::Ease type = hh::Ease::OutQuad;
    hh::Wait flowDelay;
    hh::Ref<hh::RectTransform> targetRect;
    hh::Ref<hh::Transform> vfxImageParent;
    hh::Ref<hh::GameObject> collectableIcon;
    hh::Ref<hh::GameObject> collectableTmp;
    std::vector<hh::Ref<hh::RectTransform>> vfxImages;
    hh::Ref<hh::Transform> worldTarget;
    hh::Ref<hh::Camera> mainCamera;
    hh::Color uColor;
    int counter = 0;
    // The images reach the counter (content: the coin sound).
    hh::BindableEvent onArrive;

    // Before the first frame: takes the images under vfxImageParent, the wait and the camera.
    void Start() override;

    // Plays the effect from the start; one in progress is abandoned.
    void PlayCollectVfx();

    static void Describe(hh::TypeBuilder<UiCollectableVfx>& type);

private:
    hh::Routine Flow();
    void ScaleUp();
    void ScaleDown();
};
