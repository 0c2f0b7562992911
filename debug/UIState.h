#pragma once

#include "platform/core/Component.h"

// A marker designers put on UI objects; it has no fields and does nothing.
class UIState : public hh::Behaviour {};
