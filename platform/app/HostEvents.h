#pragma once

#include "platform/core/Event.h"

union SDL_Event;

namespace hh {

// The SDL events the host polls at the start of each frame, before the engine's frame runs; the
// input service listens here. The host itself acts only on quitting.
struct HostEvents {
    static Event<const SDL_Event&>& Received();
};

}  // namespace hh
