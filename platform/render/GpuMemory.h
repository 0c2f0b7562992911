#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hh {

// The bytes of the GL objects our code creates, as its calls size them: what the driver must
// hold for them, which a software rasteriser holds in the process's own memory.
class GpuMemory {
public:
    enum class Kind { FrameTargets, ShadowMap, Buffers, Textures };
    static constexpr int kinds = 4;
    using Split = std::array<int64_t, kinds>;

    // Counts `bytes` more (or fewer, when negative) of `kind`.
    static void Add(Kind kind, int64_t bytes);
    static int64_t Current(Kind kind) { return current[Index(kind)]; }
    // The split at the largest total since the start (or the last ResetLargest).
    static const Split& Largest() { return largest; }
    static void ResetLargest();
    static int64_t Sum(const Split& split);
    // "30.5 MB: frame targets 18.0, shadow map 8.0, vertex and index buffers 2.5, textures 2.0" (MB
    // of 2^20 bytes).
    static std::string Describe(const Split& split);

private:
    static int Index(Kind kind) { return static_cast<int>(kind); }
    static inline Split current{};
    static inline Split largest{};
};

}  // namespace hh
