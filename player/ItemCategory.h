#pragma once

#include <utility>

#include "platform/core/EnumNames.h"

// Which grid point a grid item goes on: furniture on a cell's centre, wall pieces on a side.
enum class ItemCategory : int { Common = 0, Wall = 1 };

template <>
struct hh::EnumNames<ItemCategory> {
    static constexpr std::pair<const char*, ItemCategory> values[] = {{"Common", ItemCategory::Common},
                                                                      {"Wall", ItemCategory::Wall}};
};
