/*
 * Keeps a running byte count per kind of GL object, and the split at the highest total.
 */
#include "platform/render/GpuMemory.h"

#include <numeric>

#include <fmt/format.h>

namespace hh {

void GpuMemory::Add(Kind kind, int64_t bytes) {
    current[Index(kind)] += bytes;
    // Totals are compared, so a kind's own peak at a lower total is not recorded.
    if (Sum(current) > Sum(largest)) largest = current;
}

int64_t GpuMemory::Sum(const Split& split) {
    // The 64-bit start value makes the whole sum 64-bit; a plain 0 would add in int.
    return std::accumulate(split.begin(), split.end(), int64_t{0});
}

void GpuMemory::ResetLargest() {
    largest = current;
}

std::string GpuMemory::Describe(const Split& split) {
    auto mb = [](int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    auto part = [&](Kind kind) { return mb(split[Index(kind)]); };
    return fmt::format(
        "{:.1f} MB: frame targets {:.1f}, shadow map {:.1f}, vertex and index buffers {:.1f}, "
        "textures {:.1f}",
        mb(Sum(split)), part(Kind::FrameTargets), part(Kind::ShadowMap), part(Kind::Buffers),
        part(Kind::Textures));
}

}  // namespace hh
