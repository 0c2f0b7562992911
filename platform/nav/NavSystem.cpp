#include "platform/nav/NavSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace hh {

NavSystem* NavSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<NavSystem>() : nullptr;
}

void NavSystem::Bake(const std::vector<Bounds>& floors, const std::vector<Bounds>& statics,
                     const NavGridSettings& settings) {
    // Agents see the new grid version and re-plan on their next step.
    grid.Bake(floors, statics, settings);
}

void NavSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.emplace_back(agent);
}

void NavSystem::RemoveAgent(NavMeshAgent& agent) {
    std::erase_if(agents, [&](const Ref<NavMeshAgent>& entry) { return !entry || entry == &agent; });
}

void NavSystem::AddObstacle(NavMeshObstacle& obstacle) {
    if (std::find(obstacles.begin(), obstacles.end(), &obstacle) == obstacles.end()) {
        obstacles.emplace_back(obstacle);
    }
    obstacle.Sync(grid);
}

void NavSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    obstacle.Release(grid);
    std::erase_if(obstacles, [&](const Ref<NavMeshObstacle>& entry) { return !entry || entry == &obstacle; });
}

void NavSystem::AfterUpdate() {
    // Obstacles first, so agents plan on this frame's grid.
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (NavMeshObstacle* obstacle = obstacles[i].Get()) obstacle->Sync(grid);
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        if (NavMeshAgent* agent = agents[i].Get()) agent->Step(grid, Time::deltaTime);
    }
}

void NavSystem::SceneUnloading(Scene& scene) {
    if (&scene == &Engine::Get().PersistentScene()) return;
    grid.Clear();
}

}  // namespace hh
