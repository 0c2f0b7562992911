/*
 * Carries a retrieved item and returns it through a chain of tweens. Pickup attaches the hands and
 * blinds the sight; Release turns the enemy for 0.3 seconds, then PutBack moves and rotates the
 * item for 0.1. LetGo runs as that move starts and drops the carrying state, and Resume runs as it
 * ends and restarts the patrol. `puttingBack` stays set from Release to Resume.
 */
#include "enemy/EnemyTaker.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/Home.h"
#include "heist/ItemData.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "platform/tween/TransformTweens.h"

namespace {

void SetSolver(const hh::Ref<hh::LimbIK>& solver, hh::Transform* target, bool enabled) {
    if (!solver) return;
    // The target is assigned only when enabling, so switching a solver off leaves its last target
    // in place.
    if (enabled) solver->target = target;
    solver->SetEnabled(enabled);
}

}  // namespace

void EnemyTaker::Describe(hh::TypeBuilder<EnemyTaker>& type) {
    type.Base<Taker>();
}

void EnemyTaker::Start() {
    data = GetComponent<EnemyData>();
}

void EnemyTaker::Pickup(hh::Transform* left, hh::Transform* right, Item& target) {
    SetItem(&target);
    // The obstacle stays off for the whole carry and comes back through CheckForActiveItemNavmesh.
    if (target.data->navMeshObstacle) target.data->navMeshObstacle->SetEnabled(false);
    SetSolver(leftHandIK, left, true);
    SetSolver(rightHandIK, right, true);
    if (puppet) puppet->mappingWeight = holdMappingWeight;
    SetPins(1);
    pickedUp = true;
    data->OnPickup.Invoke();
    data->sight->StartCoroutine(data->sight->ChangeSight(false, 0));
}

void EnemyTaker::Release() {
    // The second test also covers a request made with empty hands.
    if (puttingBack || !item) return;
    puttingBack = true;
    hh::Ref<Item> target = item;
    hh::Debug::Log("Enemy Released {}", target->gameObject().name);
    Enemy& enemy = *data->enemy;
    enemy.StartCoroutine(enemy.WalkTo(enemy.transform().Position(), 0));
    hh::Ref<EnemyTaker> self = this;
    hh::Tweens::LookAt(data->agent->transform(), target->data->startPosition, turnDuration,
                       hh::AxisConstraint::Y)
        .OnComplete([self, target] {
            // Either object may be gone by the time the turn ends, so both references are tested
            // before the chain goes on.
            if (self && target) self->PutBack(target);
        });
}

void EnemyTaker::PutBack(hh::Ref<Item> target) {
    hh::Transform& model = *target->data->model;
    hh::Tweens::RotateQuaternion(model, target->data->startRotation, placeDuration);
    hh::Ref<EnemyTaker> self = this;
    // The move carries both callbacks; the rotation beside it has the same duration, so they
    // finish together.
    hh::Tweens::Move(model, target->data->startPosition, placeDuration)
        .OnStart([self, target] {
            if (self && target) self->LetGo(*target);
        })
        .OnComplete([self] {
            if (self) self->Resume();
        });
}

void EnemyTaker::LetGo(Item& target) {
    data->sight->StartCoroutine(data->sight->ChangeSight(false, 0));
    data->pickupTrigger->DisableCollider();
    target.data->state = ItemStateEnum::None;
    SetSolver(leftHandIK, nullptr, false);
    SetSolver(rightHandIK, nullptr, false);
    if (puppet) {
        puppet->mappingWeight = freeMappingWeight;
        // The puppet stays kinematic while the item glides home, until Resume makes it active
        // again.
        puppet->mode = hh::PuppetMode::Kinematic;
    }
    target.LetGoOfCarrier();
    StartCoroutine(EnableCollisionByDistance(this, &target));
    StartCoroutine(CheckForActiveItemNavmesh(&target));
    // The item's link to its carrier is cleared after LetGoOfCarrier, and the carrier's own link
    // after that; `target` is a separate reference, so it stays usable throughout.
    target.data->taker = nullptr;
    SetItem(nullptr);
    pickedUp = false;
}

void EnemyTaker::Resume() {
    puttingBack = false;
    data->OnRelease.Invoke();
    // Sight steps do not refresh this flag while the sight is off. Left set, it would keep IsBusy
    // true until the next cast.
    data->underSight = false;
    data->attackingToItem = false;
    data->home->gameObject().SetActive(true);
    // No point is excluded, so null means the home has none and he gets no new walk.
    if (hh::Transform* point = data->home->GetRandomPoint(nullptr)) {
        StartCoroutine(data->enemy->WalkTo(point->Position(), 0.5f));
    }
    data->sight->StartCoroutine(data->sight->ChangeSight(true, 0));
    if (puppet) puppet->mode = hh::PuppetMode::Active;
}

hh::Routine EnemyTaker::CheckForActiveItemNavmesh(hh::Ref<Item> target) {
    while (ignoredItem) co_await hh::WaitForSeconds(obstacleCheckInterval);
    // The item may have been destroyed during the wait, and not every item has an obstacle.
    if (target && target->data->navMeshObstacle) target->data->navMeshObstacle->SetEnabled(true);
}
