#pragma once

#include "platform/core/Component.h"

// Marks where an item is carried back to.
class ItemReleasePoint : public hh::Behaviour {};
