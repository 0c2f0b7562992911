#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class ItemBase;

// The item's placement preview: detached from the item at start; its first child is what shows.
// While the item is held it stands on the point a throw would choose.
class ItemHologram : public hh::Behaviour {
public:
    hh::Ref<ItemBase> item;

    // Before the item's first frame: keeps its world pose and leaves the item.
    void Init(ItemBase& itemBase);
    // Hides the preview, whatever `active` says.
    void RestrictHologram(bool active);
    void ShowHologram();
    // Moves toward `pos` by delta time x 50 of the way and turns to `rot`.
    void SimulateHologram(const hh::Vector3& pos, const hh::Quaternion& rot);

private:
    void SetPreviewActive(bool active);
};
