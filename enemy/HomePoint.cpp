/*
 * Sends an enemy that enters the trigger on to another point of the same home; a failed check
 * returns before a walk is started.
 */
#include "enemy/HomePoint.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

void HomePoint::Describe(hh::TypeBuilder<HomePoint>& type) {
    type.Field("home", &HomePoint::home);
}

void HomePoint::OnTriggerEnter(hh::Collider& other) {
    Enemy* enemy = other.gameObject().GetComponent<Enemy>();
    if (!enemy) return;
    EnemyData& data = *enemy->gameObject().GetComponent<EnemyData>();
    if (data.IsBusy()) return;
    // Homes are compared by the address of their transforms, so an enemy of another home is left
    // alone.
    if (!data.home || !home || &data.home->transform() != &home->transform()) return;
    hh::Transform* next = home->GetRandomPoint(this);
    if (!next) return;
    StartCoroutine(enemy->WalkTo(next->Position(), static_cast<float>(hh::Random::Range(1, 8))));
}
