/*
 * Provides a physics test world with short helpers for boxes, bodies and a floor, and a component
 * that records physics callbacks as text. A test builds its objects, adds an EventLog to the one
 * it watches, advances time with Steps and then compares the recorded strings. Physics settings
 * and tags are shared between tests, so they are reset both before and after each one.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Tags.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// A test world with physics at 50 steps per second and helpers that build bodies in code.
class PhysicsTest : public TestWorld {
protected:
    void SetUp() override {
        Physics::ResetSettings();
        Tags::Reset();
        TestWorld::SetUp();
        Time::fixedDeltaTime = 0.02f;
    }
    void TearDown() override {
        // The world is taken down before the resets, so its objects never outlive the settings
        // they were built with.
        TestWorld::TearDown();
        Physics::ResetSettings();
        Tags::Reset();
    }

    static GameObject& Object(const std::string& name, const Vector3& position) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        return *object;
    }
    static BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size) {
        auto* box = Object(name, position).AddComponent<BoxCollider>();
        box->size = size;
        return *box;
    }
    static Rigidbody& DynamicBox(const std::string& name, const Vector3& position,
                                 const Vector3& size = Vector3(1)) {
        // The collider gets its size before the body is added; the box stays reachable through the
        // body's game object.
        BoxCollider& box = Box(name, position, size);
        return *box.gameObject().AddComponent<Rigidbody>();
    }
    // The top face lies at y = 0, so a unit box resting on it has its centre near 0.5.
    static BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // Steps `count` physics steps (one frame each).
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine->Tick(Time::fixedDeltaTime);
    }
};

// Writes each trigger and contact callback it receives as "Event other".
class EventLog : public Behaviour {
public:
    std::vector<std::string> events;

    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

    // Compares whole entries, so the other object's name is needed: "TriggerEnter Floor" counts,
    // "TriggerEnter" alone gives 0.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    // The events with consecutive repeats folded: "A x", "A x", "B x" reads "A x", "B x".
    std::vector<std::string> Folded() const {
        std::vector<std::string> folded;
        // Only neighbours are folded: "A x", "B x", "A x" keeps all three entries, so the order of
        // changes survives.
        for (const auto& e : events) {
            if (folded.empty() || folded.back() != e) folded.push_back(e);
        }
        return folded;
    }

private:
    void Add(const std::string& event, Collider& other) {
        // Entries carry only the name, so objects a test must tell apart need different names.
        events.push_back(event + " " + other.gameObject().name);
    }
};

}  // namespace hh::test
