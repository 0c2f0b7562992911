#pragma once

// The house stress scene, shared by the benchmarks that build it: its layout (every box and spawn of
// ../shared/bench/house-layout.txt: a 40 x 40 floor, the outer walls and six interior walls with
// doorways between them, the 20 enemy spawns and the crates placed between them) and its agents'
// workload (settings, seeded targets, staggered path requests, per-step timing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"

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

// One engine step of the scene, the warm-up steps before measuring, and each agent's period between
// path requests, in steps.
constexpr float kStep = 0.02f;
constexpr int kWarmUp = 250;
constexpr int kPeriod = 250;

// The enemies' navigation agent.
inline NavGridSettings AgentSettings() {
    NavGridSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    return settings;
}

// Seeded random points of the free floor reachable from `from`, drawn ahead of time so that the
// measured steps hold only the engine's work.
inline std::vector<Vector3> AgentTargets(NavGrid& grid, Vector3 from) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-20, 20);
    std::vector<Vector3> targets;
    while (targets.size() < 4096) {
        Vector3 p{coord(rng), 0, coord(rng)};
        if (grid.IsWalkable(p) && grid.FindPath(from, p).status == NavPathStatus::Complete)
            targets.push_back(p);
    }
    return targets;
}

// Agent `agent` of `agentCount` asks for a path at steps floor(agent * kPeriod / agentCount) + kPeriod k.
inline bool RequestsPathAt(int agent, int agentCount, int step) {
    int first = agent * kPeriod / agentCount;
    return step >= first && (step - first) % kPeriod == 0;
}

// Times one `runStep` per iteration and reports the steps' median_us and mean_us.
template <class Step>
void MeasureSteps(benchmark::State& state, Step&& runStep) {
    std::vector<double> micros;
    micros.reserve(4096);
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        runStep();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
}

}  // namespace hh::house
