/*
 * Moves a preview that lives apart from its item: Init detaches it and SimulateHologram pulls it
 * toward a target pose. Showing and hiding switch its first child, so this object itself stays
 * active.
 */
#include "grid/ItemHologram.h"

#include "grid/ItemBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

constexpr float followRate = 50;

}  // namespace

void ItemHologram::Init(ItemBase& itemBase) {
    item = itemBase;
    transform().SetParent(nullptr, true);
}

void ItemHologram::RestrictHologram(bool /*active*/) {
    SetPreviewActive(false);
}

void ItemHologram::ShowHologram() {
    SetPreviewActive(true);
}

void ItemHologram::SimulateHologram(const hh::Vector3& pos, const hh::Quaternion& rot) {
    hh::Vector3 from = transform().Position();
    // A frame of 0.01 s covers half of the remaining distance; from 0.02 s up the clamp stops it
    // at `pos` instead of overshooting.
    float t = hh::math::Clamp01(hh::Time::deltaTime * followRate);
    // A preview turned like the landing shows a wall piece along its wall.
    transform().SetPositionAndRotation(from + (pos - from) * t, rot);
}

void ItemHologram::SetPreviewActive(bool active) {
    transform().GetChild(0)->gameObject().SetActive(active);
}
