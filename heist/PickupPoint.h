#pragma once

#include "platform/core/Component.h"

// Marks a pickup place; shown as a small yellow sphere among the gizmos.
class PickupPoint : public hh::Behaviour {
public:
    void OnDrawGizmos() override;
};
