#pragma once

#include <string>
#include <vector>

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeRegistry.h"

// Which family of physics notifications a CollisionHandler serves.
enum class PhysicType { Physic_3D = 0, Physic_2D = 1 };

template <>
struct hh::EnumNames<PhysicType> {
    static constexpr std::pair<const char*, PhysicType> values[] = {
        {"Physic_3D", PhysicType::Physic_3D},
        {"Physic_2D", PhysicType::Physic_2D},
    };
};

// One entry of the contact list: its events fire for contacts with objects tagged
// `otherTransformTag` (any object when empty).
struct collisionHandler {
    bool disable = false;
    std::string otherTransformTag;
    hh::BindableEvent onCollisionEnter;
    hh::BindableEvent onCollisionStay;
    hh::BindableEvent onCollisionExit;

    static void Describe(hh::RecordBuilder<collisionHandler>& record);
};

// One entry of the trigger list, as collisionHandler for trigger volumes.
struct triggerHandler {
    bool disable = false;
    std::string otherTransformTag;
    hh::BindableEvent onTriggerEnter;
    hh::BindableEvent onTriggerStay;
    hh::BindableEvent onTriggerExit;

    static void Describe(hh::RecordBuilder<triggerHandler>& record);
};

// Forwards the physics contacts and trigger events of its object to designer-bound events. Each
// notification walks its list in order and stops at the first disabled entry or the first entry
// whose tag filter the other party does not match.
class CollisionHandler : public hh::Behaviour {
public:
    PhysicType type = PhysicType::Physic_3D;
    std::vector<collisionHandler> collisions;
    std::vector<triggerHandler> triggers;

    static void Describe(hh::TypeBuilder<CollisionHandler>& type);

    void OnCollisionEnter(const hh::Collision& collision) override;
    void OnCollisionStay(const hh::Collision& collision) override;
    void OnCollisionExit(const hh::Collision& collision) override;
    void OnTriggerEnter(hh::Collider& other) override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit(hh::Collider& other) override;
    void OnCollisionEnter2D(hh::Component& other) override;
    void OnCollisionStay2D(hh::Component& other) override;
    void OnCollisionExit2D(hh::Component& other) override;
    void OnTriggerEnter2D(hh::Component& other) override;
    void OnTriggerStay2D(hh::Component& other) override;
    void OnTriggerExit2D(hh::Component& other) override;

private:
    // Raises `event` of each entry of `list` in order until an entry is disabled or its tag filter
    // misses `otherTag`; nothing when this handler serves the other family.
    template <class Entry>
    void Dispatch(PhysicType family, const std::vector<Entry>& list, hh::BindableEvent Entry::*event,
                  const std::string& otherTag) const;
};
