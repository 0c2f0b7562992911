#include "platform/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <span>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshBounds.h"
#include "platform/nav/Navigation.h"
#include "tests/platform/nav/NavWorld.h"
#include "tests/support/AllocationCount.h"

namespace hh {
namespace {

class NavSystemTest : public test::NavWorld {
protected:
    // A level object holding a floor and, in its middle, a wall; both inactive until activated.
    GameObject* MakeLevel(float x0, float x1) {
        GameObject* level = GameObject::Create("level");
        SpawnSource(test::FloorBox(x0, -5, x1, 5), true, level);
        float mid = (x0 + x1) / 2;
        SpawnSource(test::WallBox(mid - 0.15f, -5, mid + 0.15f, 2), false, level);
        level->SetActive(false);
        return level;
    }
};

TEST_F(NavSystemTest, ActivatingALevelBakesItsFloorsMinusItsWallsOnce) {
    GameObject* first = MakeLevel(-5, 5);
    GameObject* second = MakeLevel(20, 30);
    StepFrames(1);
    EXPECT_FALSE(Grid().IsBaked());
    int bakes = nav->BakeCount();

    // As the level manager does in one creation step: every level off, then the chosen one on.
    second->SetActive(false);
    first->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(nav->BakeCount(), bakes + 1);
    EXPECT_TRUE(Grid().IsWalkable({-3, 0, 0}));
    EXPECT_FALSE(Grid().IsWalkable({0, 0, -3}));     // the wall
    EXPECT_FALSE(Grid().IsWalkable({0.5f, 0, -3}));  // within the agent radius of it
    EXPECT_FALSE(Grid().IsWalkable({25, 0, 0}));

    first->SetActive(false);
    second->SetActive(true);
    NavPath path;
    EXPECT_TRUE(Navigation::CalculatePath({22, 0, -3}, {28, 0, -3}, path));  // the query bakes first
    EXPECT_EQ(nav->BakeCount(), bakes + 2);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);  // round the second level's wall
    EXPECT_FALSE(Grid().IsWalkable({-3, 0, 0}));

    // Destroying the level takes its boxes out of the bake input.
    Engine::Get().Destroy(second);
    StepFrames(2);
    EXPECT_FALSE(Grid().IsBaked());
    EXPECT_FALSE(log->Contains("NavGrid.Bake"));  // no floors at all is quiet
}

TEST_F(NavSystemTest, ASceneLoadBakesTheNewScenesFloorsOnly) {
    auto scene = [this](const char* name, float x0, float x1) {
        return std::make_shared<CodeScene>(name, [this, x0, x1] {
            SpawnSource(test::FloorBox(x0, -5, x1, 5));
            SpawnAgent({x0 + 1, 0, 0});
        });
    };
    engine->SetBuildList({scene("west", -5, 5), scene("east", 20, 30)});
    LoadScene(0);
    EXPECT_TRUE(Grid().IsWalkable({0, 0, 0}));
    LoadScene(1);
    EXPECT_FALSE(Grid().IsWalkable({0, 0, 0}));
    auto agents = FindObjectsOfType<NavMeshAgent>();
    ASSERT_EQ(agents.size(), 1u);
    ASSERT_TRUE(agents[0]->SetDestination({28, 0, 0}));
    StepSeconds(3);
    EXPECT_LT(glm::length(agents[0]->transform().Position() - Vector3(28, 0, 0)), 0.01f);
}

TEST_F(NavSystemTest, BoxesOnLayersThatAreNotWalkableBlockLikeObstacles) {
    BakeRoom();
    NavMeshSource* table = SpawnSource(Bounds::FromMinMax({-1, 0, -1}, {1, 0.8f, 1}));
    table->gameObject().layer = 5;
    EXPECT_TRUE(Grid().IsWalkable({0, 0.8f, 0}));  // a walkable top, like the floor
    EXPECT_NEAR(Grid().NearestWalkable({0, 0, 0}, 0)->y, 0.8f, 1e-4f);

    nav->SetWalkableLayers(~(1u << 5));
    EXPECT_FALSE(Grid().IsWalkable({0, 0, 0}));
    EXPECT_FALSE(Grid().IsWalkable({1.3f, 0, 0}));
    EXPECT_TRUE(Grid().IsWalkable({1.7f, 0, 0}));
}

TEST_F(NavSystemTest, SourcesThatMoveOrResizeReBake) {
    BakeRoom();
    NavMeshSource* wall = SpawnSource(test::WallBox(-2, -0.15f, 2, 0.15f), false);
    StepFrames(1);
    int bakes = nav->BakeCount();
    StepFrames(3);
    EXPECT_EQ(nav->BakeCount(), bakes);  // standing still costs nothing
    EXPECT_FALSE(Grid().IsWalkable({0, 0, 0}));

    wall->transform().SetPosition({0, 1.5f, 3});
    StepFrames(1);
    EXPECT_EQ(nav->BakeCount(), bakes + 1);
    EXPECT_TRUE(Grid().IsWalkable({0, 0, 0}));
    EXPECT_FALSE(Grid().IsWalkable({0, 0, 3}));

    wall->size.x = 8;
    StepFrames(1);
    EXPECT_EQ(nav->BakeCount(), bakes + 2);
    EXPECT_FALSE(Grid().IsWalkable({3, 0, 3}));
}

TEST_F(NavSystemTest, PathsForAnotherRadiusKeepThatClearanceAndFollowTheSources) {
    // A wall across the room with a 1.4 wide gap in its middle: wide enough for radius 0.5 only.
    BakeRoom({test::WallBox(-5, -0.15f, -0.7f, 0.15f), test::WallBox(0.7f, -0.15f, 3, 0.15f)});
    const Vector3 from{0.1f, 0, -3}, to{0.1f, 0, 3};
    NavPath thin, wide;
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, thin));
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.8f, wide));
    EXPECT_EQ(thin.status, NavPathStatus::Complete);
    EXPECT_EQ(thin.corners.size(), 2u) << "straight through the gap";
    EXPECT_EQ(wide.status, NavPathStatus::Complete);
    EXPECT_GT(wide.corners.size(), 2u) << "round the east end of the wall";
    for (size_t k = 1; k + 1 < wide.corners.size(); ++k)
        EXPECT_GT(wide.corners[k].x, 3.5f) << "clear of the wall's end by the radius";
    EXPECT_EQ(Grid().Settings().agentRadius, 0.5f) << "the agents' grid keeps the project's radius";

    // The east end closes too: the wider agent gets only as near as its side of the room allows.
    SpawnSource(test::WallBox(3, -0.15f, 5, 0.15f), false);
    StepFrames(1);
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.8f, wide));
    EXPECT_EQ(wide.status, NavPathStatus::Partial);
    EXPECT_LT(wide.corners.back().z, 0);
}

// A level's ground reaching far past its play area: the bounds volume alone sets the grid's extent.
TEST_F(NavSystemTest, ABoundsVolumeLimitsTheGridToItsBoxWhileItIsLive) {
    SpawnSource(test::FloorBox(-60, -60, 60, 60));
    SpawnSource(test::WallBox(-0.15f, -6, 0.15f, 2), false);
    GameObject* holder = GameObject::Create("bounds");
    holder->transform().SetPosition({10, 0, 0});
    auto* volume = holder->AddComponent<NavMeshBounds>();
    volume->size = {10, 4, 10};
    EXPECT_EQ(Grid().Width(), 52) << "5 m either side at 0.2 m a cell, plus the padding ring";
    EXPECT_EQ(Grid().Depth(), 52);
    EXPECT_TRUE(Grid().IsWalkable({10, 0, 0}));
    EXPECT_FALSE(Grid().IsWalkable({10, 0, 4.8f})) << "the box's edge is the floor's edge";
    EXPECT_FALSE(Grid().IsWalkable({-10, 0, 0}));
    NavPath path;
    ASSERT_TRUE(Navigation::CalculatePath({8, 0, 0}, {12, 0, 0}, 0.8f, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "grids for other radii keep to the box too";
    ASSERT_TRUE(Navigation::CalculatePath({8, 0, 0}, {20, 0, 0}, 0.8f, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);

    // Moved onto the wall, it bakes the wall in; a second volume grows the grid to hold both.
    holder->transform().SetPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(Grid().IsWalkable({0, 0, 0}));
    EXPECT_TRUE(Grid().IsWalkable({-3, 0, 0}));
    GameObject* other = GameObject::Create("more bounds");
    other->AddComponent<NavMeshBounds>()->center = {0, 0, 20};
    EXPECT_EQ(Grid().Depth(), 130) << "from z = -5 to 20.5";
    EXPECT_TRUE(Grid().IsWalkable({-3, 0, 10}));

    // Without a live volume the floors' footprint is the grid again.
    volume->SetEnabled(false);
    other->SetActive(false);
    EXPECT_EQ(Grid().Width(), 602);
    ASSERT_TRUE(Navigation::CalculatePath({8, 0, 0}, {20, 0, 0}, 0.8f, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
}

// Boxes given with one query keep that path clear of them and leave the next query's grid as baked.
TEST_F(NavSystemTest, ObstaclesGivenWithAQueryCarveForThatQueryAlone) {
    BakeRoom({test::WallBox(-5, -0.15f, -0.7f, 0.15f), test::WallBox(0.7f, -0.15f, 3, 0.15f)});
    const Vector3 from{0.1f, 0, -3}, to{0.1f, 0, 3};
    const Bounds plug = test::WallBox(-0.7f, -0.15f, 0.7f, 0.15f);
    NavPath round, straight;
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, round, std::span(&plug, 1)));
    EXPECT_EQ(round.status, NavPathStatus::Complete);
    ASSERT_GT(round.corners.size(), 2u) << "the plugged gap sends the path round the east end";
    for (size_t k = 1; k + 1 < round.corners.size(); ++k) EXPECT_GT(round.corners[k].x, 3.4f);
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, straight));
    EXPECT_EQ(straight.corners.size(), 2u) << "the gap is open again for the next query";
    EXPECT_EQ(nav->BakeCount(), 1);

    // Boxes that overlap carve their shared cells twice and free them twice.
    const Bounds boxes[] = {plug, plug, test::WallBox(-1, -1, 1, 1), test::WallBox(2, 1, 2.5f, 1.5f)};
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, round, boxes));
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, straight));
    EXPECT_EQ(straight.corners.size(), 2u) << "the overlapping boxes left cells carved";

    // A bot plans this way twice a second, round boxes of changing number and size: once warm,
    // carving, searching and freeing allocate nothing.
    test::AllocationCount count;
    for (size_t k = 0; k < 6; ++k) {
        Navigation::CalculatePath(from, to, 0.5f, round, std::span(boxes).subspan(k % 4));
        Navigation::CalculatePath(from, to, 0.5f, round, std::span(boxes).first(k % 4));
    }
    EXPECT_EQ(count.Count(), 0);
    ASSERT_TRUE(Navigation::CalculatePath(from, to, 0.5f, round, std::span(&plug, 1)));
    EXPECT_GT(round.corners.size(), 2u);
}

TEST_F(NavSystemTest, ObstaclesCarveOnEnableFreeOnDisableAndFollowMovesWithoutABake) {
    BakeRoom();
    NavMeshObstacle* crate = SpawnObstacle({-2, 0.5f, 0}, {1, 1, 1});
    StepFrames(1);
    int bakes = nav->BakeCount();
    const int open = [&] {
        crate->SetEnabled(false);
        return Grid().WalkableCellCount();
    }();
    EXPECT_TRUE(Grid().IsWalkable({-2, 0, 0}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::optional<Vector3> carved;  // a point under the crate while it carves
        Vector3 free;
    };
    const Step steps[] = {
        {"enable", [&] { crate->SetEnabled(true); }, Vector3{-2, 0, 0}, {2, 0, 0}},
        {"move",
         [&] {
             crate->transform().SetPosition({2, 0.5f, 0});
         },
         Vector3{2, 0, 0},
         {-2, 0, 0}},
        {"resize",
         [&] {
             crate->size = {1, 1, 4};
         },
         Vector3{2, 0, 1.8f},
         {-2, 0, 0}},
        {"deactivate", [&] { crate->gameObject().SetActive(false); }, std::nullopt, {2, 0, 1.8f}},
        {"activate", [&] { crate->gameObject().SetActive(true); }, Vector3{2, 0, 1.8f}, {-2, 0, 0}},
        {"stop carving", [&] { crate->carving = false; }, std::nullopt, {2, 0, 1.8f}},
    };
    for (const Step& step : steps) {
        step.change();
        StepFrames(1);
        EXPECT_EQ(crate->IsCarved(), step.carved.has_value()) << step.what;
        if (step.carved) {
            EXPECT_FALSE(Grid().IsWalkable(*step.carved)) << step.what;
        }
        EXPECT_TRUE(Grid().IsWalkable(step.free)) << step.what;
    }
    EXPECT_EQ(Grid().WalkableCellCount(), open);
    EXPECT_EQ(nav->BakeCount(), bakes);

    // A re-bake keeps live obstacles carved.
    crate->carving = true;
    StepFrames(1);
    nav->Bake();
    EXPECT_FALSE(Grid().IsWalkable({2, 0, 1.8f}));
    Engine::Get().Destroy(&crate->gameObject());
    StepFrames(1);
    EXPECT_EQ(Grid().WalkableCellCount(), open);
}

}  // namespace
}  // namespace hh
