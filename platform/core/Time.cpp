/*
 * Puts the shared clock back to its starting values, which static fields would otherwise carry
 * between runs.
 */
#include "platform/core/Time.h"

namespace hh {

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = 0;
    unscaledTime = 0;
    fixedTime = 0;
    realtimeSinceStartup = 0;
    maximumDeltaTime = 0.3333333f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace hh
