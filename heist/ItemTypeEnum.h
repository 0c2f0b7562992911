/*
 * Defines the furniture types and the table that pairs each value with its text name. Code
 * compares types by enum value; the names are for text, such as log output or paths. The furniture
 * catalogue walks the table from top to bottom and builds a prefab path from each name, so a name
 * here is also a file name: "Sofa" leads to prefabs/items/Sofa.json.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/core/EnumNames.h"

// Furniture types; items and targets are matched by them.
enum class ItemTypeEnum : int {
    WC = 0,
    Bath = 1,
    Wall = 2,
    Wall_Door = 3,
    Wall_Window = 4,
    Sink = 5,
    Oven = 6,
    Furniture = 7,
    Bar_Desk = 8,
    Bar_Chair = 9,
    RoomFurniture = 10,
    Wood_Furniture = 11,
    Wood_Chair = 12,
    Wood_Desk = 13,
    Flower_1 = 14,
    Flower_2 = 15,
    Flower_3 = 16,
    Flower_4 = 17,
    BedShell = 18,
    BedTable = 19,
    Bed = 20,
    Office_Desk = 21,
    Office_Chair = 22,
    Library = 23,
    TV = 24,
    TVDesk = 25,
    TVTable = 26,
    Sofa = 27,
    FirePlace = 28,
};

// An enumerator added above needs a row here as well. Without it ItemTypeName falls back to the
// number, and the furniture catalogue, which walks this table, does not look for its prefab. The
// row order becomes the order of the catalogue's pieces.
template <>
struct hh::EnumNames<ItemTypeEnum> {
    static constexpr std::pair<const char*, ItemTypeEnum> values[] = {
        {"WC", ItemTypeEnum::WC},
        {"Bath", ItemTypeEnum::Bath},
        {"Wall", ItemTypeEnum::Wall},
        {"Wall_Door", ItemTypeEnum::Wall_Door},
        {"Wall_Window", ItemTypeEnum::Wall_Window},
        {"Sink", ItemTypeEnum::Sink},
        {"Oven", ItemTypeEnum::Oven},
        {"Furniture", ItemTypeEnum::Furniture},
        {"Bar_Desk", ItemTypeEnum::Bar_Desk},
        {"Bar_Chair", ItemTypeEnum::Bar_Chair},
        {"RoomFurniture", ItemTypeEnum::RoomFurniture},
        {"Wood_Furniture", ItemTypeEnum::Wood_Furniture},
        {"Wood_Chair", ItemTypeEnum::Wood_Chair},
        {"Wood_Desk", ItemTypeEnum::Wood_Desk},
        {"Flower_1", ItemTypeEnum::Flower_1},
        {"Flower_2", ItemTypeEnum::Flower_2},
        {"Flower_3", ItemTypeEnum::Flower_3},
        {"Flower_4", ItemTypeEnum::Flower_4},
        {"BedShell", ItemTypeEnum::BedShell},
        {"BedTable", ItemTypeEnum::BedTable},
        {"Bed", ItemTypeEnum::Bed},
        {"Office_Desk", ItemTypeEnum::Office_Desk},
        {"Office_Chair", ItemTypeEnum::Office_Chair},
        {"Library", ItemTypeEnum::Library},
        {"TV", ItemTypeEnum::TV},
        {"TVDesk", ItemTypeEnum::TVDesk},
        {"TVTable", ItemTypeEnum::TVTable},
        {"Sofa", ItemTypeEnum::Sofa},
        {"FirePlace", ItemTypeEnum::FirePlace},
    };
};

// The value's name; a value outside the list is named by its number, so it matches only itself.
std::string ItemTypeName(ItemTypeEnum type);
