#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class DiscShape;
}

class ItemBase;

// A grid item's pick timer: while the character stays in reach it counts down, drawn as a disc
// closing its arc, and picks the item when it runs out.
class ItemPickUpData : public hh::Behaviour {
public:
    hh::Ref<ItemBase> _itemBase;
    hh::Ref<hh::DiscShape> timerDiscShape;
    hh::Color previewDiscColor{1, 1, 1, 0};
    // Seconds of contact needed.
    float defaultPickupDuration = 1;
    // Seconds left.
    float currentPickupElapsed = 0;
    bool inPickUpContact = false;

    static void Describe(hh::TypeBuilder<ItemPickUpData>& type);

    // Creation: the item rests on the ground; the disc starts invisible.
    void Awake() override;

    void StartPickTimer();
    void StopPickTimer();

private:
    hh::Routine Countdown();
    void SetDiscAlpha(float alpha);
};
