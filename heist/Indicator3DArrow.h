#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hh {
class Transform;
}

class Item;
class ItemTarget;

// The bobbing arrow high above the next item to fetch or the target of the carried one.
class Indicator3DArrow : public TarvuUtility::Singleton<Indicator3DArrow> {
public:
    static constexpr float height = 10;

    bool active = false;
    std::vector<hh::Ref<Item>> items;
    std::vector<hh::Ref<ItemTarget>> targets;

    // Before the first frame: collects the linked items and open targets and aims at an item.
    void Start() override;

    // Above `target`, or with null at the next item to fetch.
    void ShowNewTarget(hh::Transform* target);
    void Show(const hh::Vector3& position);
    void Hide();
    // Aims at the first enabled item of the first open target's type.
    hh::Routine RandomItem();

private:
    void SetRendererEnabled(bool enabled);
};
