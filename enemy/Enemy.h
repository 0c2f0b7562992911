#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class EnemyData;

// The homeowner: walks between the points of his home on the navigation mesh, pausing at each.
class Enemy : public hh::Behaviour {
public:
    static constexpr float arrivalDistance = 0.26f;
    static constexpr float positionCheckInterval = 5;

    hh::Ref<EnemyData> data;

    static void Describe(hh::TypeBuilder<Enemy>& type);

    // Fetches the record and starts the patrol.
    void Start() override;
    // Reads the agent's speed into the record and the walk animation.
    void FixedUpdate() override;

    // Walks to `pos` after `delay` seconds at a random patrol speed.
    hh::Routine WalkTo(hh::Vector3 pos, float delay);
    // Every 5 seconds sends an enemy who stands at his destination to a new home point.
    hh::Routine PositionCheck();
    // Gives the agent a destination at the enemy's own height.
    void SetDestination(const hh::Vector3& pos);

private:
    void WalkToRandomPoint();
};
