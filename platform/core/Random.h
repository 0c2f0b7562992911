#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace hh {

// A 128-bit identifier.
struct Guid {
    std::array<uint64_t, 2> words{};

    std::string ToString() const;  // 32 lowercase hex digits in 8-4-4-4-12 groups
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

// The game's random numbers, from one seedable generator.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static Guid NewGuid();
};

}  // namespace hh
