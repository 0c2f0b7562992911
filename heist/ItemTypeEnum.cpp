#include "heist/ItemTypeEnum.h"

std::string ItemTypeName(ItemTypeEnum type) {
    int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(itemTypeNames.size())) return std::to_string(value);
    return std::string(itemTypeNames[value]);
}
