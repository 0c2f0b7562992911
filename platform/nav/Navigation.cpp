/*
 * Forwards static queries to the current NavSystem, looked up afresh on each call: the radius
 * overload of CalculatePath goes through the system itself, the other queries straight to its
 * grid.
 */
#include "platform/nav/Navigation.h"

#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"

namespace hh {

namespace {

NavSystem* RequireSystem(const char* operation) {
    NavSystem* system = NavSystem::Current();
    if (!system) Debug::LogError("Navigation.{}: the engine has no NavSystem", operation);
    return system;
}

}  // namespace

bool Navigation::CalculatePath(const Vector3& start, const Vector3& goal, NavPath& path) {
    // Clearing comes before the system lookup so the early return does not hand back the previous
    // query's path.
    path.Clear();
    NavSystem* system = RequireSystem("CalculatePath");
    if (!system) return false;
    system->Grid().FindPath(start, goal, path);
    // Any status but Failed counts as success; a caller that needs finer detail reads
    // `path.status`.
    return path.status != NavPathStatus::Failed;
}

bool Navigation::CalculatePath(const Vector3& start, const Vector3& goal, float agentRadius, NavPath& path,
                               std::span<const Bounds> obstacles) {
    path.Clear();
    NavSystem* system = RequireSystem("CalculatePath");
    if (!system) return false;
    system->FindPath(start, goal, agentRadius, path, obstacles);
    return path.status != NavPathStatus::Failed;
}

std::optional<Vector3> Navigation::SamplePosition(const Vector3& point, float maxDistance) {
    NavSystem* system = RequireSystem("SamplePosition");
    if (!system) return std::nullopt;
    return system->Grid().NearestWalkable(point, maxDistance);
}

bool Navigation::Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit) {
    NavSystem* system = RequireSystem("Raycast");
    // With no system the ray counts as blocked at `from`, so a caller does not take the way for
    // clear.
    hit = system ? system->Grid().Raycast(from, to) : NavRaycastHit{true, from, 0};
    return hit.hit;
}

}  // namespace hh
