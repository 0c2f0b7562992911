/*
 * Shrinks an item's extra objects to nothing and grows them back, switching their colliders at
 * once while the scale eases over a quarter of a second. Start records the size each object has in
 * the scene, and ScaleUp can only return to what was recorded there, so Start has to run before
 * the first ScaleDown.
 */
#include "grid/ItemExtraObjects.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"

namespace {

constexpr float scaleDuration = 0.25f;

}  // namespace

void ItemExtraObjects::Describe(hh::TypeBuilder<ItemExtraObjects>& type) {
    type.Field("extraObjects", &ItemExtraObjects::extraObjects);
}

void ItemExtraObjects::Start() {
    for (const hh::Ref<hh::GameObject>& extra : extraObjects) {
        if (extra) objDefaultScaleDictionary[extra] = extra->transform().LocalScale();
    }
}

void ItemExtraObjects::ScaleDown() {
    for (const hh::Ref<hh::GameObject>& extra : extraObjects) {
        SetColliderEnabled(*extra, false);
        hh::Tweens::Scale(extra->transform(), hh::Vector3(0), scaleDuration).SetEase(hh::Ease::Linear);
    }
}

void ItemExtraObjects::ScaleUp() {
    for (const hh::Ref<hh::GameObject>& extra : extraObjects) {
        SetColliderEnabled(*extra, true);
        auto recorded = objDefaultScaleDictionary.find(extra);
        // An object with no recorded scale gets its collider back but keeps its present size.
        if (recorded == objDefaultScaleDictionary.end()) continue;
        hh::Tweens::Scale(extra->transform(), recorded->second, scaleDuration).SetEase(hh::Ease::Linear);
    }
}

void ItemExtraObjects::SetColliderEnabled(hh::GameObject& extra, bool enabled) {
    if (auto* collider = extra.GetComponent<hh::Collider>()) collider->SetEnabled(enabled);
}
