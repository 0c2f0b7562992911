#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// A floor slab whose top face is at y = 0, spanning [x0, x1] x [z0, z1].
Bounds FloorBox(float x0, float z0, float x1, float z1);
// A 3-unit-high box standing on the floor.
Bounds WallBox(float x0, float z0, float x1, float z1);
// Distance on XZ from a point to a box's footprint.
float FootprintDistance(const Vector3& point, const Bounds& box);

// A test world with navigation over a 10 x 10 room centred on the origin (agent radius 0.5).
class NavWorld : public TestWorld {
protected:
    void SetUp() override;

    // An object at the box's centre whose NavMeshSource covers the box.
    NavMeshSource* SpawnSource(const Bounds& box, bool walkable = true, GameObject* parent = nullptr);
    // The room's floor and the given static obstacles as sources; the grid bakes at its next use.
    void BakeRoom(const std::vector<Bounds>& statics = {});
    NavMeshAgent* SpawnAgent(const Vector3& position);
    NavMeshObstacle* SpawnObstacle(const Vector3& position, const Vector3& size);
    NavGrid& Grid() { return nav->Grid(); }

    NavSystem* nav = nullptr;
};

}  // namespace hh::test
