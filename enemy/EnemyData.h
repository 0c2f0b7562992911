#pragma once

#include <memory>

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Material;
class NavMeshAgent;
class Transform;
}  // namespace hh

class Enemy;
class EnemyAnimator;
class EnemyPickupTrigger;
class EnemyTaker;
class Item;
class EnemySight;
class Home;

// The configuration and state of one homeowner, read by all of his components.
class EnemyData : public hh::Behaviour {
public:
    bool sightEnable = true;
    bool moveEnemy = true;
    bool underSight = false;
    int rayCount = 10;
    std::shared_ptr<hh::Material> material;
    float maxDistance = 10;
    float fovAngle = 45;
    float sightHeight = 0;
    hh::LayerMask targetLayer;
    hh::Ref<hh::Transform> sightTransform;
    hh::Ref<EnemySight> sight;
    bool attackingToPlayer = false;
    bool attackingToItem = false;
    hh::Ref<Item> underAttackItem;
    hh::Ref<hh::NavMeshAgent> agent;
    float speed = 0;
    float agentSpeed = 0;
    hh::Ref<EnemyAnimator> animator;
    hh::Ref<Home> home;
    hh::Vector3 destination{0};
    hh::Ref<Enemy> enemy;
    hh::Ref<EnemyTaker> taker;
    hh::Ref<EnemyPickupTrigger> pickupTrigger;
    // Raised after the carrier takes an item, and at the end of the put-back; content binds them
    // too (sounds, emoji).
    hh::BindableEvent OnPickup;
    hh::BindableEvent OnRelease;
    // Content moments: the cone turns yellow; a chase starts.
    hh::BindableEvent onSighted;
    hh::BindableEvent onAttack;

    static void Describe(hh::TypeBuilder<EnemyData>& type);

    // Finds the agent and the sibling components, turns the pickup trigger off and becomes a root
    // (world pose kept).
    void Awake() override;

    // Seeing something, chasing or carrying: home points leave him alone then.
    bool IsBusy() const;
};
