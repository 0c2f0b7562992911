/*
 * Walks an agent along a planned path of corners. Plan asks the grid for the path and resets the
 * progress along it, and Step then uses it up frame by frame. Positions are handled at floor
 * level: baseOffset is taken off when the transform is read and added back when it is written.
 * `nextCorner` marks the first corner not yet reached, and both Step and PathLeft start from it.
 * `plannedVersion` and `placed` record the grid and the position that the path relies on, which is
 * how Step notices a stale one.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavSystem.h"

namespace hh {

namespace {

// Distances below this count as arrived.
constexpr float kArrivalSlack = 1e-4f;

// Ignores height: from (0, 0, 0) to (3, 5, 4) is 5.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(b.x - a.x, b.z - a.z));
}

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() {
    NavSystem* system = NavSystem::Current();
    if (!system) {
        Debug::LogError("NavMeshAgent on '{}': the engine has no NavSystem; the agent stays put",
                        gameObject().name);
        return;
    }
    system->AddAgent(*this);
    // Room for the corners of a long way across a house, so that planning in play does not grow it.
    path.corners.reserve(kPathCornersReserved);
}

// The target is dropped along with the path, so enabling the agent again does not resume the old
// trip.
void NavMeshAgent::OnDisable() {
    if (NavSystem* system = NavSystem::Current()) system->RemoveAgent(*this);
    ResetPath();
}

// A Partial path counts as success. The target is kept even when planning fails, so Step plans
// again once the grid changes or the agent is moved.
bool NavMeshAgent::SetDestination(const Vector3& destination) {
    if (!IsActiveAndEnabled()) {
        Debug::LogError("NavMeshAgent.SetDestination on '{}': the agent is not active and enabled",
                        gameObject().name);
        return false;
    }
    NavSystem* system = NavSystem::Current();
    if (!system) return false;
    target = destination;
    hasTarget = true;
    Plan(system->Grid());
    return path.status != NavPathStatus::Failed;
}

void NavMeshAgent::ResetPath() {
    hasTarget = false;
    path.Clear();
    nextCorner = 0;
    Stop();
}

// The point is snapped before anything is changed, so a failed warp leaves position, speed and
// path as they were.
bool NavMeshAgent::Warp(const Vector3& position) {
    NavSystem* system = NavSystem::Current();
    std::optional<Vector3> snapped = system ? system->Grid().NearestWalkable(position) : std::nullopt;
    if (!snapped) {
        Debug::LogError("NavMeshAgent.Warp on '{}': ({:.2f}, {:.2f}, {:.2f}) is not near the navigation grid",
                        gameObject().name, position.x, position.y, position.z);
        return false;
    }
    transform().SetPosition(*snapped + Vector3(0, baseOffset, 0));
    Stop();
    // The old corners lead from the old place, so a pending target needs a new path from here.
    if (hasTarget) Plan(system->Grid());
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    return HasPath() ? path.corners.back() : FloorPosition();
}

// Measured to the path's end without taking off stoppingDistance, so an agent that has halted
// short of it still reports about that distance.
float NavMeshAgent::RemainingDistance() const {
    return HasPath() ? PathLeft(FloorPosition()) : 0;
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavSystem* system = NavSystem::Current();
    return system && system->Grid().NearestWalkable(FloorPosition()).has_value();
}

void NavMeshAgent::Step(NavGrid& grid, float deltaTime) {
    // Compares with where the agent last put itself. Only a shift in XZ counts; a change of height
    // alone does not cause a new plan.
    bool moved = FlatDistance(FloorPosition(), placed) > kArrivalSlack;
    if (hasTarget && (grid.Version() != plannedVersion || moved)) Plan(grid);
    if (!HasPath()) {
        Stop();
        return;
    }
    // Velocity is divided by deltaTime below. Planning has already happened above, so a paused
    // game still gets up-to-date paths.
    if (deltaTime <= 0) return;
    Vector3 from = FloorPosition();
    // Negative when the agent already stands inside stoppingDistance, which the next test treats
    // as arrived.
    float left = PathLeft(from) - stoppingDistance;
    if (left <= kArrivalSlack) {
        Stop();
        return;
    }
    // A stopped agent wants speed 0 and so slows at its acceleration instead of halting at once.
    // For the braking cap, acceleration 8 with 0.5 units left gives sqrt(2 * 8 * 0.5), about 2.83;
    // at speed 3.5 braking begins about 0.77 units out.
    float wanted = isStopped ? 0 : speed;
    // The fastest speed from which braking at `acceleration` still stops at the stopping point.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * std::max(acceleration, 0.0f) * left));
    currentSpeed = math::MoveTowards(currentSpeed, wanted, acceleration * deltaTime);

    // Limited to `left`, so a long frame cannot carry the agent past its stopping point.
    float step = std::min(currentSpeed * deltaTime, left);
    Vector3 to = from;
    // One step may pass several corners. With step 1 and corners 0.4 and then 2 units on, the
    // first is reached, 0.6 remains, and the agent goes 0.6 / 2 = 30% of the way to the second,
    // height included. A corner at zero distance is simply passed.
    while (step > 0 && nextCorner < path.corners.size()) {
        const Vector3& corner = path.corners[nextCorner];
        float d = FlatDistance(to, corner);
        if (d > step) {
            to += (corner - to) * (step / d);
            break;
        }
        to = corner;
        step -= d;
        ++nextCorner;
    }
    velocity = (to - from) / deltaTime;
    if (updateRotation) FaceTowards(to - from, deltaTime);
    transform().SetPosition(to + Vector3(0, baseOffset, 0));
    // Remembered so that the next Step does not take this move for one made from outside.
    placed = to;
}

void NavMeshAgent::Plan(NavGrid& grid) {
    Vector3 from = FloorPosition();
    grid.FindPath(from, target, path);
    // Recorded before the outcome is checked, so a failed plan is not repeated every frame, only
    // after the grid changes or the agent is moved.
    plannedVersion = grid.Version();
    placed = from;
    nextCorner = 0;
    if (path.status == NavPathStatus::Failed) {
        // Logged once per run of failures; the next plan that does not fail rearms it.
        if (!reportedOffGrid) {
            Debug::LogError("NavMeshAgent on '{}': no path from ({:.2f}, {:.2f}, {:.2f}): {}",
                            gameObject().name, from.x, from.y, from.z,
                            grid.IsBaked() ? "it is not on the navigation grid" : "the grid is not baked");
        }
        reportedOffGrid = true;
        return;
    }
    reportedOffGrid = false;
    // The path starts where the agent stands, unless it first has to step onto the walkable area.
    // Standing on it, the agent takes its floor's height now rather than drifting to it on the way.
    if (FlatDistance(from, path.corners.front()) < kArrivalSlack) {
        // The first corner is already underfoot. If it is the only one, PathLeft is 0 and Step
        // stops at once.
        nextCorner = 1;
        placed = {from.x, path.corners.front().y, from.z};
        transform().SetPosition(placed + Vector3(0, baseOffset, 0));
    }
    if (path.status == NavPathStatus::Complete) {
        reportedUnreachable = false;
        return;
    }
    if (!reportedUnreachable) {
        const Vector3& end = path.corners.back();
        Debug::LogWarning(
            "NavMeshAgent on '{}': ({:.2f}, {:.2f}, {:.2f}) is unreachable; going to ({:.2f}, {:.2f}, "
            "{:.2f}), the nearest reachable point",
            gameObject().name, target.x, target.y, target.z, end.x, end.y, end.z);
    }
    reportedUnreachable = true;
}

Vector3 NavMeshAgent::FloorPosition() const {
    return transform().Position() - Vector3(0, baseOffset, 0);
}

// Sums flat distances from `from` to the next corner and on to the end; 0 once every corner is
// passed.
float NavMeshAgent::PathLeft(const Vector3& from) const {
    float length = 0;
    Vector3 at = from;
    for (size_t k = nextCorner; k < path.corners.size(); ++k) {
        length += FlatDistance(at, path.corners[k]);
        at = path.corners[k];
    }
    return length;
}

// Turns about the vertical axis only, by at most angularSpeed * deltaTime: 120 degrees per second
// over 0.05 s allows 6 degrees.
void NavMeshAgent::FaceTowards(const Vector3& direction, float deltaTime) {
    Vector3 flat{direction.x, 0, direction.z};
    // A vector this short has no usable direction to normalize, so the present rotation stays.
    if (glm::length(flat) < 1e-6f) return;
    Quaternion goal = math::LookRotation(glm::normalize(flat));
    transform().SetRotation(math::RotateTowards(transform().Rotation(), goal, angularSpeed * deltaTime));
}

// Leaves the path and target alone; the next motion accelerates from zero again.
void NavMeshAgent::Stop() {
    velocity = Vector3(0);
    currentSpeed = 0;
}

}  // namespace hh
