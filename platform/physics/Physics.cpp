/*
 * Offers physics queries and settings as static calls. Queries go to the current PhysicsSystem and
 * report nothing found when there is none. Gravity and the layer collision matrix live here in one
 * static Settings object, so they can be set before a system exists and outlast it. Gravity is
 * pushed to a running system, whereas matrix changes are marked by a version number that readers
 * can compare.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/physics/PhysicsSystem.h"

namespace hh {

namespace {

struct Settings {
    // One bit mask per layer: bit b of `matrix[a]` is set when layers a and b collide.
    // SetLayerCollision keeps it symmetric.
    std::array<uint32_t, LayerMask::LayerCount> matrix;
    uint64_t version = 1;
    Vector3 gravity{0, -9.81f, 0};

    Settings() { matrix.fill(LayerMask::Everything); }
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other globals.
Settings& Current() {
    static Settings settings;
    return settings;
}

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::LayerCount;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    // Without a system the call returns false and leaves `hit` as it was.
    return system && system->Raycast(origin, direction, &hit, maxDistance, mask, hitTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && system->Raycast(origin, direction, nullptr, maxDistance, mask, hitTriggers);
}

int Physics::RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                        std::span<RaycastHit> hits, float maxDistance, LayerMask mask, bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        // Resets the results so the caller does not read hits left from an earlier fan.
        for (RaycastHit& hit : hits) hit = {};
        return 0;
    }
    return system->RaycastFan(origin, directions, hits, maxDistance, mask, hitTriggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && system->SphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                   LayerMask mask, bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? system->OverlapSphere(position, radius, results, mask, hitTriggers) : 0;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                std::span<Ref<Collider>> results, LayerMask mask, bool hitTriggers) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? system->OverlapBox(center, halfExtents, rotation, results, mask, hitTriggers) : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && system->IsIgnored(a, b);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    // The check protects both the array index and the shift; an invalid layer changes nothing, not
    // even the version.
    if (!InRange(a) || !InRange(b)) return;
    Settings& settings = Current();
    // Both directions are written so either layer gives the same answer. For layers 3 and 5, bit 5
    // of `matrix[3]` and bit 3 of `matrix[5]` change together.
    auto set = [&](int layer, int other) {
        if (collide) {
            settings.matrix[layer] |= 1u << other;
        } else {
            settings.matrix[layer] &= ~(1u << other);
        }
    };
    set(a, b);
    set(b, a);
    ++settings.version;
}

// A layer out of range counts as ignored, in line with the mask of 0 that CollisionMask returns
// for it.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !InRange(a) || !InRange(b) || !(Current().matrix[a] & (1u << b));
}

uint32_t Physics::CollisionMask(int layer) {
    return InRange(layer) ? Current().matrix[layer] : 0;
}

// A caller that caches masks can compare this number with the one it saw last to tell whether to
// read them again.
uint64_t Physics::MatrixVersion() {
    return Current().version;
}

Vector3 Physics::Gravity() {
    return Current().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    // Stored first, so the value is kept even when no system is running to receive it.
    Current().gravity = gravity;
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Sync(true);
}

void Physics::ResetSettings() {
    // A fresh Settings starts at version 1, which could equal a number some reader already saw.
    // Carrying the count on, say from 7 to 8, makes the reset show up as a change.
    uint64_t version = Current().version;
    Current() = Settings();
    Current().version = version + 1;
    LayerMask::ResetLayerNames();
    // The running system has to be told of the restored gravity, as in SetGravity.
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->SetGravity(Current().gravity);
}

}  // namespace hh
