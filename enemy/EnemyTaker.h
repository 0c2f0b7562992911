#pragma once

#include "heist/Taker.h"

class EnemyData;

// The enemy's carrier: holds the retrieved item with both arms and puts it back in its place.
class EnemyTaker : public Taker {
public:
    static constexpr float holdMappingWeight = 0;
    static constexpr float freeMappingWeight = 0.8f;
    static constexpr float turnDuration = 0.3f;
    static constexpr float placeDuration = 0.1f;
    static constexpr float obstacleCheckInterval = 0.1f;

    hh::Ref<EnemyData> data;
    // Set while a put-back runs, so that the arrival test's repeated requests start only one.
    bool puttingBack = false;

    static void Describe(hh::TypeBuilder<EnemyTaker>& type);

    void Start() override;

    void Pickup(hh::Transform* left, hh::Transform* right, Item& target) override;
    // Puts the carried item back: turn to its place, glide it there, let go, resume the patrol.
    void Release() override;
    // Brings the item's navigation obstacle back once collisions with it are restored.
    hh::Routine CheckForActiveItemNavmesh(hh::Ref<Item> target);

private:
    void PutBack(hh::Ref<Item> target);
    void LetGo(Item& target);
    void Resume();
};
