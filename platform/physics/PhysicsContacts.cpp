// Trigger and contact callbacks: this step's touching collider pairs against the last step's.

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"

namespace hh {

using bullet::FromBullet;

namespace {

// Points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float contactOffset = 0.01f;

}  // namespace

// Turns Bullet's manifolds into pair records for DispatchPairs. Seen flags are cleared first and
// set again for pairs still touching, so a record left unseen is one whose touch has ended. A
// manifold can join two compounds, so its points are sorted into collider pairs one by one, by the
// child index each carries.
void PhysicsSystem::CollectPairs() {
    for (auto& [key, record] : pairs) record->seen = false;
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        Body* bodyA = BodyOf(manifold->getBody0());
        Body* bodyB = BodyOf(manifold->getBody1());
        if (!bodyA || !bodyB) continue;
        // Bodies at rest keep their contacts as they were: nothing to read again.
        bool resting = !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The distance is negative when shapes overlap: a point at -0.005 is kept, one at 0.02
            // is passed over.
            if (point.getDistance() > contactOffset) continue;
            ColliderSlot* slotA = bodyA->SlotAt(point.m_index0);
            ColliderSlot* slotB = bodyB->SlotAt(point.m_index1);
            if (!slotA || !slotB || slotA == slotB) continue;
            PairKey key = KeyOf(slotA->id, slotB->id);
            auto [it, inserted] = pairs.try_emplace(key);
            if (inserted) {
                it->second = TakeRecord();
                // DispatchPairs walks this list rather than the map, so callbacks follow the order
                // in which pairs first touched.
                pairOrder.push_back(key);
            }
            PairRecord& record = *it->second;
            if (resting && record.notified) {
                record.seen = record.resting = true;
                break;
            }
            if (!record.seen) {
                record.seen = true;
                record.resting = resting;
                // Bullet may list the two bodies either way round. Side A is the collider whose id
                // is key.a: if that is 4 and slotA has id 9, the sides are swapped.
                bool swap = slotA->id != key.a;
                record.slotA = swap ? slotB : slotA;
                record.slotB = swap ? slotA : slotB;
                record.a = record.slotA->raw;
                record.b = record.slotB->raw;
                bool trigger = slotA->trigger || slotB->trigger;
                // A pair not yet announced has no earlier event to close, so a change of kind
                // counts only after its Enter.
                record.switched = record.notified && trigger != record.trigger;
                record.trigger = trigger;
                record.contactsA.clear();
                record.contactsB.clear();
                btVector3 va =
                    record.slotA->rigidbody ? record.slotA->rigidbody->preStepVelocity : btVector3(0, 0, 0);
                btVector3 vb =
                    record.slotB->rigidbody ? record.slotB->rigidbody->preStepVelocity : btVector3(0, 0, 0);
                // B's velocity as A sees it: with A still and B falling at (0, -3, 0) this is (0,
                // -3, 0), and Deliver hands B the negated (0, 3, 0).
                record.relativeVelocity = FromBullet(vb - va);
            }
            if (record.trigger) continue;
            // Bullet's normal points from the second object toward the first.
            bool aFirst = record.slotA == slotA;
            Vector3 normalOnA = FromBullet(aFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
            Vector3 where = FromBullet(point.getPositionWorldOnB());
            record.contactsA.push_back({where, normalOnA, point.getDistance()});
            record.contactsB.push_back({where, -normalOnA, point.getDistance()});
        }
    }
}

namespace {

// The values index the name tables below, so the orders must match: Exit is 2, the third name.
enum PairEvent { Enter, Stay, Exit };

const char* TriggerName(int kind) {
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return names[kind];
}
const char* CollisionName(int kind) {
    static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    return names[kind];
}

template <class F>
void DeliverTo(GameObject& object, const char* method, F&& call) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    // The size is read afresh on each turn, since a callback may add or remove components.
    for (size_t i = 0; i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        if (!behaviour || !behaviour->IsAlive()) continue;
        Engine::Guard(behaviour, method, [&] { call(*behaviour); });
    }
}

// To the collider's object and, when it differs, to its rigid body's object.
template <class F>
void DeliverToSide(Collider& self, Rigidbody* rigidbody, const char* method, F&& call) {
    GameObject& object = self.gameObject();
    // `call` is passed on without forwarding because the second delivery may need it again. The
    // rigid body's life is checked after this one, whose callbacks may have destroyed it.
    DeliverTo(object, method, call);
    if (rigidbody && rigidbody->IsAlive() && &rigidbody->gameObject() != &object)
        DeliverTo(rigidbody->gameObject(), method, call);
}

}  // namespace

// Tells side A, then side B. A's callbacks can destroy or disable either collider, so the record
// is looked at again before B is told.
void PhysicsSystem::Deliver(PairRecord& record, int kind) {
    Collider* a = record.a.Get();
    Collider* b = record.b.Get();
    if (!a || !b) return;
    Rigidbody* rbA = record.slotA->rigidbody ? record.slotA->rigidbody->raw : nullptr;
    Rigidbody* rbB = record.slotB->rigidbody ? record.slotB->rigidbody->raw : nullptr;
    if (record.trigger) {
        const char* method = TriggerName(kind);
        auto send = [kind](Behaviour& behaviour, Collider& other) {
            if (kind == Enter) behaviour.OnTriggerEnter(other);
            if (kind == Stay) behaviour.OnTriggerStay(other);
            if (kind == Exit) behaviour.OnTriggerExit(other);
        };
        DeliverToSide(*a, rbA, method, [&](Behaviour& behaviour) { send(behaviour, *b); });
        // SendExits has already sent this pair's Exit from within A's callback; going on could
        // give B an Enter or Stay after its Exit.
        if (record.ended) return;
        if (Collider* other = record.a.Get(); other && record.b)
            DeliverToSide(*b, rbB, method, [&](Behaviour& behaviour) { send(behaviour, *other); });
        return;
    }
    const char* method = CollisionName(kind);
    auto send = [kind](Behaviour& behaviour, const Collision& collision) {
        if (kind == Enter) behaviour.OnCollisionEnter(collision);
        if (kind == Stay) behaviour.OnCollisionStay(collision);
        if (kind == Exit) behaviour.OnCollisionExit(collision);
    };
    // Builds one side's view: the other collider's objects, contacts with normals toward the
    // receiver, and the other's relative velocity. An Exit has no contacts left to show.
    auto collisionWith = [&](Collider& other, Rigidbody* otherBody, const std::vector<ContactPoint>& contacts,
                             const Vector3& relative) {
        Collision collision;
        collision.gameObject = &other.gameObject();
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.transform = &other.transform();
        if (kind != Exit) collision.contacts = contacts;
        collision.relativeVelocity = relative;
        return collision;
    };
    Collision forA = collisionWith(*b, rbB, record.contactsA, record.relativeVelocity);
    DeliverToSide(*a, rbA, method, [&](Behaviour& behaviour) { send(behaviour, forA); });
    if (record.ended || !record.a || !record.b) return;
    Collision forB = collisionWith(*a, rbA, record.contactsB, -record.relativeVelocity);
    DeliverToSide(*b, rbB, method, [&](Behaviour& behaviour) { send(behaviour, forB); });
}

// Picks the event for each pair: Exit when unseen, Enter when new, Stay when known and not
// resting. It walks a copy of the order and looks keys up again, because a callback that disables
// a collider makes SendExits edit both pairOrder and the map.
void PhysicsSystem::DispatchPairs() {
    dispatchOrder.assign(pairOrder.begin(), pairOrder.end());
    for (const PairKey& key : dispatchOrder) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        PairRecord& record = *it->second;
        if (!record.seen) {
            // The pair leaves the map before its callback runs, so a collider disabled inside it
            // cannot make SendExits find the pair and send a second Exit.
            auto owned = std::move(it->second);
            pairs.erase(it);
            if (owned->notified) Deliver(*owned, Exit);
            retiredPairs.push_back(std::move(owned));
            continue;
        }
        if (std::exchange(record.switched, false)) {
            // The flag already holds the new kind and is flipped back for the Exit: a collision
            // that became a trigger gets OnCollisionExit, then, with `notified` cleared,
            // OnTriggerEnter.
            record.trigger = !record.trigger;
            Deliver(record, Exit);
            record.trigger = !record.trigger;
            record.notified = false;
            // The Exit callback may have removed the pair; `record` still refers to a live object,
            // held in retiredPairs.
            if (!pairs.contains(key)) continue;
        }
        bool entering = !record.notified;
        // Set before delivery, so a collider disabled inside its own Enter callback still gets an
        // Exit from SendExits.
        record.notified = true;
        if (entering || !record.resting) Deliver(record, entering ? Enter : Stay);
    }
    // Every live pair has its one key in the order, so equal sizes mean no pair ended.
    if (pairOrder.size() != pairs.size())
        std::erase_if(pairOrder, [this](const PairKey& key) { return !pairs.contains(key); });
    // Records return to the pool after the loop, when no delivery in it still holds a reference to
    // one.
    for (auto& record : retiredPairs) spareRecords.push_back(std::move(record));
    retiredPairs.clear();
}

std::unique_ptr<PhysicsSystem::PairRecord> PhysicsSystem::TakeRecord() {
    if (spareRecords.empty()) {
        // Records come in batches, with room for a few contacts each, and the lists that name
        // them grow with them.
        constexpr size_t batch = 16;
        // The first call makes 16 records and room for 16; needing a 17th at once raises both to
        // 32.
        ReservePairs(recordsMade + batch);
        for (size_t i = 0; i < batch; ++i) {
            auto record = std::make_unique<PairRecord>();
            record->contactsA.reserve(4);
            record->contactsB.reserve(4);
            spareRecords.push_back(std::move(record));
        }
        recordsMade += batch;
    }
    std::unique_ptr<PairRecord> record = std::move(spareRecords.back());
    spareRecords.pop_back();
    record->Reset();
    return record;
}

void PhysicsSystem::ReservePairs(size_t records) {
    pairs.reserve(records);
    pairOrder.reserve(records);
    dispatchOrder.reserve(records);
    retiredPairs.reserve(records);
    spareRecords.reserve(records);
}

void PhysicsSystem::SendExits(ColliderSlot& slot) {
    // The leaving records go to the retired list first: an Exit callback may disable another
    // collider, which leaves through here again and adds its own behind them.
    size_t first = retiredPairs.size();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.a == slot.id || it->first.b == slot.id) {
            retiredPairs.push_back(std::move(it->second));
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    size_t last = retiredPairs.size();
    if (first == last) return;
    // The keys go now: if the same two colliders touched again before the next dispatch,
    // CollectPairs would list their key a second time.
    std::erase_if(pairOrder, [this](const PairKey& key) { return !pairs.contains(key); });
    // A record may be in the middle of its own delivery (a callback disabled its collider): it
    // stays allocated until the dispatch ends.
    for (size_t i = first; i < last; ++i) {
        // `last` was fixed before the callbacks, so records a nested call appends are left to that
        // call.
        PairRecord& record = *retiredPairs[i];
        if (record.notified && !unloading) Deliver(record, Exit);
        // Set after the Exit, because Deliver stops before side B once a record has ended.
        record.ended = true;
    }
}
}  // namespace hh
