#pragma once

#include <utility>

#include "platform/core/EnumNames.h"

// Where an item is in its life: lying free, under the player's pickup timer, held, or delivered.
enum class ItemStateEnum : int {
    None = 0,
    PickingUp = 1,
    Hold = 2,
    Done = 3,
};

template <>
struct hh::EnumNames<ItemStateEnum> {
    static constexpr std::pair<const char*, ItemStateEnum> values[] = {
        {"None", ItemStateEnum::None},
        {"PickingUp", ItemStateEnum::PickingUp},
        {"Hold", ItemStateEnum::Hold},
        {"Done", ItemStateEnum::Done},
    };
};
