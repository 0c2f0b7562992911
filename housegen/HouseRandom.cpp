/*
 * Steps a 64-bit counter and scrambles it into a draw, which Range folds into an interval.
 */
#include "housegen/HouseRandom.h"

uint64_t HouseRandom::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int HouseRandom::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, so the full int range cannot overflow.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
    return min + static_cast<int>(Next() % span);
}

bool HouseRandom::Chance(int percent) {
    return Range(0, 99) < percent;
}
