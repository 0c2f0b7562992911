/*
 * Moves an enemy between strolling around his home, chasing an item and carrying it to its release
 * point. PositionCheck keeps the strolls going, AttackToItem runs a chase until pickup or loss,
 * and FixedUpdate lets go of the item on arrival. They share EnemyData: its attackingToItem flag
 * and the taker's pickedUp flag keep strolls from taking over the destination.
 */
#include "enemy/Enemy.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyAnimator.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "enemy/Home.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

void Enemy::Describe(hh::TypeBuilder<Enemy>& type) {
    type.Field("data", &Enemy::data);
}

void Enemy::Start() {
    // Fetched first, since the walk and the check started below both read it.
    data = GetComponent<EnemyData>();
    WalkToRandomPoint();
    StartCoroutine(PositionCheck());
}

void Enemy::FixedUpdate() {
    data->agentSpeed = glm::length(data->agent->Velocity());
    // A speed of 3 gives the animator 1.
    if (data->animator) data->animator->Walk(data->agentSpeed / 3);
    EnemyTaker& taker = *data->taker;
    if (!taker.pickedUp || !taker.GetItem()) return;
    if (AtReleasePoint(taker.GetItem()->data->releasePosition)) taker.Release();
}

hh::Routine Enemy::WalkTo(hh::Vector3 pos, float delay) {
    if (!data->moveEnemy) co_return;
    co_await hh::WaitForSeconds(delay);
    // A walk that comes due while he chases an item, or carries one back, would lead him off his
    // way with it: the chase and the carry set their own destinations.
    if (data->attackingToItem || (data->taker->pickedUp && !data->taker->puttingBack)) co_return;
    data->speed = hh::Random::Range(3.0f, 4.0f);
    data->agent->speed = data->speed;
    SetDestination(pos);
}

hh::Routine Enemy::PositionCheck() {
    while (true) {
        // Waiting first lets the walk begun in Start get under way.
        co_await hh::WaitForSeconds(positionCheckInterval);
        hh::NavMeshAgent& agent = *data->agent;
        if (glm::distance(agent.transform().Position(), agent.Destination()) <= arrivalDistance) {
            // This can also happen during a chase; WalkTo then drops the stroll.
            WalkToRandomPoint();
        }
    }
}

void Enemy::SetDestination(const hh::Vector3& pos) {
    hh::NavMeshAgent& agent = *data->agent;
    if (!agent.IsEnabled() || !agent.gameObject().ActiveInHierarchy()) return;
    // Keeps his own height: standing at y = 0, a target of (4, 2, 5) becomes (4, 0, 5).
    // AtReleasePoint reads this stored value later.
    data->destination = {pos.x, transform().Position().y, pos.z};
    agent.SetDestination(data->destination);
}

hh::Routine Enemy::AttackToItem(hh::Ref<Item> item, float speed) {
    // Covers a call that comes before Start.
    if (!data) data = GetComponent<EnemyData>();
    // One chase at a time: a second call leaves before it touches the event or the current item.
    if (data->attackingToItem) co_return;
    data->onAttack.Invoke();
    data->underAttackItem = item;
    data->home->gameObject().SetActive(false);
    data->pickupTrigger->EnableCollider();
    data->attackingToItem = true;
    data->agent->speed = speed;
    // A Ref, not a reference: the loop waits between its checks.
    hh::Ref<EnemyTaker> taker = data->taker;
    while (true) {
        if (taker->pickedUp) {
            EnemySight& sight = *data->sight;
            // Started on the sight and not awaited, so the chase goes on at once.
            sight.StartCoroutine(sight.ChangeSight(false, 0));
            data->pickupTrigger->DisableCollider();
            for (const hh::Ref<ItemTarget>& target : taker->GetItem()->data->targets) {
                if (!target) continue;
                target->StopFlash();
                target->SetItem(nullptr);
            }
            break;
        }
        // Tested again after every wait, since the item may have gone or been disabled meanwhile.
        if (!item || !item->data->isEnable) break;
        co_await hh::WaitForSeconds(chaseInterval);
        if (item) SetDestination(item->transform().Position());
    }
    // The carry begins here. Clearing attackingToItem does not let strolls in, because pickedUp
    // blocks them until the item is being put back; FixedUpdate watches for the arrival.
    if (item && item->data->isEnable && taker->GetItem()) {
        data->attackingToItem = false;
        data->agent->speed = carrySpeed;
        SetDestination(taker->GetItem()->data->releasePosition);
        co_return;
    }
    co_await GiveUp();
}

hh::Routine Enemy::GiveUp() {
    data->pickupTrigger->DisableCollider();
    // His own position as the destination holds him in place for the pause.
    SetDestination(transform().Position());
    data->attackingToItem = false;
    co_await hh::WaitForSeconds(giveUpPause);
    data->agent->speed = giveUpSpeed;
    WalkToRandomPoint();
}

bool Enemy::AtReleasePoint(const hh::Vector3& releasePosition) const {
    hh::Vector3 at = transform().Position();
    if (glm::distance(at, releasePosition) < releaseDistance) return true;
    // Something lying on the point, or a wall's reach, can keep him from it: the nearest point he
    // can reach on his way there does, or he would carry the item about for ever.
    const hh::NavMeshAgent& agent = *data->agent;
    // Tells whether he was sent to this release point at all. Height is left out because
    // SetDestination replaced it with his own.
    hh::Vector2 aimedAt(data->destination.x - releasePosition.x, data->destination.z - releasePosition.z);
    return glm::length(aimedAt) < releaseDistance && agent.HasPath() &&
           agent.RemainingDistance() < releaseDistance;
}

void Enemy::WalkToRandomPoint() {
    // Without a point no walk starts, and a later PositionCheck can ask again.
    hh::Transform* point = data->home->GetRandomPoint(nullptr);
    if (point) StartCoroutine(WalkTo(point->Position(), 0));
}
