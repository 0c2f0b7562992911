#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavGrid.h"

namespace hh {

class NavMeshAgent;
class NavMeshObstacle;

// The engine's navigation: the one baked grid that every agent and obstacle uses. Each frame, after
// Update and the routines, obstacles follow their transforms and then agents move.
class NavSystem : public EngineSystem {
public:
    // The running engine's navigation, or null when there is no engine or it has none.
    static NavSystem* Current();

    // Replaces the grid; live obstacles are carved into the new one and agents re-plan.
    void Bake(const std::vector<Bounds>& floors, const std::vector<Bounds>& obstacles,
              const NavGridSettings& settings);
    NavGrid& Grid() { return grid; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    void AfterUpdate() override;
    // A level's grid goes with its scene; the persistent scene leaves it alone.
    void SceneUnloading(Scene& scene) override;

private:
    NavGrid grid;
    std::vector<Ref<NavMeshAgent>> agents;
    std::vector<Ref<NavMeshObstacle>> obstacles;
};

}  // namespace hh
