// The house stress scene (../shared/bench/house-workload.md, positions in house-layout.txt): 11
// static boxes, N dynamic crates on the floor, E kinematic capsule enemies each casting a fan of 10
// rays every physics step, and one navigation agent per enemy asking for a path every 5 s. One
// measured iteration is one whole 0.02 s engine step (game code, queries, the physics step, agents);
// median_us and mean_us are per step. The scene's five interleaved runs:
//   build/PhysicsBench --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/HouseScene.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RayBroadphase.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace hh;

using house::CrateCentres;
using house::kSpawns;
using house::kStatics;
using house::kStep;
using house::kWarmUp;
using house::StaticBox;

enum Kind { Crate, Static, Enemy };

// The enemy's game code: turn 0.6 degrees, then cast the fan of rays from its own position, as one
// fan query or ray by ray.
class FanCaster : public Behaviour {
public:
    float yaw = 0;
    float height = 1.0f;
    bool cast = true;
    bool fan = true;
    long hits[3] = {0, 0, 0};
    long rays = 0;
    // Kept from step to step, as the game's sight keeps its hits.
    RaycastHit found[10];
    double raySeconds = 0;

    void FixedUpdate() override {
        yaw += 0.6f;
        transform().SetRotation(math::Euler(0, yaw, 0));
        if (!cast) return;
        Vector3 p = transform().Position();
        Vector3 origin{p.x, height, p.z};
        auto begin = std::chrono::steady_clock::now();
        Vector3 directions[10];
        for (int k = 0; k < 10; ++k) {
            float t = (yaw - 22.5f + 4.5f * static_cast<float>(k)) * math::Deg2Rad;
            directions[k] = {-std::sin(t), 0, -std::cos(t)};
        }
        if (fan) {
            Physics::RaycastFan(origin, directions, found, 10);
        } else {
            for (int k = 0; k < 10; ++k) {
                if (!Physics::Raycast(origin, directions[k], found[k], 10)) found[k] = {};
            }
        }
        raySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        rays += 10;
        for (const RaycastHit& hit : found) {
            if (!hit.collider) continue;
            Rigidbody* body = hit.rigidbody.Get();
            ++hits[!body ? Static : body->isKinematic ? Enemy : Crate];
        }
    }
};

// Runs the scene with (N crates, E enemies, rays on, agents on, ray height in cm, rays as one fan
// query or one by one).
void BM_HouseStep(benchmark::State& state) {
    const int crateCount = static_cast<int>(state.range(0));
    const int enemyCount = static_cast<int>(state.range(1));
    const bool rays = state.range(2) != 0;
    const bool agentsOn = state.range(3) != 0;
    const float rayHeight = static_cast<float>(state.range(4)) / 100;
    const bool fan = state.range(5) != 0;
    Debug::SetConsoleEnabled(false);
    Time::Reset();
    Physics::ResetSettings();
    Engine engine;
    AddEngineSystems(engine);
    Time::fixedDeltaTime = kStep;
    // Bullet damping 0.1 per second expressed as the drag the engine converts.
    const float drag = (std::pow(0.9f, -kStep) - 1) / kStep;

    // The floor on the default layer, the walls on a layer of their own: navigation walks floors only.
    for (const StaticBox& s : kStatics) {
        GameObject* object = GameObject::Create("static");
        object->layer = &s == kStatics ? 0 : 8;
        object->transform().SetPosition(s.centre);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = s.size;
        box->friction = 1;
    }
    for (const Vector3& centre : CrateCentres(crateCount)) {
        GameObject* object = GameObject::Create("crate");
        object->transform().SetPosition(centre);
        object->AddComponent<BoxCollider>()->friction = 1;
        auto* body = object->AddComponent<Rigidbody>();
        body->drag = body->angularDrag = drag;
    }
    std::vector<FanCaster*> enemies;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < enemyCount; ++i) {
        GameObject* object = GameObject::Create("enemy");
        object->transform().SetPosition({kSpawns[i][0], 0.9f, kSpawns[i][1]});
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->friction = 1;
        object->AddComponent<Rigidbody>()->isKinematic = true;
        auto* caster = object->AddComponent<FanCaster>();
        caster->yaw = static_cast<float>(i) * 137.50776f;
        caster->cast = rays;
        caster->height = rayHeight;
        caster->fan = fan;
        enemies.push_back(caster);
        if (!agentsOn) continue;
        GameObject* walker = GameObject::Create("agent");
        walker->transform().SetPosition({kSpawns[i][0], 0, kSpawns[i][1]});
        auto* agent = walker->AddComponent<NavMeshAgent>();
        agent->speed = 3.5f;
        agents.push_back(agent);
    }

    // Agent targets: seeded random reachable points of the free floor, drawn ahead of time.
    std::vector<Vector3> targets;
    if (agentsOn) {
        NavSystem& nav = *engine.GetSystem<NavSystem>();
        nav.SetSettings(house::AgentSettings());
        nav.SetWalkableLayers(1u << 0);
        targets = house::AgentTargets(nav.Grid(), {0, 0, 0});
    }

    size_t nextTarget = 0;
    int step = 0;
    auto runStep = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            if (house::RequestsPathAt(static_cast<int>(i), enemyCount, step))
                agents[i]->SetDestination(targets[nextTarget++ % targets.size()]);
        }
        engine.Tick(kStep);
        ++step;
    };
    while (step < kWarmUp) runStep();
    for (FanCaster* enemy : enemies)
        std::fill(std::begin(enemy->hits), std::end(enemy->hits), 0), enemy->rays = 0, enemy->raySeconds = 0;

    PhysicsSystem& physics = *PhysicsSystem::Current();
    const double bulletBefore = physics.BulletStepSeconds();
    house::MeasureSteps(state, runStep);
    state.counters["bullet_us"] =
        (physics.BulletStepSeconds() - bulletBefore) * 1e6 / static_cast<double>(state.iterations());
    long hits[3] = {0, 0, 0}, cast = 0;
    double raySeconds = 0;
    for (FanCaster* enemy : enemies) {
        for (int k = 0; k < 3; ++k) hits[k] += enemy->hits[k];
        cast += enemy->rays;
        raySeconds += enemy->raySeconds;
    }
    if (cast > 0) {
        state.counters["ray_us"] = raySeconds * 1e6 / static_cast<double>(cast);
        state.counters["box_hit_pct"] = 100.0 * static_cast<double>(hits[Crate]) / static_cast<double>(cast);
        state.counters["static_hit_pct"] =
            100.0 * static_cast<double>(hits[Static]) / static_cast<double>(cast);
        state.counters["enemy_hit_pct"] =
            100.0 * static_cast<double>(hits[Enemy]) / static_cast<double>(cast);
    }
    int awake = 0;
    for (GameObject* crate : GameObject::FindGameObjectsWithTag("Untagged")) {
        if (auto* body = crate->GetComponent<Rigidbody>(); body && !body->isKinematic && !body->IsSleeping())
            ++awake;
    }
    state.counters["awake_crates"] = awake;
}
BENCHMARK(BM_HouseStep)
    ->ArgNames({"N", "E", "rays", "agents", "ray_cm", "fan"})
    ->Args({50, 1, 1, 1, 100, 1})
    ->Args({50, 5, 1, 1, 100, 1})
    ->Args({200, 5, 1, 1, 100, 1})
    ->Args({200, 20, 1, 1, 100, 1})
    ->Args({200, 5, 0, 1, 100, 1})
    ->Args({200, 5, 1, 0, 100, 1})
    ->Args({200, 5, 0, 0, 100, 1})
    ->Args({50, 1, 1, 1, 50, 1})
    ->Args({50, 5, 1, 1, 50, 1})
    ->Args({200, 5, 1, 1, 50, 1})
    ->Args({200, 20, 1, 1, 50, 1})
    ->Args({200, 5, 1, 0, 50, 1})
    // The same rays cast one by one.
    ->Args({200, 5, 1, 1, 50, 0})
    ->Args({200, 5, 1, 0, 50, 0})
    // The growth in crates, rays alone beside the physics: the cost of a ray stays flat.
    ->Args({0, 5, 1, 0, 50, 1})
    ->Args({320, 5, 1, 0, 50, 1})
    ->Args({0, 5, 0, 0, 50, 1})
    ->Args({320, 5, 0, 0, 50, 1})
    ->Iterations(3000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// The depth of the still tree's flat copy below `child`, and of the leaf of `object` in it (0 when
// it is not there).
int Depth(const RayBroadphase::StillTree& tree, int32_t child) {
    if (child == RayBroadphase::none) return 0;
    if (child < 0) return 1;
    const RayBroadphase::Node& node = tree.nodes[static_cast<size_t>(child)];
    return 1 + std::max(Depth(tree, node.child[0]), Depth(tree, node.child[1]));
}
int LeafDepth(const RayBroadphase::StillTree& tree, int32_t child, const btCollisionObject* object) {
    if (child == RayBroadphase::none) return 0;
    if (child < 0) return tree.objects[static_cast<size_t>(-1 - child)] == object ? 1 : 0;
    const RayBroadphase::Node& node = tree.nodes[static_cast<size_t>(child)];
    const int below =
        std::max(LeafDepth(tree, node.child[0], object), LeafDepth(tree, node.child[1], object));
    return below > 0 ? below + 1 : 0;
}

// One ray along +x at y = 0.5 through a row of (range 0) + 1 still boxes spaced 1.5 apart along x,
// starting 0.25 before the face of the box (range 1) boxes from the row's far end: so many boxes
// lie behind its first hit, the rest before its start. The world and its tree stay the same
// whatever the boxes behind; the counters give the tree's depth and the first hit's leaf's.
void BM_OneRay(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int first = count - static_cast<int>(state.range(1));
    Debug::SetConsoleEnabled(false);
    Time::Reset();
    Physics::ResetSettings();
    Engine engine;
    AddEngineSystems(engine);
    Time::fixedDeltaTime = kStep;
    for (int i = 0; i <= count; ++i) {
        GameObject* object = GameObject::Create("box");
        object->transform().SetPosition({2.5f + 1.5f * static_cast<float>(i), 0.5f, 0});
        object->AddComponent<BoxCollider>();
    }
    // Still boxes settle into Bullet's tree of still proxies.
    for (int i = 0; i < 3; ++i) engine.Tick(kStep);
    const Vector3 origin{1.75f + 1.5f * static_cast<float>(first), 0.5f, 0};
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(origin, {1, 0, 0}, hit, 1e4f));
    }
    PhysicsSystem& physics = *PhysicsSystem::Current();
    const RayBroadphase::StillTree& still =
        static_cast<RayBroadphase&>(*physics.World().getBroadphase()).Still();
    state.counters["distance"] = hit.distance;
    state.counters["tree_depth"] = Depth(still, still.root);
    state.counters["hit_depth"] =
        hit.collider ? LeafDepth(still, still.root, physics.CollisionObjectOf(*hit.collider)) : 0;
}
// The budget: in one world of 1001 boxes, only how many lie behind the first hit along the ray
// changes; the ray stops at its first hit, so its cost stays flat.
BENCHMARK(BM_OneRay)
    ->Name("BM_RayBehindFirstHit")
    ->ArgNames({"boxes", "behind"})
    ->Args({1000, 0})
    ->Args({1000, 10})
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Repetitions(5)
    ->Unit(benchmark::kNanosecond);
// Growth in the world's size, every box behind the first hit: the walk down to the first hit grows
// with the tree's depth, the log of the boxes.
BENCHMARK(BM_OneRay)
    ->Name("BM_RayByWorldSize")
    ->ArgNames({"boxes", "behind"})
    ->Args({0, 0})
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({1000, 1000})
    ->Repetitions(5)
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
