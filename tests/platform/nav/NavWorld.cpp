/*
 * Builds navigation test scenes from code: the box helpers describe slabs and walls, and the spawn
 * helpers turn such boxes or plain positions into objects carrying navigation components. SetUp
 * has to run before SpawnObstacle, which reaches the grid through the nav pointer fetched there.
 */
#include "tests/platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace hh::test {

Bounds FloorBox(float x0, float z0, float x1, float z1) {
    return Bounds::FromMinMax({x0, -1, z0}, {x1, 0, z1});
}

Bounds WallBox(float x0, float z0, float x1, float z1) {
    return Bounds::FromMinMax({x0, 0, z0}, {x1, 3, z1});
}

// Each axis gives how far the point lies beyond the box, or 0 between its faces, so any point
// above or below the footprint yields 0. For a box from -1 to 1 on both axes, a point at x 4, z 5
// gives 3 and 4, hence 5.
float FootprintDistance(const Vector3& point, const Bounds& box) {
    float dx = std::max({box.Min().x - point.x, 0.0f, point.x - box.Max().x});
    float dz = std::max({box.Min().z - point.z, 0.0f, point.z - box.Max().z});
    return std::sqrt(dx * dx + dz * dz);
}

void NavWorld::SetUp() {
    TestWorld::SetUp();
    nav = engine->GetSystem<NavSystem>();
}

NavMeshSource* NavWorld::SpawnSource(const Bounds& box, bool walkable, GameObject* parent) {
    GameObject* object = GameObject::Create(walkable ? "floor" : "wall");
    if (parent) object->transform().SetParent(&parent->transform(), false);
    object->transform().SetPosition(box.center);
    auto* source = object->AddComponent<NavMeshSource>();
    source->size = box.Size();
    source->walkable = walkable;
    return source;
}

void NavWorld::BakeRoom(const std::vector<Bounds>& statics) {
    SpawnSource(FloorBox(-5, -5, 5, 5));
    for (const Bounds& box : statics) SpawnSource(box, false);
}

NavMeshAgent* NavWorld::SpawnAgent(const Vector3& position) {
    GameObject* object = GameObject::Create("agent");
    object->transform().SetPosition(position);
    return object->AddComponent<NavMeshAgent>();
}

NavMeshObstacle* NavWorld::SpawnObstacle(const Vector3& position, const Vector3& size) {
    GameObject* object = GameObject::Create("obstacle");
    object->transform().SetPosition(position);
    auto* obstacle = object->AddComponent<NavMeshObstacle>();
    obstacle->size = size;
    // The requested size is already in place when Sync runs.
    obstacle->Sync(nav->Grid());
    return obstacle;
}

}  // namespace hh::test
