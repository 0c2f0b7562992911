#pragma once

#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "enemy/HomePoint.h"
#include "platform/core/Math.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {

// The heist world on a 24 x 24 walkable floor with homeowners: a kinematic capsule body with an
// agent, a carrier with a holding point, a sphere pickup trigger, and a home whose points are
// trigger boxes. The cone looks from 0.5 above the enemy's feet at every layer.
class EnemyWorld : public HeistWorld {
protected:
    void SetUp() override;

    // A home with one trigger point per position, under one parent object.
    Home* SpawnHome(const std::vector<Vector3>& points);
    // An enemy of `home` standing at `position` facing +Z (Awake runs; Start on the next frame).
    EnemyData* SpawnEnemy(const Vector3& position, Home* home);
    static float FlatDistance(const Vector3& a, const Vector3& b);
};

}  // namespace hh::test
