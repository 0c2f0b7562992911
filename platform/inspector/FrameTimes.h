#pragma once

#include <vector>

#include "platform/core/FrameProfile.h"

namespace hh {

// The last frames' times by phase, oldest first, for the overlay's graph.
class FrameTimes {
public:
    static constexpr size_t capacity = 120;

    // Takes the last complete frame's figures.
    void Sample(const FrameProfile::Seconds& frame);
    size_t Count() const { return frames.size(); }
    // The `index`th kept frame, 0 the oldest.
    const FrameProfile::Seconds& At(size_t index) const;
    // Mean seconds of one phase over the kept frames.
    double Mean(FramePhase phase) const;
    // The whole-frame time that this fraction (0 to 1) of the kept frames stays within.
    double Percentile(double fraction) const;

private:
    std::vector<FrameProfile::Seconds> frames;
    size_t next = 0;
};

}  // namespace hh
