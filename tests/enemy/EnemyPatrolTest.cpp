/*
 * Runs homeowners on a small floor and checks how they choose home points, walk to them and pause.
 * Some tests let the whole patrol run and sample it frame by frame, others call the home's random
 * choice directly. The parameterised test stops the enemy's own routines first, so that a new
 * destination can come from the home point he walks into.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "enemy/HomePoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/support/EnemyWorld.h"

namespace {

using namespace hh;

class EnemyPatrolTest : public test::EnemyWorld {};

TEST_F(EnemyPatrolTest, WalksBetweenHomePointsPausingAtEach) {
    const std::vector<Vector3> points{{3, 0, 3}, {-3, 0, -3}};
    Home* home = SpawnHome(points);
    EnemyData* data = SpawnEnemy({0, 0, 0}, home);

    std::set<int> visited;
    int atPointFrames = 0;
    int longestPause = 0;
    int pause = 0;
    // 40 seconds at 60 frames a second, room for several walks and pauses.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        StepFrames(1);
        Vector3 at = data->transform().Position();
        bool still = data->agentSpeed < 0.01f;
        for (int i = 0; i < 2; ++i) {
            if (FlatDistance(at, points[i]) < 0.3f) {
                visited.insert(i);
                ++atPointFrames;
            }
        }
        // Counts still frames in a row and falls back to 0 as soon as he moves, so separate short
        // stops do not add up to a long one.
        pause = still ? pause + 1 : 0;
        longestPause = std::max(longestPause, pause);
        // A speed of 0 is skipped, since the range of 3 to 4 holds only once a walk has been given
        // its speed.
        if (data->speed != 0) {
            EXPECT_GE(data->speed, 3.0f);
            EXPECT_LE(data->speed, 4.0f);
            EXPECT_EQ(data->agent->speed, data->speed);
        }
    }
    EXPECT_EQ(visited.size(), 2u);
    // 55 frames are about 0.92 s, a little slack under the full second.
    EXPECT_GE(longestPause, 55) << "he pauses at least a second at a point";
    EXPECT_NEAR(data->destination.y, data->transform().Position().y, 1e-4f);
    EXPECT_TRUE(log->Errors().empty());
}

// The enemy is walked straight into point A with his own routines stopped; A either sends him
// on to B after 1 to 7 seconds or leaves him there.
struct RedirectCase {
    const char* name;
    // He belongs to a second home, so point A is not one of his.
    bool otherHome;
    bool underSight;
    bool attackingToItem;
    bool attackingToPlayer;
    bool redirected;
};

class EnemyHomePointTest : public test::EnemyWorld, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(EnemyHomePointTest, SendsOnlyAnIdleEnemyOfItsOwnHome) {
    const RedirectCase& c = GetParam();
    const Vector3 a{2, 0, 0};
    const Vector3 b{-3, 0, 3};
    Home* home = SpawnHome({a, b});
    Home* elsewhere = SpawnHome({{-4, 0, -4}});
    // His home has two points, so a redirect from A can lead only to B, which is what the loop
    // below looks for.
    EnemyData* data = SpawnEnemy({0, 0, 0}, c.otherHome ? elsewhere : home);
    StepFrames(2);
    // The two frames before this let his routines start; stopped earlier, they could still begin
    // and pick a destination of their own.
    data->enemy->StopAllCoroutines();
    data->enemy->SetDestination(a);
    data->underSight = c.underSight;
    data->sightEnable = !c.underSight;  // a running cone recomputes the flag every step
    data->attackingToItem = c.attackingToItem;
    data->attackingToPlayer = c.attackingToPlayer;

    // -1 means not sent on yet. The loop ends at the first frame whose destination is B, so frame
    // 120 gives 2 s. Nine seconds cover the walk of about 1 s and the longest wait of 7 s, and a
    // case that is not redirected runs them out with -1 kept.
    float leftAt = -1;
    for (int frame = 0; frame < 60 * 9 && leftAt < 0; ++frame) {
        StepFrames(1);
        if (FlatDistance(data->destination, b) < 0.01f) leftAt = static_cast<float>(frame) / 60;
    }
    EXPECT_EQ(leftAt >= 0, c.redirected) << c.name;
    if (c.redirected) {
        EXPECT_GE(leftAt, 1.0f) << "arrives after ~1 s, then waits 1 to 7 s";
        EXPECT_GE(data->speed, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyHomePointTest,
                         ::testing::Values(RedirectCase{"idle", false, false, false, false, true},
                                           RedirectCase{"other home", true, false, false, false, false},
                                           RedirectCase{"seeing", false, true, false, false, false},
                                           RedirectCase{"chasing", false, false, true, false, false},
                                           RedirectCase{"attacking player", false, false, false, true,
                                                        false}));

TEST_F(EnemyPatrolTest, RandomPointHonoursTheExclusion) {
    Home* home = SpawnHome({{3, 0, 3}, {-3, 0, -3}, {3, 0, -3}});
    StepFrames(1);
    HomePoint* excluded = home->gameObject().GetComponentsInChildren<HomePoint>()[1];
    std::set<Transform*> all;
    std::set<Transform*> others;
    // With three points, 200 draws make it practically impossible for an evenly drawn one to be
    // missed.
    for (int i = 0; i < 200; ++i) {
        all.insert(home->GetRandomPoint(nullptr));
        others.insert(home->GetRandomPoint(excluded));
    }
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(others.size(), 2u);
    EXPECT_FALSE(others.contains(&excluded->transform()));
}

TEST_F(EnemyPatrolTest, EmptyOrSingleHomeWarnsAndGoesOn) {
    Home* empty = SpawnHome({});
    EXPECT_EQ(empty->GetRandomPoint(nullptr), nullptr);
    Home* single = SpawnHome({{1, 0, 1}});
    HomePoint* only = single->gameObject().GetComponentInChildren<HomePoint>();
    // With nowhere else to go, the excluded point itself comes back along with a warning, where an
    // empty home gives null.
    EXPECT_EQ(single->GetRandomPoint(only), &only->transform());
    EXPECT_TRUE(log->Contains("no other point"));
}

TEST_F(EnemyPatrolTest, StandsStillWhenNotMovedOrWithoutAnAgent) {
    Home* home = SpawnHome({{3, 0, 3}, {-3, 0, -3}});
    EnemyData* still = SpawnEnemy({0, 0, 0}, home);
    // Both ways of standing still are set before the first step, so neither enemy has begun a
    // walk.
    still->moveEnemy = false;
    EnemyData* disabled = SpawnEnemy({1, 0, 0}, home);
    disabled->agent->SetEnabled(false);
    StepSeconds(3);
    EXPECT_LT(FlatDistance(still->transform().Position(), {0, 0, 0}), 0.01f);
    EXPECT_EQ(still->speed, 0);
    EXPECT_EQ(disabled->destination, Vector3(0));
    EXPECT_LT(FlatDistance(disabled->transform().Position(), {1, 0, 0}), 0.01f);
}

}  // namespace
