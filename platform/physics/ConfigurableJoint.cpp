#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/PhysicsSystem.h"

namespace hh {

ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(*this);
}

}  // namespace hh
