// Navigation on the house stress scene's layout: a 40 x 40 floor, outer walls and six interior walls
// with doorways between them (every box from ../shared/bench/house-layout.txt), optionally with its
// crates carved in as obstacles. Grid bakes and path queries, and the scene's agents section: one
// agent per enemy walking at 3.5 units per second, each asking for a path to a random reachable
// point every 5 s, staggered, stepped through the engine frame. The scene's five interleaved runs:
//   build/NavBench --benchmark_filter=Agents --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <vector>

#include "bench/HouseScene.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"

namespace {

using hh::Bounds;
using hh::NavGrid;
using hh::NavPath;
using hh::NavPathStatus;
using hh::Vector3;

Bounds Box(Vector3 centre, Vector3 size) {
    return {centre, size * 0.5f};
}

using hh::NavBakeBox;
using hh::NavMeshAgent;
using hh::NavSystem;

const Bounds kFloor = hh::house::kStatics[0].ToBounds();

const std::vector<Bounds> kWalls = [] {
    std::vector<Bounds> walls;
    for (const auto& wall : std::span(hh::house::kStatics).subspan(1)) walls.push_back(wall.ToBounds());
    return walls;
}();

using hh::house::kSpawns;

std::vector<Bounds> Crates(int count) {
    std::vector<Bounds> crates;
    for (const Vector3& centre : hh::house::CrateCentres(count)) crates.push_back(Box(centre, {1, 1, 1}));
    return crates;
}

NavGrid BakeHouse(int crates) {
    NavGrid grid;
    grid.Bake({kFloor}, kWalls, hh::house::AgentSettings());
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

// The agents section of the house stress scene: E agents at the enemy spawns on the static world,
// the N crates standing as carving obstacles (as the game's items do), one 0.02 s engine frame per
// step. Agent i asks for a path at steps floor(i * 250 / E) + 250 k to a seeded random point of the
// free floor reachable from its spawn. 250 warm-up steps, then one measured step per iteration;
// median_us and mean_us are per step.
void BM_NavAgentsHouse(benchmark::State& state) {
    const int crates = static_cast<int>(state.range(0));
    const int agentCount = static_cast<int>(state.range(1));
    hh::Debug::SetConsoleEnabled(false);
    hh::Time::Reset();
    hh::Engine engine;
    hh::AddEngineSystems(engine);
    NavSystem& nav = *engine.GetSystem<NavSystem>();
    nav.SetSettings(hh::house::AgentSettings());
    // The static world as bake sources: the floor and the walls.
    auto addSource = [](const Bounds& box, bool walkable) {
        auto* source = hh::GameObject::Create("static")->AddComponent<hh::NavMeshSource>();
        source->center = box.center;
        source->size = box.Size();
        source->walkable = walkable;
    };
    addSource(kFloor, true);
    for (const Bounds& wall : kWalls) addSource(wall, false);
    for (const Bounds& crate : Crates(crates)) {
        hh::GameObject* object = hh::GameObject::Create("crate");
        object->transform().SetPosition(crate.center);
        object->AddComponent<hh::NavMeshObstacle>()->size = crate.Size();
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < agentCount; ++i) {
        hh::GameObject* object = hh::GameObject::Create("agent");
        object->transform().SetPosition({kSpawns[i][0], 0, kSpawns[i][1]});
        NavMeshAgent* agent = object->AddComponent<NavMeshAgent>();
        agent->speed = 3.5f;
        agents.push_back(agent);
    }

    std::vector<Vector3> targets = hh::house::AgentTargets(nav.Grid(), agents[0]->transform().Position());
    size_t nextTarget = 0;
    int step = 0;
    auto runStep = [&] {
        for (int i = 0; i < agentCount; ++i) {
            if (hh::house::RequestsPathAt(i, agentCount, step)) {
                agents[i]->SetDestination(targets[nextTarget++ % targets.size()]);
            }
        }
        engine.Tick(hh::house::kStep);
        ++step;
    };
    while (step < hh::house::kWarmUp) runStep();

    hh::house::MeasureSteps(state, runStep);
    state.counters["requests"] = static_cast<double>(nextTarget);
}
BENCHMARK(BM_NavAgentsHouse)
    ->Args({50, 1})
    ->Args({50, 5})
    ->Args({200, 5})
    ->Args({200, 20})
    ->Iterations(3000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
