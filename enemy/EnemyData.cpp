/*
 * Holds the flags and references through which a homeowner's sight, pickup trigger, carrier and
 * movement coordinate. Awake fills in the sibling references, and the other components then read
 * and write the shared flags directly.
 */
#include "enemy/EnemyData.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyAnimator.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "enemy/Home.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContent.h"

void EnemyData::Describe(hh::TypeBuilder<EnemyData>& type) {
    // `agent`, `sight` and `taker` are not described here because Awake looks them up.
    type.Field("sightEnable", &EnemyData::sightEnable)
        .Field("moveEnemy", &EnemyData::moveEnemy)
        .Field("rayCount", &EnemyData::rayCount)
        .Field("material", &EnemyData::material)
        .Field("maxDistance", &EnemyData::maxDistance)
        .Field("fovAngle", &EnemyData::fovAngle)
        .Field("sightHeight", &EnemyData::sightHeight)
        .Field("targetLayer", &EnemyData::targetLayer)
        .Field("sightTransform", &EnemyData::sightTransform)
        .Field("animator", &EnemyData::animator)
        .Field("home", &EnemyData::home)
        .Field("enemy", &EnemyData::enemy)
        .Field("pickupTrigger", &EnemyData::pickupTrigger)
        .Field("OnPickup", &EnemyData::OnPickup)
        .Field("OnRelease", &EnemyData::OnRelease)
        .Field("onSighted", &EnemyData::onSighted)
        .Field("onAttack", &EnemyData::onAttack);
}

void EnemyData::Awake() {
    agent = GetComponent<hh::NavMeshAgent>();
    sight = GetComponent<EnemySight>();
    taker = GetComponent<EnemyTaker>();
    // DisableCollider fetches the collider itself, so this works whether or not the trigger's own
    // Start has run.
    if (pickupTrigger) pickupTrigger->DisableCollider();
    transform().SetParent(nullptr, true);
}

bool EnemyData::IsBusy() const {
    // `pickedUp` covers the carry, when the sight is off and no longer refreshes `underSight`.
    // `taker` is tested first because it is null until Awake.
    return underSight || attackingToPlayer || attackingToItem || (taker && taker->pickedUp);
}
