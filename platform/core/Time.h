#pragma once

#include <cstdint>

namespace hh {

// The clock of the running engine; the engine writes it at each phase of the frame.
struct Time {
    static inline float deltaTime = 0;           // game time of this frame (fixed delta inside a fixed step)
    static inline float unscaledDeltaTime = 0;   // real time of this frame
    static inline float fixedDeltaTime = 0.02f;  // game time of one fixed step
    static inline float timeScale = 1;
    static inline double time = 0;          // game time since start
    static inline double unscaledTime = 0;  // real time since start, as driven by the host
    static inline double fixedTime = 0;     // game time of the last fixed step
    static inline double realtimeSinceStartup = 0;
    static inline float maximumDeltaTime = 0.3333333f;  // catch-up cap of one frame
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace hh
