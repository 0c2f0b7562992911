#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Collider;
class Rigidbody;
class Transform;

// The first thing a cast met.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
};

// Queries of the physics world and the project's physics settings.
class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider of `mask` along the ray within `maxDistance`; colliders the ray starts
    // inside are not hit. Triggers are hit unless `hitTriggers` is false.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                        bool hitTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers, bool hitTriggers = true);
    // One ray from `origin` along each of `directions`, as many as `hits` holds: `hits[i]` is what
    // Raycast would give for ray i, with no collider where it meets nothing. Returns how many hit.
    // Rays from one point share one walk of the world, so a fan costs much less than its rays
    // cast one by one.
    static int RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                          std::span<RaycastHit> hits, float maxDistance = Infinity,
                          LayerMask mask = DefaultRaycastLayers, bool hitTriggers = true);
    // The first collider a sphere of `radius` meets moving from `origin` along `direction`; colliders
    // it starts overlapping do not stop it.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                           bool hitTriggers = true);
    // Fills `results` with up to its size of the colliders touching the sphere and returns how
    // many it wrote; allocates nothing.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                     LayerMask mask = LayerMask::Everything, bool hitTriggers = true);
    // The same for a box of `halfExtents` centred at `center` and turned by `rotation`.
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& rotation, std::span<Ref<Collider>> results,
                                  LayerMask mask = LayerMask::Everything, bool hitTriggers = true);

    // Stops (or restores) contacts and trigger events between two colliders.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // The project's collision matrix: whether colliders on layers `a` and `b` meet.
    static void SetLayerCollision(int a, int b, bool collide);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers that layer `layer` meets.
    static uint32_t CollisionMask(int layer);
    // Changes each time the matrix changes.
    static uint64_t MatrixVersion();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    // Applies transform moves and field changes to the world now instead of at the next step.
    static void SyncTransforms();

    // Back to the defaults: every layer meets every layer, gravity (0, -9.81, 0), default names.
    static void ResetSettings();
};

}  // namespace hh
