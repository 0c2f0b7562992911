#pragma once

#include "heist/Item.h"

// A wall piece: an item with no behaviour of its own.
class Wall : public Item {
public:
    static void Describe(hh::TypeBuilder<Wall>& type) { type.Base<Item>(); }
};
