/*
 * Pairs items with targets of the same type and counts fills until the round is won. Start scans
 * the scene once, and from then on each target's onDone event drives the count through TargetDone.
 * The arrow depends on these links to find its items.
 */
#include "heist/ItemManager.h"

#include <algorithm>

#include "framework/GameplayManager.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void ItemManager::Start() {
    UpdateItems();
}

void ItemManager::Update() {
    if (hh::Input::GetKeyDown(hh::KeyCode::Return)) TargetDone(nullptr);
}

void ItemManager::UpdateItems() {
    for (Item* item : hh::FindObjectsOfType<Item>()) {
        if (item->gameObject().ActiveSelf()) items.emplace_back(item);
    }
    for (ItemTarget* target : hh::FindObjectsOfType<ItemTarget>()) {
        if (!target->gameObject().ActiveSelf()) continue;
        bool listening = std::find(targets.begin(), targets.end(), target) != targets.end();
        remainItems += 1;
        targets.emplace_back(target);
        // A second listener on the same target would make one fill count twice.
        if (!listening) Follow(*target);
    }
    for (const hh::Ref<Item>& item : items) {
        for (const hh::Ref<ItemTarget>& target : targets) {
            if (ItemTypeName(item->data->type) == ItemTypeName(target->type)) item->AddTarget(*target);
        }
    }
}

void ItemManager::Follow(ItemTarget& target) {
    hh::Ref<ItemManager> self = this;
    hh::Ref<ItemTarget> filled = target;
    target.onDone.AddListener([self, filled] { self->TargetDone(filled.Get()); });
}

void ItemManager::TargetDone(ItemTarget* /*target*/) {
    // Tested before counting down, from a start of -1. Three targets give 2, the first two fills
    // lower it to 1 and 0, and the third finds 0 and wins.
    if (remainItems <= 0) GameplayManager::Instance().EndGame(true);
    remainItems -= 1;
}
