/*
 * Builds an enemy scene in code on top of the navigation world: a baked room, a home with its
 * points, and an enemy that belongs to it. SpawnHome comes first, because SpawnEnemy stores the
 * home it is given in the enemy's data. Both return components that stay attached to objects in
 * the world.
 */
#include "tests/enemy/EnemyWorld.h"

#include <glm/geometric.hpp>

#include "enemy/EnemySight.h"
#include "enemy/EnemyTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hh::test {

void EnemyWorld::SetUp() {
    NavWorld::SetUp();
    RegisterEnemyTypes(TypeRegistry::Global());
    BakeRoom();
}

Home* EnemyWorld::SpawnHome(const std::vector<Vector3>& points) {
    GameObject* root = GameObject::Create("Home");
    Home* home = root->AddComponent<Home>();
    for (const Vector3& position : points) {
        GameObject* object = GameObject::Create("Point");
        object->transform().SetParent(&root->transform(), false);
        object->transform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 2, 0.6f};
        // A box 2 high with its centre at 1 reaches from the point's own height to 2 above it, so
        // a point placed at y = 0 stands on the floor.
        box->center = {0, 1, 0};
        object->AddComponent<HomePoint>()->home = home;
    }
    return home;
}

EnemyData* EnemyWorld::SpawnEnemy(const Vector3& position, Home* home) {
    // The bracket spans all the AddComponent calls and field writes, so home, sight and enemy are
    // filled in before construction ends.
    engine->BeginConstruction();
    GameObject* object = GameObject::Create("Enemy");
    object->transform().SetPosition(position);
    object->AddComponent<Rigidbody>()->isKinematic = true;
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->radius = 0.4f;
    capsule->height = 2;
    object->AddComponent<NavMeshAgent>();
    auto* data = object->AddComponent<EnemyData>();
    data->home = home;
    data->sightTransform = &object->transform();
    data->sightHeight = 1;
    data->enemy = object->AddComponent<Enemy>();
    object->AddComponent<EnemySight>();
    engine->EndConstruction();
    return data;
}

float EnemyWorld::FlatDistance(const Vector3& a, const Vector3& b) const {
    // Height is left out: (0, 0, 0) and (3, 5, 4) are 5 apart.
    return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

}  // namespace hh::test
