/*
 * Builds a floor, homes and enemies from game objects in code, on top of the world HeistWorld has
 * already set up. SpawnHome comes first when an enemy needs a home, because SpawnEnemy stores the
 * pointer it is given in the enemy's data. The data component is the hub of the enemy: it holds
 * the home, the sight settings, the pickup trigger and the Enemy itself, and the trigger points
 * back to it.
 */
#include "tests/support/EnemyWorld.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hh::test {

void EnemyWorld::SetUp() {
    HeistWorld::SetUp();
    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 thick and centred at -0.5, so its top face lies at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {24, 1, 24};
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
        // With height 2 and centre 1 the box stands on its point, spanning y 0 to 2 above it.
        box->center = {0, 1, 0};
        object->AddComponent<HomePoint>()->home = home;
    }
    return home;
}

EnemyData* EnemyWorld::SpawnEnemy(const Vector3& position, Home* home) {
    // The components are added and joined inside one construction block, so references set late,
    // such as data->enemy, are in place when it ends.
    engine->BeginConstruction();
    GameObject* object = GameObject::Create("Enemy");
    object->transform().SetPosition(position);
    object->AddComponent<Rigidbody>()->isKinematic = true;
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->radius = 0.4f;
    capsule->height = 2;
    object->AddComponent<NavMeshAgent>();

    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetParent(&object->transform(), false);
    holder->transform().SetLocalPosition({0, 1, 0.8f});
    GameObject* reach = GameObject::Create("PickupTrigger");
    reach->transform().SetParent(&object->transform(), false);
    auto* sphere = reach->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1;
    // Shifted forward, the sphere reaches 1.4 ahead of the enemy but only 0.6 behind it.
    sphere->center = {0, 0.5f, 0.4f};
    auto* trigger = reach->AddComponent<EnemyPickupTrigger>();

    auto* taker = object->AddComponent<EnemyTaker>();
    taker->itemPlaceHolder = &holder->transform();
    auto* data = object->AddComponent<EnemyData>();
    data->home = home;
    data->sightTransform = &object->transform();
    data->sightHeight = 0.5f;
    data->targetLayer = LayerMask::Everything;
    data->pickupTrigger = trigger;
    trigger->data = data;
    data->enemy = object->AddComponent<Enemy>();
    object->AddComponent<EnemySight>();
    engine->EndConstruction();
    return data;
}

float EnemyWorld::FlatDistance(const Vector3& a, const Vector3& b) {
    // Height is dropped: (0, 0, 0) and (3, 5, 4) are 5 apart.
    return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

}  // namespace hh::test
