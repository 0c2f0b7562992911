#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent; holds the hierarchy.
class Transform : public Component {
public:
    ~Transform() override;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& value);
    // Both at once: what lies below is marked changed once.
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value);
    Vector3 LocalEulerAngles() const { return math::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& value);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale, approximated per axis as the product of the local scales up the chain.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * math::Forward; }
    Vector3 Right() const { return Rotation() * math::Right; }
    Vector3 Up() const { return Rotation() * math::Up; }
    void SetForward(const Vector3& direction) { SetRotation(math::LookRotation(direction)); }
    void SetUp(const Vector3& direction);
    void SetRight(const Vector3& direction);

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;

    // Turns the forward axis toward the point; the up axis leans toward `worldUp`.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = math::Up);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    Transform* Parent() const { return parent; }
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Transform* GetChild(size_t index) const;
    // A direct child by name; a path "a/b" walks down one level per name.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Changes each time the world pose of this transform changes (its own or a parent's move).
    uint64_t ChangeStamp() const { return changeStamp; }

private:
    friend class Engine;
    std::vector<Transform*>& SiblingList() const;
    void MarkChanged();

    Vector3 localPosition{0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable Matrix4 worldMatrix{1};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    mutable bool worldDirty = true;
    uint64_t changeStamp = 0;
};

}  // namespace hh
