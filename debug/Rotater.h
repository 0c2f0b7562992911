#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

// Spins a transform about its own axes at x, y, z degrees per second of game time.
class Rotater : public hh::Behaviour {
public:
    hh::Ref<hh::Transform> _transform;  // its own transform when empty
    // One start in three spins the other way.
    bool randomReverse = false;
    int x = 0;
    int y = 0;
    int z = 0;

    static void Describe(hh::TypeBuilder<Rotater>& type);

    void Start() override;
    void Update() override;
};
