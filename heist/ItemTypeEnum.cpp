/*
 * Finds a type's name by a linear scan of the name table.
 */
#include "heist/ItemTypeEnum.h"

std::string ItemTypeName(ItemTypeEnum type) {
    for (const auto& [name, value] : hh::EnumNames<ItemTypeEnum>::values) {
        if (value == type) return name;
    }
    return std::to_string(static_cast<int>(type));
}
