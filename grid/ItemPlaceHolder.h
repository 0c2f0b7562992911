#pragma once

#include "framework/Singleton.h"

// Marks the character's hands: the object grid items are parented and jointed to while held.
class ItemPlaceHolder : public TarvuUtility::Singleton<ItemPlaceHolder> {};
