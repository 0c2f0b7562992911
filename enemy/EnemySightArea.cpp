/*
 * Reacts to the player crossing a trigger volume. Entering with an item in hand sends the enemy to
 * the volume's centre and turns him toward the player, unless he is already chasing or carrying.
 * `playerInArea` is kept only for the debug line.
 */
#include "enemy/EnemySightArea.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyTaker.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Gizmos.h"
#include "platform/tween/TransformTweens.h"
#include "player/Player.h"
#include "player/PlayerData.h"

void EnemySightArea::Describe(hh::TypeBuilder<EnemySightArea>& type) {
    type.Field("enemy", &EnemySightArea::enemy).Field("playerBack", &EnemySightArea::playerBack);
}

void EnemySightArea::OnTriggerEnter(hh::Collider& other) {
    EnemyData& data = *enemy->data;
    if (data.attackingToPlayer || data.attackingToItem || data.taker->pickedUp) return;
    Player* player = other.gameObject().GetComponent<Player>();
    if (!player) return;
    // Recorded before the hands are checked, so an empty-handed player counts as inside too.
    playerInArea = true;
    if (!player->data->taker->pickedUp) return;
    StartCoroutine(enemy->WalkTo(transform().Position(), 0));
    // The turn aims at where the player stood on entering and does not follow him; the Y
    // constraint keeps the enemy upright.
    hh::Tweens::LookAt(data.agent->transform(), player->transform().Position(), turnDuration,
                       hh::AxisConstraint::Y);
}

void EnemySightArea::OnTriggerExit(hh::Collider& other) {
    if (other.gameObject().GetComponent<Player>()) playerInArea = false;
}

void EnemySightArea::OnDrawGizmos() {
    if (!playerInArea || !enemy) return;
    hh::Gizmos::color = hh::Color::White();
    hh::Gizmos::DrawLine(enemy->transform().Position(), Player::Instance().transform().Position());
}
