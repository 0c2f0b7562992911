#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Transform;
}

class Enemy;

// A trigger volume near the enemy: the player entering it with an item in his hands makes the
// enemy walk to the area and turn to face him.
class EnemySightArea : public hh::Behaviour {
public:
    static constexpr float turnDuration = 0.5f;

    bool playerInArea = false;
    hh::Ref<Enemy> enemy;
    hh::Ref<hh::Transform> playerBack;

    static void Describe(hh::TypeBuilder<EnemySightArea>& type);

    void OnTriggerEnter(hh::Collider& other) override;
    void OnTriggerExit(hh::Collider& other) override;
    // A line from the enemy to the player among the debug drawings while he is inside.
    void OnDrawGizmos() override;
};
