#pragma once

#include <cstdint>

#include "platform/core/FrameProfile.h"

namespace hh {

struct RenderStats;

// The game's frame statistics, one log line a second of frame time (`--stats`): the mean frame
// split by phase, the draw calls and triangles of the last frame drawn on the GPU, and the heap
// allocations per frame (mean and most).
class FrameStatsLog {
public:
    FrameStatsLog();

    // Adds the frame that just ended, `seconds` long; logs when a second has gathered. `render`
    // is null without a render system.
    void Frame(double seconds, const RenderStats* render);

private:
    void Print(const RenderStats* render);

    FrameProfile::Seconds phases{};
    int frames = 0;
    double elapsed = 0;
    int64_t allocations = 0;
    int64_t mostAllocations = 0;
    int64_t lastTotal = 0;
};

}  // namespace hh
