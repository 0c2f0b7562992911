#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace hh {

struct RigidbodyEntry;
template <class T>
class TypeBuilder;

// Axes a Rigidbody may not move or turn about, as flags.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// Content writes constraints as a list of flag names (["FreezePositionY", "FreezeRotation"]),
// one name, or the flags as a number.
template <>
struct FieldCodec<RigidbodyConstraints> : detail::PlainCopy<RigidbodyConstraints> {
    static std::string Expected();
    static void Read(RigidbodyConstraints& out, const Json& value, FieldReader& reader,
                     const std::string& path);
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// How a dynamic body's transform moves between physics steps: in steps, or smoothly between the
// last two step poses (one step behind).
enum class RigidbodyInterpolation { None, Interpolate };

template <>
struct EnumNames<RigidbodyInterpolation> {
    static constexpr std::pair<const char*, RigidbodyInterpolation> values[] = {
        {"None", RigidbodyInterpolation::None},
        {"Interpolate", RigidbodyInterpolation::Interpolate},
    };
};

// Makes its object, with the colliders on it and its children, one moving body. A dynamic body
// writes its pose back to the transform after each step; a kinematic one follows its transform
// (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed. Field changes
// take effect at the next physics step.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass = 1;
    // Linear and angular damping per second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraintsNone;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // The body's pose in the physics world (equal to the transform's after a step).
    Vector3 Position() const;
    Quaternion Rotation() const;

    // A kinematic body moves there during the next step; a dynamic one is put there now.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsSystem;
    friend struct RigidbodyEntry;
    friend struct JointEntry;
    RigidbodyEntry* entry = nullptr;
    // Kept while the body is out of the world.
    Vector3 velocity{0};
    Vector3 angularVelocity{0};
};

}  // namespace hh
