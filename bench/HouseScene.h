#pragma once

// The house stress scene's layout, shared by the benchmarks that build it (every box and spawn of
// ../shared/bench/house-layout.txt): a 40 x 40 floor, the outer walls and six interior walls with
// doorways between them, the 20 enemy spawns and the crates placed between them.

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace hh::house {

struct StaticBox {
    Vector3 centre, size;

    Bounds ToBounds() const { return {centre, size * 0.5f}; }
};

// The floor first, then the walls.
inline const StaticBox kStatics[] = {
    {{0, -0.5f, 0}, {40, 1, 40}},       {{0, 1.5f, -19.85f}, {40, 3, 0.3f}},
    {{0, 1.5f, 19.85f}, {40, 3, 0.3f}}, {{-19.85f, 1.5f, 0}, {0.3f, 3, 40}},
    {{19.85f, 1.5f, 0}, {0.3f, 3, 40}}, {{-12, 1.5f, -8}, {8, 3, 0.3f}},
    {{0, 1.5f, -8}, {8, 3, 0.3f}},      {{12, 1.5f, -8}, {8, 3, 0.3f}},
    {{-8, 1.5f, -12}, {0.3f, 3, 8}},    {{8, 1.5f, -12}, {0.3f, 3, 8}},
    {{0, 1.5f, 8}, {0.3f, 3, 8}},
};

// Enemy spawns (x, z); a run with E enemies uses the first E.
inline constexpr float kSpawns[20][2] = {
    {0, 0},    {-14, -14}, {14, -14}, {-12, 12}, {12, 12},  {0, -14}, {-12, 0}, {12, 0}, {-4, 16}, {4, 16},
    {-16, -4}, {16, -4},   {-4, -12}, {4, -12},  {-16, 16}, {16, 16}, {-6, 6},  {6, 6},  {-16, 8}, {16, 8}};

// The crates' centres: odd grid points at least 2 from every enemy spawn, spread evenly over N boxes.
inline std::vector<Vector3> CrateCentres(int count) {
    std::vector<Vector3> candidates;
    for (float z = -19; z <= 19; z += 2) {
        for (float x = -19; x <= 19; x += 2) {
            bool clear = true;
            for (const auto& s : kSpawns) clear = clear && std::hypot(x - s[0], z - s[1]) >= 2.0f;
            if (clear) candidates.emplace_back(x, 0.5f, z);
        }
    }
    std::vector<Vector3> crates;
    for (int i = 0; i < count; ++i) {
        crates.push_back(
            candidates[static_cast<size_t>((i + 0.5) * static_cast<double>(candidates.size()) / count)]);
    }
    return crates;
}

}  // namespace hh::house
