/*
 * Wait values built once and shared, so a routine need not construct its own for each pause.
 */
#pragma once

#include "platform/core/Routine.h"

// Shared, immutable waits for timed routines.
struct Delays {
    static inline const hh::Wait oneSecond = hh::WaitForSeconds(1.0f);
    static inline const hh::Wait halfSecond = hh::WaitForSeconds(0.5f);
    static inline const hh::Wait fiveSecond = hh::WaitForSeconds(5.0f);
    static inline const hh::Wait zeroPointTwo = hh::WaitForSeconds(0.2f);
    static inline const hh::Wait zeroPointOne = hh::WaitForSeconds(0.1f);
    // Counts real time, so a changed time scale neither stretches nor shortens it.
    static inline const hh::Wait halfSecondReal = hh::WaitForSecondsRealtime(0.5f);
    static inline const hh::Wait physicsStepDelay = hh::WaitForFixedUpdate();
    static inline const hh::Wait oneFrame = hh::WaitForEndOfFrame();
};
