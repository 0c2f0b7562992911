#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavPath.h"

namespace hh {

class NavGrid;

// Moves its object along paths on the navigation grid: accelerates to `speed`, turns toward its
// motion at `angularSpeed`, brakes to stop within `stoppingDistance` of the destination, and re-plans
// whenever the grid changes or something else moves its transform. An unreachable destination takes
// it to the nearest reachable point.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120;    // degrees per second
    float acceleration = 8;      // units per second squared, speeding up and braking alike
    float stoppingDistance = 0;  // stops this far (along the path) from the destination
    bool autoBraking = true;     // slows down so as to stop there rather than halting at once
    float baseOffset = 0;        // height of the transform above the floor
    bool isStopped = false;      // brakes and holds still while true, keeping the path
    bool updateRotation = true;  // turns the transform toward its motion

    static void Describe(TypeBuilder<NavMeshAgent>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Plans a path to `target` now; false when the agent is inactive, disabled or off the grid.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent stands still.
    void ResetPath();
    // Moves the agent to the walkable point nearest to `position`; false when there is none.
    bool Warp(const Vector3& position);

    // The end of the path (the reachable point nearest to the requested target), or the agent's
    // position when it has no path.
    Vector3 Destination() const;
    Vector3 Velocity() const { return velocity; }
    // Distance left along the path; 0 without one.
    float RemainingDistance() const;
    bool HasPath() const { return !path.corners.empty(); }
    // Paths are planned at once, never in the background.
    bool PathPending() const { return false; }
    NavPathStatus PathStatus() const { return path.status; }
    const NavPath& Path() const { return path; }
    bool IsOnNavMesh() const;

    // One frame of motion; the NavSystem calls it for every enabled agent.
    void Step(NavGrid& grid, float deltaTime);

private:
    void Plan(NavGrid& grid);
    Vector3 FloorPosition() const;
    float PathLeft(const Vector3& from) const;
    void FaceTowards(const Vector3& direction, float deltaTime);
    void Stop();

    Vector3 velocity{0};
    float currentSpeed = 0;
    static constexpr size_t kPathCornersReserved = 64;
    NavPath path;
    size_t nextCorner = 0;
    Vector3 target{0};
    bool hasTarget = false;
    uint64_t plannedVersion = 0;
    Vector3 placed{0};  // where the agent last put itself (floor height)
    bool reportedUnreachable = false;
    bool reportedOffGrid = false;
};

}  // namespace hh
