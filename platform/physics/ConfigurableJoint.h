#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody;
struct JointEntry;
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;

enum class ConfigurableJointMotion { Locked, Limited, Free };

template <>
struct EnumNames<ConfigurableJointMotion> {
    static constexpr std::pair<const char*, ConfigurableJointMotion> values[] = {
        {"Locked", ConfigurableJointMotion::Locked},
        {"Limited", ConfigurableJointMotion::Limited},
        {"Free", ConfigurableJointMotion::Free},
    };
};

// A spring pulling an axis toward its target; no spring means no drive.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.4e38f;

    friend bool operator==(const JointDrive&, const JointDrive&) = default;

    static void Describe(RecordBuilder<JointDrive>& record);
};

// Joins the Rigidbody on its object to `connectedBody` with each of the six axes of the joint frame
// locked, limited or free, and drives on the free and limited ones. The joint frame sits at
// `anchor` with X along `axis` and Y along `secondaryAxis`; the connected body's anchor is taken
// from the pose at the moment the bodies are joined. Without a connected body the joint holds
// nothing. Setting, changing or clearing `connectedBody` takes effect at the next step.
class ConfigurableJoint : public Behaviour {
public:
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0};
    Vector3 axis{1, 0, 0};
    Vector3 secondaryAxis{0, 1, 0};

    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;

    // Distance each limited linear axis may move from the anchor.
    float linearLimit = 0;
    // Degrees.
    float lowAngularXLimit = 0;
    float highAngularXLimit = 0;
    float angularYLimit = 0;
    float angularZLimit = 0;

    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive;
    // Target offset of the anchor along the joint's linear axes, and target angles in degrees.
    Vector3 targetPosition{0};
    Vector3 targetAngles{0};

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ConfigurableJoint>& type);

private:
    friend class PhysicsSystem;
    JointEntry* entry = nullptr;
};

}  // namespace hh
