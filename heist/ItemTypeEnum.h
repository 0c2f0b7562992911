#pragma once

#include <array>
#include <string>
#include <string_view>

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

inline constexpr std::array<std::string_view, 29> itemTypeNames = {
    "WC",         "Bath",      "Wall",     "Wall_Door",   "Wall_Window",   "Sink",
    "Oven",       "Furniture", "Bar_Desk", "Bar_Chair",   "RoomFurniture", "Wood_Furniture",
    "Wood_Chair", "Wood_Desk", "Flower_1", "Flower_2",    "Flower_3",      "Flower_4",
    "BedShell",   "BedTable",  "Bed",      "Office_Desk", "Office_Chair",  "Library",
    "TV",         "TVDesk",    "TVTable",  "Sofa",        "FirePlace",
};

// The value's name; a value outside the list is named by its number, so it matches only itself.
std::string ItemTypeName(ItemTypeEnum type);
