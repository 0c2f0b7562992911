#pragma once

#include "platform/core/Component.h"

// The effects service's manager: referenced by FxService, with nothing to do of its own.
class VfxManager : public hh::Behaviour {};
