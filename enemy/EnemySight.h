#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

class EnemyData;
class Item;
class Player;

// The enemy's vision cone: a flat fan of rays cast every physics step from the sight transform,
// and drawn on screen clipped by what the rays hit at that step, white, or yellow while he sees
// something.
class EnemySight : public hh::Behaviour {
public:
    static constexpr hh::Color clearColor{1, 1, 1, 1};
    static constexpr hh::Color seenColor{1, 0.92156863f, 0.015686275f, 1};
    // An item counts as moved from its place from this squared distance on.
    static constexpr float displacedSquared = 9.9999994e-11f;
    static constexpr float itemChaseSpeed = 8;
    static constexpr float playerChaseSpeed = 12;

    hh::Ref<EnemyData> data;
    // The alpha of the content's material, kept when the colour changes.
    float coneAlpha = 1;
    // The cone showed yellow at the last cast: onSighted is raised when it turns yellow.
    bool coneSeen = false;

    static void Describe(hh::TypeBuilder<EnemySight>& type);

    void Start() override;
    void FixedUpdate() override;
    void OnRenderObject() override;

    // Sets `sightEnable` to `state` after `delay` seconds of game time (0: the next frame).
    hh::Routine ChangeSight(bool state, float delay);
    void EnableSight(float delay);
    void DisableSight(float delay);

    // Where ray `i` of the fan starts and points.
    hh::Vector3 Origin() const;
    hh::Vector3 RayDirection(int i) const;

private:
    // Where the fan starts and the axes it turns about and from, read once for all its rays.
    struct Fan {
        hh::Vector3 origin, up, forward;
    };
    Fan CurrentFan() const;
    hh::Vector3 RayDirection(int i, const Fan& fan) const;
    // Casts the drawn fan's rays (one more than the seeing ones: both edges) against
    // `targetLayer`, triggers left out, and keeps how far each reaches; hits of the seeing rays
    // are inspected when `inspect`.
    void CastFan(bool inspect);
    // The drawn fan's rays: `rayCount` + 1 (none for a negative count).
    size_t FanSize() const;
    // How far a ray of the last cast reached: to its hit, else its full length.
    float Reach(const hh::RaycastHit& hit) const;
    // Looks at what a ray hit; false when it is neither an item nor the player.
    bool Inspect(const hh::RaycastHit& hit);
    // One of his own items moved from its place starts a chase.
    void SeeItem(Item& item);
    // The player carrying anything is seen; carrying one of his items starts a chase.
    void SeePlayer(Player& player);
    bool IsOwn(const Item& item) const;

    // The fan's rays and their hits at the last cast, `rayCount` + 1 of them, kept so that a step
    // allocates nothing; no hits while the sight is off.
    std::vector<hh::Vector3> directions;
    std::vector<hh::RaycastHit> hits;
};
