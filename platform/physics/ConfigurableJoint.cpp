#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(*this);
}

void JointDrive::Describe(RecordBuilder<JointDrive>& record) {
    record.Field("positionSpring", &JointDrive::positionSpring)
        .Field("positionDamper", &JointDrive::positionDamper)
        .Field("maximumForce", &JointDrive::maximumForce);
}

void ConfigurableJoint::Describe(TypeBuilder<ConfigurableJoint>& type) {
    using J = ConfigurableJoint;
    type.Field("connectedBody", &J::connectedBody)
        .Field("anchor", &J::anchor)
        .Field("axis", &J::axis)
        .Field("secondaryAxis", &J::secondaryAxis)
        .Field("xMotion", &J::xMotion)
        .Field("yMotion", &J::yMotion)
        .Field("zMotion", &J::zMotion)
        .Field("angularXMotion", &J::angularXMotion)
        .Field("angularYMotion", &J::angularYMotion)
        .Field("angularZMotion", &J::angularZMotion)
        .Field("linearLimit", &J::linearLimit)
        .Field("lowAngularXLimit", &J::lowAngularXLimit)
        .Field("highAngularXLimit", &J::highAngularXLimit)
        .Field("angularYLimit", &J::angularYLimit)
        .Field("angularZLimit", &J::angularZLimit)
        .Field("xDrive", &J::xDrive)
        .Field("yDrive", &J::yDrive)
        .Field("zDrive", &J::zDrive)
        .Field("angularXDrive", &J::angularXDrive)
        .Field("angularYZDrive", &J::angularYZDrive)
        .Field("targetPosition", &J::targetPosition)
        .Field("targetAngles", &J::targetAngles);
}

}  // namespace hh
