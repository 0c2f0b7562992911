#pragma once

#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "enemy/HomePoint.h"
#include "platform/core/Math.h"
#include "tests/nav/NavWorld.h"

namespace hh::test {

// The 10 x 10 navigation room with a homeowner: a kinematic capsule body with an agent, and a home
// whose points are trigger boxes.
class EnemyWorld : public NavWorld {
protected:
    void SetUp() override;

    // A home with one trigger point per position, under one parent object.
    Home* SpawnHome(const std::vector<Vector3>& points);
    // An enemy of `home` standing at `position` (Awake runs; Start on the next frame).
    EnemyData* SpawnEnemy(const Vector3& position, Home* home);
    float FlatDistance(const Vector3& a, const Vector3& b) const;
};

}  // namespace hh::test
