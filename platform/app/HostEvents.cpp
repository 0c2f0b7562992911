/*
 * Keeps one process-wide event, built on first use, for listeners.
 */
#include "platform/app/HostEvents.h"

#include <SDL.h>

namespace hh {

Event<const SDL_Event&>& HostEvents::Received() {
    static Event<const SDL_Event&> received;
    return received;
}

}  // namespace hh
