/*
 * Stores each transform's pose relative to its parent and derives the world pose on demand.
 * Setters write the local values, converting world input through the parent first, and then call
 * MarkChanged, which dirties the whole subtree. LocalToWorldMatrix rebuilds the cached matrix and
 * rotation when next read, going up through dirty parents. SetParent and the sibling methods edit
 * the list that SiblingList picks, which is the parent's children or the scene's roots.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hh {

namespace {
// Shared by all transforms, so a larger stamp always means a later change, whichever transform
// holds it.
uint64_t lastChangeStamp = 0;
}

Transform::~Transform() = default;

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition = value;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation = glm::normalize(value);
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localPosition = position;
    localRotation = glm::normalize(rotation);
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale = value;
    MarkChanged();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (!worldDirty) return worldMatrix;
    // Translation, rotation and scale written straight in: the same matrix as their product.
    Matrix4 local = glm::mat4_cast(localRotation);
    // Scaling the columns equals multiplying by a scale matrix on the right: a scale of (2, 1, 1)
    // doubles only the local x axis.
    for (int axis = 0; axis < 3; ++axis) local[axis] *= localScale[axis];
    local[3] = Vector4(localPosition, 1);
    worldMatrix = parent ? parent->LocalToWorldMatrix() * local : local;
    // Kept apart from the matrix, whose columns also carry scale. Normalizing stops rounding
    // errors from building up along deep chains.
    worldRotation = parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
    worldDirty = false;
    return worldMatrix;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& value) {
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    localPosition = parent ? Vector3(parent->WorldToLocalMatrix() * Vector4(value, 1)) : value;
    MarkChanged();
}

Quaternion Transform::Rotation() const {
    // Called for its side effect: it refreshes worldRotation when dirty.
    LocalToWorldMatrix();
    return worldRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * value : value);
    MarkChanged();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies scales axis by axis and ignores the rotations between them, so it is only approximate
// for a rotated child of an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

// Replaces the whole rotation, starting from world up, so any earlier turn about the up axis is
// lost.
void Transform::SetUp(const Vector3& direction) {
    SetRotation(math::FromToRotation(math::Up, direction));
}

void Transform::SetRight(const Vector3& direction) {
    SetRotation(math::FromToRotation(math::Right, direction));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(LocalToWorldMatrix() * Vector4(point, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(WorldToLocalMatrix() * Vector4(point, 1));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    // The 0 leaves out translation but keeps scale, unlike TransformDirection, which only rotates.
    return Vector3(LocalToWorldMatrix() * Vector4(vector, 0));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - Position();
    // Too close to give a direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion delta = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion delta = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion delta = math::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: 180 degrees about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // Rotated but not scaled, so the distance moved is in world units even under a scaled parent.
    Vector3 world = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(Position() + world);
}

std::vector<Transform*>& Transform::SiblingList() const {
    return parent ? parent->children : gameObject().scene().roots;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Starting at newParent itself also rejects parenting a transform to itself. A cycle would
    // make the walks up the hierarchy endless.
    for (Transform* t = newParent; t; t = t->parent) {
        if (t == this) {
            Debug::LogError("Cannot parent {} under its own child {}", gameObject().name,
                            newParent->gameObject().name);
            return;
        }
    }
    // Read the world pose while the old parent is still in place; afterwards it could not be
    // recovered.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    // Must come before `parent` changes, because SiblingList picks its list by the current parent.
    std::erase(SiblingList(), this);
    parent = newParent;
    if (parent && &parent->gameObject().scene() != &gameObject().scene()) {
        Engine::Get().MoveToScene(gameObject(), parent->gameObject().scene());
    }
    SiblingList().push_back(this);
    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(position) : position;
        localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
        // World scale 2 under a parent of scale 4 gives 0.5. The lower bound avoids dividing by
        // zero when the parent's scale is 0.
        localScale = parent ? scale / glm::max(parent->LossyScale(), Vector3(1e-9f)) : scale;
    }
    MarkChanged();
    // Whether an object is active in the hierarchy depends on its ancestors, which have just
    // changed.
    Engine::Get().ActivationChanged(gameObject());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

Transform* Transform::GetChild(size_t index) const {
    if (index >= children.size()) {
        throw MissingReferenceError("child index " + std::to_string(index) + " out of range of " +
                                    gameObject().name);
    }
    return children[index];
}

// Each path part matches direct children only: "Arm/Hand" looks for Hand inside a child named Arm.
// If several children are named Arm, the next is tried when one has no Hand.
Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->gameObject().name != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = SiblingList();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    std::erase(siblings, this);
    // Clamped after the removal, when the list is one shorter: with 4 siblings, SetAsLastSibling
    // passes 4, which becomes 3, the end of the remaining list.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    for (const auto& component : gameObject().Components()) component->OnHierarchyChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

// SetParent removes the child from this list, so the loop shrinks it to empty; each child keeps
// its world pose.
void Transform::DetachChildren() {
    while (!children.empty()) children.back()->SetParent(nullptr, true);
}

void Transform::MarkChanged() {
    worldDirty = true;
    changeStamp = ++lastChangeStamp;
    // Goes on through children that are already dirty, since their stamps must change as well.
    for (Transform* child : children) child->MarkChanged();
}

}  // namespace hh
