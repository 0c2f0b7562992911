/*
 * Sums phase times and heap allocations over the frames of a window and logs their means once a
 * second has gathered. Allocations are found as the difference between two readings of a running
 * total, so the last reading is carried from frame to frame.
 */
#include "platform/app/FrameStatsLog.h"

#include <algorithm>
#include <string>

#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"
#include "platform/render/ForwardRenderer.h"

namespace hh {

// Begins at the current total, so allocations made before this object existed are not charged to
// the first frame.
FrameStatsLog::FrameStatsLog() : lastTotal(HeapCount::Total()) {}

void FrameStatsLog::Frame(double seconds, const RenderStats* render) {
    int64_t total = HeapCount::Total();
    int64_t made = total - lastTotal;
    lastTotal = total;
    allocations += made;
    mostAllocations = std::max(mostAllocations, made);
    const FrameProfile::Seconds& last = FrameProfile::LastFrame();
    for (int phase = 0; phase < FrameProfile::phaseCount; ++phase) phases[phase] += last[phase];
    ++frames;
    elapsed += seconds;
    // The excess is dropped, not carried over: two frames of 0.6 s print at 1.2 s and the next
    // window starts at 0.
    if (elapsed < 1) return;
    Print(render);
    phases.fill(0);
    frames = 0;
    elapsed = 0;
    allocations = mostAllocations = 0;
    // The line itself allocates; that is not the next frame's.
    lastTotal = HeapCount::Total();
}

void FrameStatsLog::Print(const RenderStats* render) {
    // Turns summed seconds into mean milliseconds: 0.3 s over 60 frames gives 5 ms. Frame counts
    // before it prints, so frames is at least 1.
    double perFrame = 1000.0 / frames;
    double frameTime = 0;
    std::string split;
    for (int phase = 0; phase < FrameProfile::phaseCount; ++phase) {
        frameTime += phases[phase];
        split += fmt::format("{}{} {:.2f}", phase ? ", " : "",
                             FrameProfile::Name(static_cast<FramePhase>(phase)), phases[phase] * perFrame);
    }
    std::string drawn = render ? fmt::format("{} draw calls ({} shadow), {} triangles", render->drawCalls,
                                             render->shadowDrawCalls, render->triangles)
                               : std::string("nothing drawn");
    Debug::Log(
        "Stats: {} frames, {:.2f} ms a frame ({} ms); {}; {:.1f} allocations a frame (most {}); "
        "heap {} KB in use",
        frames, frameTime * perFrame, split, drawn, static_cast<double>(allocations) / frames,
        mostAllocations, HeapCount::InUseBytes() / 1024);
}

}  // namespace hh
