/*
 * Runs a navigation agent frame by frame in a small baked world and checks where it goes, how fast
 * it moves and when it replans. Most tests bake a room, spawn an agent, give it a destination and
 * step time until its velocity is zero, then compare the end point and the recorded trail with the
 * expected geometry. The fixture's grid, frame time and captured log are shared by the helpers, so
 * a source or obstacle spawned mid-test affects the agents already there. Expected end points
 * often sit on grid cell centres rather than on the requested coordinates.
 */
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "tests/platform/nav/NavWorld.h"

namespace hh {
namespace {

// Distance over the ground, with height left out, so an agent's base offset or a raised floor
// doesn't count as an error.
float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(b.x - a.x, b.z - a.z));
}

class NavMeshAgentTest : public test::NavWorld {
protected:
    // Runs frames until the agent stands still (or the time runs out), recording where it went.
    std::vector<Vector3> WalkUntilStill(NavMeshAgent& agent, float maxSeconds = 20) {
        std::vector<Vector3> trail{agent.transform().Position()};
        for (int frame = 0; frame < static_cast<int>(maxSeconds / frameTime); ++frame) {
            StepFrames(1);
            trail.push_back(agent.transform().Position());
            // A fresh agent has zero velocity, so the check waits until the fourth frame;
            // otherwise the walk could end before it begins. Running out of time is not reported
            // here: callers notice it through their position checks.
            if (frame > 2 && glm::length(agent.Velocity()) == 0) break;
        }
        return trail;
    }
};

TEST_F(NavMeshAgentTest, CrossesARoomRoundTheWallAndStopsWithinStoppingDistance) {
    // The wall leaves a passage only beyond z = 2. The straight line to the goal is 6 long, but
    // the way round the wall's end, 0.5 clear of it, is about 13, hence the bound of 12 on the
    // planned length.
    const Bounds divider = test::WallBox(-0.15f, -5, 0.15f, 2);
    BakeRoom({divider});
    NavMeshAgent* agent = SpawnAgent({-3, 0, -3});
    agent->stoppingDistance = 0.5f;
    const Vector3 goal{3, 0, -3};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 12.0f);

    std::vector<Vector3> trail = WalkUntilStill(*agent);
    for (const Vector3& p : trail) EXPECT_GE(test::FootprintDistance(p, divider), 0.5f - 1e-3f);
    float topSpeed = 0;
    for (size_t k = 1; k < trail.size(); ++k)
        topSpeed = std::max(topSpeed, Flat(trail[k - 1], trail[k]) / frameTime);
    EXPECT_NEAR(topSpeed, agent->speed, 0.05f);
    // Braked to a stop at the stopping distance, not short of it and not past it.
    EXPECT_NEAR(Flat(agent->transform().Position(), goal), 0.5f, 0.02f);
    // The remaining distance is measured to the goal itself, not to the point where braking ends,
    // so it reads 0.5 here and not 0.
    EXPECT_NEAR(agent->RemainingDistance(), 0.5f, 0.02f);
    EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
    // About the path's length at 3.5 units per second, plus speeding up and braking.
    EXPECT_NEAR(static_cast<float>(trail.size()) * frameTime, planned / agent->speed, 1.5f);
}

TEST_F(NavMeshAgentTest, AcceleratesTurnsTowardItsMotionAndBrakes) {
    BakeRoom();
    NavMeshAgent* agent = SpawnAgent({3, 0, 0});  // facing +Z; the destination lies along -X
    agent->SetDestination({-3, 0, 0});
    // A second agent on a parallel lane of the same length. Both get their destination before the
    // first frame, so waiting for one to stop is enough to check both at the end.
    NavMeshAgent* sliding = SpawnAgent({3, 0, 2});
    sliding->updateRotation = false;
    sliding->SetDestination({-3, 0, 2});
    StepFrames(1);
    EXPECT_NEAR(glm::length(agent->Velocity()), agent->acceleration * frameTime, 1e-3f);
    // Velocity points straight at the destination from the first frame, while the body still faces
    // +Z: moving doesn't wait for turning.
    EXPECT_NEAR(agent->Velocity().x, -glm::length(agent->Velocity()), 1e-4f);

    StepSeconds(0.25f);
    // 120 degrees per second: a quarter turn takes 0.75 s.
    float turned = math::Angle(agent->transform().Forward(), math::Forward);
    // The extra frame is the single step taken above, during which the agent was already turning.
    EXPECT_NEAR(turned, 120.0f * (0.25f + frameTime), 3.0f);
    StepSeconds(0.75f);
    EXPECT_NEAR(math::Angle(agent->transform().Forward(), Vector3(-1, 0, 0)), 0.0f, 0.5f);
    EXPECT_NEAR(glm::length(agent->Velocity()), agent->speed, 1e-3f);

    WalkUntilStill(*agent);
    EXPECT_LT(Flat(agent->transform().Position(), {-3, 0, 0}), 0.01f);
    EXPECT_LT(Flat(sliding->transform().Position(), {-3, 0, 2}), 0.01f);
    EXPECT_EQ(sliding->transform().Forward(), math::Forward);
}

TEST_F(NavMeshAgentTest, ReroutesWhenAnObstacleInItsWayIsEnabledAndAgainWhenDisabled) {
    BakeRoom();
    NavMeshObstacle* crate = SpawnObstacle({0, 0.5f, 0}, {1, 1, 3});
    // Disabled before the agent plans, so the first path ignores the crate and has just two
    // corners, start and goal.
    crate->SetEnabled(false);
    NavMeshAgent* agent = SpawnAgent({-4, 0, 0.05f});
    const Vector3 goal{4, 0, 0.05f};
    agent->SetDestination(goal);
    ASSERT_EQ(agent->Path().corners.size(), 2u);
    StepSeconds(0.3f);

    crate->SetEnabled(true);
    StepFrames(1);
    // No new SetDestination is made: one frame after the crate changes, the agent has replanned by
    // itself. The crate reaches z = 1.5, so with 0.5 clearance the path must swing out to about z
    // = 2.
    ASSERT_GT(agent->Path().corners.size(), 2u);
    const Bounds box = crate->WorldBounds();
    for (const Vector3& c : agent->Path().corners) EXPECT_GE(test::FootprintDistance(c, box), 0.5f - 1e-3f);
    float detour = agent->RemainingDistance();
    EXPECT_GT(detour, Flat(agent->transform().Position(), goal) + 0.5f);

    crate->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(agent->Path().corners.size(), 2u);
    EXPECT_LT(agent->RemainingDistance(), detour);
    WalkUntilStill(*agent);
    EXPECT_LT(Flat(agent->transform().Position(), goal), 0.01f);
}

TEST_F(NavMeshAgentTest, WalksRoundAnObstacleThatAppearsAndStaysClearOfIt) {
    BakeRoom();
    NavMeshAgent* agent = SpawnAgent({-4, 0, 0.05f});
    agent->SetDestination({4, 0, 0.05f});
    StepSeconds(0.3f);
    NavMeshObstacle* crate = SpawnObstacle({0, 0.5f, 0}, {1, 1, 3});
    const Bounds box = crate->WorldBounds();
    // The trail is checked here, not just the corners, so cutting a corner between two frames'
    // positions would show up as well.
    std::vector<Vector3> trail = WalkUntilStill(*agent);
    for (const Vector3& p : trail) EXPECT_GE(test::FootprintDistance(p, box), 0.5f - 1e-3f);
    EXPECT_LT(Flat(agent->transform().Position(), {4, 0, 0.05f}), 0.01f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationStopsAtTheNearestPointAndLogsOnce) {
    // This wall spans the whole room, so no way round exists. Its west face at -0.15 less the 0.5
    // radius gives -0.65, and the nearest cell centre beyond that is x = -0.7, where the agent
    // ends.
    BakeRoom({test::WallBox(-0.15f, -5, 0.15f, 5)});
    NavMeshAgent* agent = SpawnAgent({-3, 0, 1.1f});
    // Asked again and again, as a chasing enemy does.
    for (int k = 0; k < 5; ++k) {
        // True even though the goal can't be reached: a partial path still counts as accepted.
        EXPECT_TRUE(agent->SetDestination({3, 0, 1.05f}));
        StepSeconds(0.1f);
    }
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    WalkUntilStill(*agent);
    EXPECT_LT(Flat(agent->transform().Position(), {-0.7f, 0, 1.1f}), 0.01f);
    EXPECT_EQ(log->Count("is unreachable"), 1u);

    // A reachable destination in between re-arms the report.
    agent->SetDestination({-3, 0, 1.1f});
    agent->SetDestination({3, 0, 1.05f});
    EXPECT_EQ(log->Count("is unreachable"), 2u);
}

TEST_F(NavMeshAgentTest, DestinationsOffTheGridEndAtTheNearestReachablePoint) {
    BakeRoom({test::WallBox(-0.15f, -5, 0.15f, 2)});
    struct Case {
        const char* what;
        Vector3 target;
        Vector3 end;
        NavPathStatus status;
    };
    // A target slightly off the walkable area is moved to the nearest walkable cell and still
    // counts as Complete. For the wall, x = 0.7 is 0.6 away and x = -0.7 is 0.8 away, so the east
    // side wins although the agent starts in the west. The target at z = 30 is too far for that
    // and gives Partial.
    const Case cases[] = {
        {"inside the wall", {0.1f, 0, -3.1f}, {0.7f, 0, -3.1f}, NavPathStatus::Complete},
        {"in the eroded margin", {-4.9f, 0, 3.1f}, {-4.5f, 0, 3.1f}, NavPathStatus::Complete},
        {"far off the floor", {-3.1f, 0, 30}, {-3.1f, 0, 4.5f}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = SpawnAgent({-3.1f, 0, -3.1f});
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
        EXPECT_EQ(agent->PathStatus(), c.status) << c.what;
        // Destination() returns the adjusted end point, not the requested one, which lets a caller
        // compare it with the agent's position to detect arrival.
        EXPECT_LT(Flat(agent->Destination(), c.end), 0.01f) << c.what;
        WalkUntilStill(*agent);
        // As a patrolling enemy checks that he has arrived.
        EXPECT_LT(glm::length(agent->transform().Position() - agent->Destination()), 0.01f) << c.what;
        Engine::Get().Destroy(&agent->gameObject());
    }
    // The log is shared by all three cases, so the count of one means that the two Complete cases
    // reported nothing.
    EXPECT_EQ(log->Count("is unreachable"), 1u);
}

TEST_F(NavMeshAgentTest, ReplansWhenSomethingElseMovesIt) {
    const Bounds divider = test::WallBox(-0.15f, -5, 0.15f, 2);
    BakeRoom({divider});
    NavMeshAgent* agent = SpawnAgent({-3, 0, -3});
    const Vector3 goal{3, 0, -3};
    agent->SetDestination(goal);
    StepSeconds(0.5f);
    // Pushed through the wall: the old corners would lead it back across the wall and round its end.
    agent->transform().SetPosition({2, 0, -1});
    std::vector<Vector3> trail = WalkUntilStill(*agent);
    for (const Vector3& p : trail) EXPECT_GE(test::FootprintDistance(p, divider), 0.5f - 1e-3f);
    EXPECT_LT(Flat(agent->transform().Position(), goal), 0.01f);
    // From the new position the goal is about 2.2 away, well under a second at full speed. The old
    // route round the wall is over 12 long and would take more than 3 seconds, so this bound fails
    // if the old corners are kept.
    EXPECT_LT(static_cast<float>(trail.size()) * frameTime, 1.5f);

    // A stop request is a destination where the agent stands.
    agent->SetDestination({-3, 0, 3});
    StepSeconds(0.5f);
    agent->SetDestination(agent->transform().Position());
    StepFrames(1);
    // One frame is enough here, unlike isStopped, which brakes gradually.
    EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
}

TEST_F(NavMeshAgentTest, PlansOnceTheGridIsBakedAndFollowsTheFloorHeight) {
    NavMeshAgent* agent = SpawnAgent({-3, 0.9f, 0});
    agent->baseOffset = 0.9f;
    // The call returns false because nothing is baked yet, but the request is kept: the agent sets
    // off once the floors below exist, without being asked again.
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    EXPECT_TRUE(log->Contains("the grid is not baked"));
    // A stage raised 0.4 over the east half.
    SpawnSource(test::FloorBox(-5, -5, 5, 5));
    SpawnSource(Bounds::FromMinMax({0, -1, -5}, {5, 0.4f, 5}));
    WalkUntilStill(*agent);
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    Vector3 end = agent->transform().Position();
    EXPECT_LT(Flat(end, {3, 0, 0}), 0.01f);
    EXPECT_NEAR(end.y, 0.4f + 0.9f, 1e-4f);
    // The destination lies on the floor at 0.4, while the agent's transform sits baseOffset
    // higher, at 1.3.
    EXPECT_NEAR(agent->Destination().y, 0.4f, 1e-4f);
}

TEST_F(NavMeshAgentTest, StoppedOrDisabledAgentsHoldStill) {
    BakeRoom();
    NavMeshAgent* agent = SpawnAgent({-4, 0, 0});
    agent->SetDestination({4, 0, 0});
    StepSeconds(1);
    agent->isStopped = true;
    // Brakes at its acceleration from 3.5 units per second: under half a second.
    EXPECT_TRUE(StepUntil([&] { return glm::length(agent->Velocity()) == 0; }, 0.5f));
    Vector3 held = agent->transform().Position();
    StepSeconds(0.5f);
    EXPECT_EQ(agent->transform().Position(), held);
    // Stopping keeps the path, so clearing isStopped below resumes the walk with no new
    // destination.
    EXPECT_TRUE(agent->HasPath());

    agent->isStopped = false;
    StepSeconds(0.5f);
    EXPECT_GT(glm::length(agent->Velocity()), 0.0f);
    agent->SetEnabled(false);
    // Disabling, by contrast, drops the path and the velocity at once, before another frame runs.
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
    held = agent->transform().Position();
    StepSeconds(0.5f);
    EXPECT_EQ(agent->transform().Position(), held);
    EXPECT_FALSE(agent->SetDestination({4, 0, 0}));
    EXPECT_TRUE(log->Contains("NavMeshAgent.SetDestination on 'agent': the agent is not active and enabled"));
}

TEST_F(NavMeshAgentTest, WarpSnapsOntoTheGridAndReplans) {
    BakeRoom({test::WallBox(-0.15f, -5, 0.15f, 2)});
    NavMeshAgent* agent = SpawnAgent({-3, 0, -3});
    // Start and goal are on the same side of the wall, so this path is a straight 6. A remaining
    // distance above 6 after the warp therefore comes from a path planned from the new position,
    // with no frame stepped in between.
    agent->SetDestination({-3, 0, 3});
    ASSERT_TRUE(agent->Warp({0.05f, 0, -3.05f}));  // inside the wall: lands on its nearer east side
    EXPECT_LT(Flat(agent->transform().Position(), {0.7f, 0, -3.1f}), 1e-4f);
    EXPECT_GT(agent->RemainingDistance(), 6.0f);  // now round the wall's end
    // This point is 25 beyond the room's edge on both axes, too far to snap to a cell, so the warp
    // is refused.
    EXPECT_FALSE(agent->Warp({30, 0, 30}));
}

}  // namespace
}  // namespace hh
