#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

class Item;
class ItemTarget;

// Links every item to the targets of its type at the start and wins the round on the last fill.
class ItemManager : public TarvuUtility::Singleton<ItemManager> {
public:
    // Targets still to fill before the one that wins.
    int remainItems = -1;
    std::vector<hh::Ref<Item>> items;
    std::vector<hh::Ref<ItemTarget>> targets;

    void Start() override;
    // The Return key counts one fill without an item (a designer's shortcut).
    void Update() override;

    void UpdateItems();
    // Counts one filled target; the last one ends the game as won. `target` is not read.
    void TargetDone(ItemTarget* target);

private:
    // Counts the target's fill when it raises onDone.
    void Follow(ItemTarget& target);
};
