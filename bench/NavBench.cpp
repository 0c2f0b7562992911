// Path queries on the house stress scene's layout: a 40 x 40 floor, outer walls and six interior walls
// with doorways between them (every box from ../shared/bench/house-layout.txt), optionally with its
// 200 crates carved in as obstacles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/nav/NavGrid.h"

namespace {

using hh::Bounds;
using hh::NavGrid;
using hh::NavGridSettings;
using hh::NavPath;
using hh::NavPathStatus;
using hh::Vector3;

Bounds Box(Vector3 centre, Vector3 size) {
    return {centre, size * 0.5f};
}

const Bounds kFloor = Box({0, -0.5f, 0}, {40, 1, 40});

const std::vector<Bounds> kWalls = {
    Box({0, 1.5f, -19.85f}, {40, 3, 0.3f}), Box({0, 1.5f, 19.85f}, {40, 3, 0.3f}),
    Box({-19.85f, 1.5f, 0}, {0.3f, 3, 40}), Box({19.85f, 1.5f, 0}, {0.3f, 3, 40}),
    Box({-12, 1.5f, -8}, {8, 3, 0.3f}),     Box({0, 1.5f, -8}, {8, 3, 0.3f}),
    Box({12, 1.5f, -8}, {8, 3, 0.3f}),      Box({-8, 1.5f, -12}, {0.3f, 3, 8}),
    Box({8, 1.5f, -12}, {0.3f, 3, 8}),      Box({0, 1.5f, 8}, {0.3f, 3, 8}),
};

// The scene's crates: odd grid points at least 2 from every enemy spawn, spread evenly over N boxes.
std::vector<Bounds> Crates(int count) {
    const float spawns[20][2] = {{0, 0},    {-14, -14}, {14, -14}, {-12, 12}, {12, 12}, {0, -14},  {-12, 0},
                                 {12, 0},   {-4, 16},   {4, 16},   {-16, -4}, {16, -4}, {-4, -12}, {4, -12},
                                 {-16, 16}, {16, 16},   {-6, 6},   {6, 6},    {-16, 8}, {16, 8}};
    std::vector<Vector3> candidates;
    for (float z = -19; z <= 19; z += 2) {
        for (float x = -19; x <= 19; x += 2) {
            bool clear = true;
            for (const auto& s : spawns) clear = clear && std::hypot(x - s[0], z - s[1]) >= 2.0f;
            if (clear) candidates.emplace_back(x, 0.5f, z);
        }
    }
    std::vector<Bounds> crates;
    for (int i = 0; i < count; ++i) {
        size_t pick = static_cast<size_t>((i + 0.5) * static_cast<double>(candidates.size()) / count);
        crates.push_back(Box(candidates[pick], {1, 1, 1}));
    }
    return crates;
}

NavGrid BakeHouse(int crates) {
    NavGrid grid;
    NavGridSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    grid.Bake({kFloor}, kWalls, settings);
    for (const Bounds& crate : Crates(crates)) grid.AddObstacle(crate);
    return grid;
}

// Seeded pairs of reachable points, as the agents of the stress scene ask for them.
std::vector<std::pair<Vector3, Vector3>> RandomPairs(NavGrid& grid, int count) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-19.5f, 19.5f);
    auto randomPoint = [&] {
        while (true) {
            Vector3 p{coord(rng), 0, coord(rng)};
            if (grid.IsWalkable(p)) return p;
        }
    };
    std::vector<std::pair<Vector3, Vector3>> pairs;
    while (static_cast<int>(pairs.size()) < count) {
        Vector3 a = randomPoint(), b = randomPoint();
        if (grid.FindPath(a, b).status == NavPathStatus::Complete) pairs.emplace_back(a, b);
    }
    return pairs;
}

void BM_NavBakeHouse(benchmark::State& state) {
    for (auto _ : state) {
        NavGrid grid = BakeHouse(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(grid.WalkableCellCount());
    }
}
BENCHMARK(BM_NavBakeHouse)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Corner room to the opposite corner room, through two doorways.
void BM_NavPathAcrossHouse(benchmark::State& state) {
    NavGrid grid = BakeHouse(static_cast<int>(state.range(0)));
    NavPath path;
    for (auto _ : state) {
        grid.FindPath({-14, 0, -14}, {14, 0, 14}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length"] = path.Length();
    state.counters["complete"] = path.status == NavPathStatus::Complete;
}
BENCHMARK(BM_NavPathAcrossHouse)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_NavPathRandom(benchmark::State& state) {
    NavGrid grid = BakeHouse(static_cast<int>(state.range(0)));
    auto pairs = RandomPairs(grid, 256);
    NavPath path;
    size_t k = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[k++ % pairs.size()];
        grid.FindPath(a, b, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_NavPathRandom)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// A goal in a room sealed off by crates: the partial path must find the nearest reachable cell.
void BM_NavPathUnreachable(benchmark::State& state) {
    NavGrid grid = BakeHouse(0);
    grid.AddObstacle(Box({-18, 0.5f, -8}, {4, 1, 1}));
    grid.AddObstacle(Box({-8, 0.5f, -18}, {1, 1, 4}));
    NavPath path;
    for (auto _ : state) {
        grid.FindPath({14, 0, 14}, {-14, 0, -14}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["partial"] = path.status == NavPathStatus::Partial;
}
BENCHMARK(BM_NavPathUnreachable)->Unit(benchmark::kMicrosecond);

// A crate sliding a cell at a time across a room: carve, free and the version check agents rely on.
void BM_NavMoveObstacle(benchmark::State& state) {
    NavGrid grid = BakeHouse(200);
    int id = grid.AddObstacle(Box({-4, 0.5f, 0}, {1, 1, 1}));
    float x = -4;
    for (auto _ : state) {
        x = x > 4 ? -4 : x + 0.2f;
        grid.MoveObstacle(id, Box({x, 0.5f, 0}, {1, 1, 1}));
        benchmark::DoNotOptimize(grid.Version());
    }
}
BENCHMARK(BM_NavMoveObstacle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
