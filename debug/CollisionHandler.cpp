/*
 * Routes physics callbacks to bindable events. Each callback names its family, the list to walk,
 * the event to raise and the other party's tag, and Dispatch does the rest. The 3D and 2D
 * callbacks share the same two lists, so `type` decides which family gets through.
 */
#include "debug/CollisionHandler.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {

// The tag of a contact's other party; "" when it is gone.
std::string TagOf(const hh::Collision& collision) {
    // An empty tag matches only entries without a filter, so a contact whose other party is gone
    // stops at the first filtered entry.
    hh::Transform* other = collision.transform.Get();
    return other ? other->Tag() : std::string();
}

}  // namespace

// The names registered here are the keys content uses for an entry, so renaming one detaches the
// data saved under it.
void collisionHandler::Describe(hh::RecordBuilder<collisionHandler>& record) {
    record.Field("disable", &collisionHandler::disable)
        .Field("otherTransformTag", &collisionHandler::otherTransformTag)
        .Field("onCollisionEnter", &collisionHandler::onCollisionEnter)
        .Field("onCollisionStay", &collisionHandler::onCollisionStay)
        .Field("onCollisionExit", &collisionHandler::onCollisionExit);
}

void triggerHandler::Describe(hh::RecordBuilder<triggerHandler>& record) {
    record.Field("disable", &triggerHandler::disable)
        .Field("otherTransformTag", &triggerHandler::otherTransformTag)
        .Field("onTriggerEnter", &triggerHandler::onTriggerEnter)
        .Field("onTriggerStay", &triggerHandler::onTriggerStay)
        .Field("onTriggerExit", &triggerHandler::onTriggerExit);
}

void CollisionHandler::Describe(hh::TypeBuilder<CollisionHandler>& type) {
    // "type" names the component itself in content, so the family goes by "physicType".
    type.Field("physicType", &CollisionHandler::type)
        .Field("collisions", &CollisionHandler::collisions)
        .Field("triggers", &CollisionHandler::triggers);
}

// The contact callbacks of the 3D family receive a Collision and need TagOf, while the trigger and
// 2D ones get a component and read its tag directly.
void CollisionHandler::OnCollisionEnter(const hh::Collision& collision) {
    Dispatch(PhysicType::Physic_3D, collisions, &collisionHandler::onCollisionEnter, TagOf(collision));
}

void CollisionHandler::OnCollisionStay(const hh::Collision& collision) {
    Dispatch(PhysicType::Physic_3D, collisions, &collisionHandler::onCollisionStay, TagOf(collision));
}

void CollisionHandler::OnCollisionExit(const hh::Collision& collision) {
    Dispatch(PhysicType::Physic_3D, collisions, &collisionHandler::onCollisionExit, TagOf(collision));
}

void CollisionHandler::OnTriggerEnter(hh::Collider& other) {
    Dispatch(PhysicType::Physic_3D, triggers, &triggerHandler::onTriggerEnter, other.Tag());
}

void CollisionHandler::OnTriggerStay(hh::Collider& other) {
    Dispatch(PhysicType::Physic_3D, triggers, &triggerHandler::onTriggerStay, other.Tag());
}

void CollisionHandler::OnTriggerExit(hh::Collider& other) {
    Dispatch(PhysicType::Physic_3D, triggers, &triggerHandler::onTriggerExit, other.Tag());
}

// From here on only the family changes: the lists and events are those of the 3D callbacks, so an
// entry needs no separate 2D setup.
void CollisionHandler::OnCollisionEnter2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, collisions, &collisionHandler::onCollisionEnter, other.Tag());
}

void CollisionHandler::OnCollisionStay2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, collisions, &collisionHandler::onCollisionStay, other.Tag());
}

void CollisionHandler::OnCollisionExit2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, collisions, &collisionHandler::onCollisionExit, other.Tag());
}

void CollisionHandler::OnTriggerEnter2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, triggers, &triggerHandler::onTriggerEnter, other.Tag());
}

void CollisionHandler::OnTriggerStay2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, triggers, &triggerHandler::onTriggerStay, other.Tag());
}

void CollisionHandler::OnTriggerExit2D(hh::Component& other) {
    Dispatch(PhysicType::Physic_2D, triggers, &triggerHandler::onTriggerExit, other.Tag());
}

// The pointer to member lets one body serve both entry types and all their events. The template is
// defined in this source file, which works because its callers are here too; a use from another
// file would not link.
template <class Entry>
void CollisionHandler::Dispatch(PhysicType family, const std::vector<Entry>& list,
                                hh::BindableEvent Entry::*event, const std::string& otherTag) const {
    if (type != family) return;
    // Order decides the outcome. With filters "", "Wall" and "Player" and the other tag "Player",
    // the first entry fires, "Wall" ends the walk and the matching third is never reached.
    // Listeners must not add or remove entries of the list being walked, as that would invalidate
    // the loop.
    for (const Entry& entry : list) {
        // Returns instead of skipping, so disabling an entry also silences those after it.
        if (entry.disable) return;
        if (!entry.otherTransformTag.empty() && entry.otherTransformTag != otherTag) return;
        (entry.*event).Invoke();
    }
}
