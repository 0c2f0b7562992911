#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class EnemyData;
class Item;

// The homeowner: walks between the points of his home on the navigation mesh, pausing at each.
class Enemy : public hh::Behaviour {
public:
    static constexpr float arrivalDistance = 0.26f;
    static constexpr float positionCheckInterval = 5;
    static constexpr float releaseDistance = 0.25f;
    static constexpr float chaseInterval = 0.1f;
    static constexpr float carrySpeed = 8;
    static constexpr float giveUpSpeed = 6;
    static constexpr float giveUpPause = 0.5f;

    hh::Ref<EnemyData> data;

    static void Describe(hh::TypeBuilder<Enemy>& type);

    // Fetches the record and starts the patrol.
    void Start() override;
    // Reads the agent's speed into the record and the walk animation; puts the carried item back
    // on arrival at its release position.
    void FixedUpdate() override;

    // Walks to `pos` after `delay` seconds at a random patrol speed, unless by then he chases or
    // carries an item back.
    hh::Routine WalkTo(hh::Vector3 pos, float delay);
    // Every 5 seconds sends an enemy who stands at his destination to a new home point.
    hh::Routine PositionCheck();
    // Gives the agent a destination at the enemy's own height.
    void SetDestination(const hh::Vector3& pos);
    // Chases `item` at `speed` until the carrier holds it, then carries it back; gives up when it
    // is delivered first. A chase already running ends a new one at once.
    hh::Routine AttackToItem(hh::Ref<Item> item, float speed);

private:
    // Within 0.25 of `releasePosition`, or at the end of his way toward it when it cannot be reached.
    bool AtReleasePoint(const hh::Vector3& releasePosition) const;
    void WalkToRandomPoint();
    hh::Routine GiveUp();
};
