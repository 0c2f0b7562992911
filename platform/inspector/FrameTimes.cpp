/*
 * Keeps recent frame times in a vector that grows to its capacity and then turns into a ring,
 * where the slot written next also holds the oldest frame.
 */
#include "platform/inspector/FrameTimes.h"

#include <algorithm>
#include <numeric>

namespace hh {

void FrameTimes::Sample(const FrameProfile::Seconds& frame) {
    if (frames.size() < capacity) {
        frames.push_back(frame);
        return;
    }
    frames[next] = frame;
    next = (next + 1) % capacity;
}

const FrameProfile::Seconds& FrameTimes::At(size_t index) const {
    // While the vector still grows `next` is 0, so this is plain indexing; it needs at least one
    // kept frame.
    return frames[(next + index) % frames.size()];
}

double FrameTimes::Mean(FramePhase phase) const {
    if (frames.empty()) return 0;
    double sum = 0;
    for (const auto& frame : frames) sum += frame[static_cast<int>(phase)];
    return sum / static_cast<double>(frames.size());
}

double FrameTimes::Percentile(double fraction) const {
    if (frames.empty()) return 0;
    std::vector<double> totals;
    for (const auto& frame : frames) totals.push_back(std::accumulate(frame.begin(), frame.end(), 0.0));
    // With 120 frames and a fraction of 0.95, 0.95 * 119 = 113.05 truncates to index 113.
    auto at = totals.begin() +
              static_cast<std::ptrdiff_t>(std::clamp(fraction, 0.0, 1.0) * double(totals.size() - 1));
    std::nth_element(totals.begin(), at, totals.end());
    return *at;
}

}  // namespace hh
