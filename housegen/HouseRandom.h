#pragma once

#include <cstdint>
#include <vector>

// The generator's own seeded numbers: a SplitMix64 stream with integer ranges only, so a seed
// gives the same house on every standard library and machine.
class HouseRandom {
public:
    explicit HouseRandom(uint64_t seed) : state(seed) {}

    uint64_t Next();
    // Integer in [min, max]; min when max <= min.
    int Range(int min, int max);
    // True `percent` times in a hundred.
    bool Chance(int percent);

    // The list in a random order.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) std::swap(list[i], list[Range(0, i)]);
    }

private:
    uint64_t state;
};
