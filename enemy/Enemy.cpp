#include "enemy/Enemy.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyAnimator.h"
#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

void Enemy::Describe(hh::TypeBuilder<Enemy>& type) {
    type.Field("data", &Enemy::data);
}

void Enemy::Start() {
    data = GetComponent<EnemyData>();
    WalkToRandomPoint();
    StartCoroutine(PositionCheck());
}

void Enemy::FixedUpdate() {
    data->agentSpeed = glm::length(data->agent->Velocity());
    if (data->animator) data->animator->Walk(data->agentSpeed / 3);
}

hh::Routine Enemy::WalkTo(hh::Vector3 pos, float delay) {
    if (!data->moveEnemy) co_return;
    co_await hh::WaitForSeconds(delay);
    data->speed = hh::Random::Range(3.0f, 4.0f);
    data->agent->speed = data->speed;
    SetDestination(pos);
}

hh::Routine Enemy::PositionCheck() {
    while (true) {
        co_await hh::WaitForSeconds(positionCheckInterval);
        hh::NavMeshAgent& agent = *data->agent;
        if (glm::distance(agent.transform().Position(), agent.Destination()) <= arrivalDistance) {
            WalkToRandomPoint();
        }
    }
}

void Enemy::SetDestination(const hh::Vector3& pos) {
    hh::NavMeshAgent& agent = *data->agent;
    if (!agent.IsEnabled() || !agent.gameObject().ActiveInHierarchy()) return;
    data->destination = {pos.x, transform().Position().y, pos.z};
    agent.SetDestination(data->destination);
}

void Enemy::WalkToRandomPoint() {
    hh::Transform* point = data->home->GetRandomPoint(nullptr);
    if (point) StartCoroutine(WalkTo(point->Position(), 0));
}
