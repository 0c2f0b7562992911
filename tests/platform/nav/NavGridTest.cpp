#include "platform/nav/NavGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>

#include "platform/core/Log.h"

namespace hh {
namespace {

// A floor slab whose top face is at `top`, spanning [x0, x1] x [z0, z1].
Bounds Floor(float x0, float z0, float x1, float z1, float top = 0) {
    return Bounds::FromMinMax({x0, top - 1, z0}, {x1, top, z1});
}

// A 3-unit-high box standing on the floor at y = 0.
Bounds Wall(float x0, float z0, float x1, float z1) {
    return Bounds::FromMinMax({x0, 0, z0}, {x1, 3, z1});
}

// Distance on XZ from a point to a box's footprint.
float FootprintDistance(const Vector3& p, const Bounds& box) {
    float dx = std::max({box.Min().x - p.x, 0.0f, p.x - box.Max().x});
    float dz = std::max({box.Min().z - p.z, 0.0f, p.z - box.Max().z});
    return std::sqrt(dx * dx + dz * dz);
}

// Points every 5 cm along the path's segments.
std::vector<Vector3> Samples(const NavPath& path) {
    std::vector<Vector3> samples;
    for (size_t k = 1; k < path.corners.size(); ++k) {
        Vector3 a = path.corners[k - 1], b = path.corners[k];
        int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
        for (int s = 0; s <= steps; ++s) {
            samples.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
        }
    }
    return samples;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every segment of a path stays on walkable cells, and the path runs from `start` to `end`.
void ExpectWalkablePath(NavGrid& grid, const NavPath& path, const Vector3& start, const Vector3& end) {
    ASSERT_GE(path.corners.size(), 2u);
    ExpectNear(path.corners.front(), start);
    ExpectNear(path.corners.back(), end);
    for (size_t k = 1; k < path.corners.size(); ++k) {
        EXPECT_FALSE(grid.Raycast(path.corners[k - 1], path.corners[k]).hit) << "segment " << k;
    }
}

// A 10 x 10 room centred on the origin; cell centres sit at -4.9, -4.7, ... 4.9.
class NavRoom : public ::testing::Test {
protected:
    const Bounds room = Floor(-5, -5, 5, 5);
    // Runs from the south wall to z = 2, leaving a gap of 3 units in the north.
    const Bounds divider = Wall(-0.15f, -5, 0.15f, 2);
    NavGrid grid;

    void Bake(const std::vector<Bounds>& statics, float radius = 0.5f) {
        NavGridSettings settings;
        settings.agentRadius = radius;
        grid.Bake({room}, statics, settings);
    }
};

TEST_F(NavRoom, OpenSpaceGivesAStraightTwoPointPath) {
    Bake({});
    Vector3 start{-3, 0, -3.03f}, goal{3.4f, 0, 2.91f};
    NavPath path = grid.FindPath(start, goal);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_EQ(path.corners.size(), 2u);
    ExpectNear(path.corners[0], start);
    ExpectNear(path.corners[1], goal);
}

TEST_F(NavRoom, GoesRoundTheDividingWallWithFewCorners) {
    Bake({divider});
    Vector3 start{-3, 0, -3}, goal{3, 0, -3};
    NavPath path = grid.FindPath(start, goal);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ExpectWalkablePath(grid, path, start, goal);
    // Round the wall's end: up, across the gap, down; pulling leaves only the turns.
    EXPECT_LE(path.corners.size(), 5u);
    float highest = -10;
    for (const Vector3& c : path.corners) highest = std::max(highest, c.z);
    EXPECT_GT(highest, 2.0f);
    // Any way round crosses x = 0 at z >= 2.4 (the wall's cells end at 2, eroded by the radius).
    float shortest = 2 * std::hypot(3.0f, 5.4f);
    EXPECT_GT(path.Length(), shortest);
    EXPECT_LT(path.Length(), shortest + 1.0f);
}

TEST_F(NavRoom, ErosionKeepsPathsTheRadiusAwayFromWallsAndFloorEdge) {
    for (float radius : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(radius);
        Bake({divider}, radius);
        NavPath path = grid.FindPath({-4.8f, 0, -4.8f}, {4.8f, 0, -4.8f});
        ASSERT_NE(path.status, NavPathStatus::Failed);
        for (const Vector3& p : Samples(path)) {
            EXPECT_GE(FootprintDistance(p, divider), radius - 1e-3f);
            float edge = std::min({p.x + 5, 5 - p.x, p.z + 5, 5 - p.z});
            EXPECT_GE(edge, radius - 1e-3f);
        }
        // The wall's cells end at x = -0.2; erosion reaches exactly the radius past them, no further.
        EXPECT_TRUE(grid.IsWalkable({-0.2f - radius - 0.13f, 0, -1}));
        EXPECT_FALSE(grid.IsWalkable({-0.2f - radius + 0.15f, 0, -1}));
    }
}

TEST_F(NavRoom, AddedObstacleReroutesAndRemovingItRestoresTheBakedGrid) {
    Bake({});
    const int bakedCells = grid.WalkableCellCount();
    Vector3 start{-3, 0, 0.05f}, goal{3, 0, 0.05f};
    NavPath straight = grid.FindPath(start, goal);
    ASSERT_EQ(straight.corners.size(), 2u);

    const Bounds crate = Bounds::FromMinMax({-1, 0, -1}, {1, 1, 1});
    uint64_t before = grid.Version();
    int crateId = grid.AddObstacle(crate);
    EXPECT_NE(grid.Version(), before);
    NavPath round = grid.FindPath(start, goal);
    EXPECT_EQ(round.status, NavPathStatus::Complete);
    ExpectWalkablePath(grid, round, start, goal);
    EXPECT_GT(round.Length(), straight.Length() + 0.5f);
    for (const Vector3& p : Samples(round)) EXPECT_GE(FootprintDistance(p, crate), 0.5f - 1e-3f);

    // A second obstacle over the same cells: removing one leaves them carved.
    int overlapId = grid.AddObstacle(Bounds::FromMinMax({-0.5f, 0, -0.5f}, {1.5f, 1, 0.5f}));
    ASSERT_TRUE(grid.RemoveObstacle(crateId));
    EXPECT_FALSE(grid.IsWalkable({0.5f, 0, 0.05f}));
    EXPECT_GT(grid.FindPath(start, goal).corners.size(), 2u);
    ASSERT_TRUE(grid.RemoveObstacle(overlapId));

    EXPECT_EQ(grid.WalkableCellCount(), bakedCells);
    NavPath restored = grid.FindPath(start, goal);
    ASSERT_EQ(restored.corners.size(), 2u);
    EXPECT_FLOAT_EQ(restored.Length(), straight.Length());
}

TEST_F(NavRoom, MovingAnObstacleCarriesItsCarvingAlong) {
    Bake({});
    const int bakedCells = grid.WalkableCellCount();
    Vector3 start{-3, 0, 0.05f}, goal{3, 0, 0.05f};
    int id = grid.AddObstacle(Bounds::FromMinMax({-1, 0, -1}, {1, 1, 1}));
    EXPECT_GT(grid.FindPath(start, goal).corners.size(), 2u);

    // A nudge inside the same cells changes nothing the agents would see.
    uint64_t before = grid.Version();
    ASSERT_TRUE(grid.MoveObstacle(id, Bounds::FromMinMax({-0.99f, 0, -0.99f}, {0.99f, 1, 0.99f})));
    EXPECT_EQ(grid.Version(), before);

    ASSERT_TRUE(grid.MoveObstacle(id, Bounds::FromMinMax({-1, 0, 2.5f}, {1, 1, 4.5f})));
    EXPECT_NE(grid.Version(), before);
    EXPECT_EQ(grid.FindPath(start, goal).corners.size(), 2u);
    EXPECT_FALSE(grid.IsWalkable({0, 0, 3.5f}));
    ASSERT_TRUE(grid.RemoveObstacle(id));
    EXPECT_EQ(grid.WalkableCellCount(), bakedCells);
}

TEST_F(NavRoom, ObstaclesSurviveARebake) {
    Bake({});
    grid.AddObstacle(Bounds::FromMinMax({-1, 0, -1}, {1, 1, 1}));
    Bake({divider});
    EXPECT_FALSE(grid.IsWalkable({0.5f, 0, 0.05f}));
    EXPECT_FALSE(grid.IsWalkable({0, 0, -3}));
}

TEST_F(NavRoom, UnreachableGoalGivesAPartialPathToTheNearestReachableCell) {
    // The wall seals the room in two halves.
    Bake({Wall(-0.15f, -5, 0.15f, 5)});
    // Blocked cells cover x in [-0.2, 0.2]; the last walkable centre on the west side is at -0.7.
    Vector3 start{-3, 0, -3};
    NavPath path = grid.FindPath(start, {3, 0, 1.05f});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ExpectWalkablePath(grid, path, start, {-0.7f, 0, 1.1f});
}

TEST_F(NavRoom, GoalsOffTheWalkableAreaSnapOrEndPartial) {
    Bake({divider});
    struct Case {
        const char* what;
        Vector3 goal;
        NavPathStatus status;
        Vector3 end;
    };
    const Case cases[] = {
        {"inside the wall, reachable side nearest",
         {-0.1f, 0, -3.05f},
         NavPathStatus::Complete,
         {-0.7f, 0, -3.1f}},
        {"just past the floor edge", {5.2f, 0, 1.05f}, NavPathStatus::Complete, {4.5f, 0, 1.1f}},
        {"far off the grid", {20, 0, 1.05f}, NavPathStatus::Partial, {4.5f, 0, 1.1f}},
        {"far off the grid, past a corner", {-30, 0, -30}, NavPathStatus::Partial, {-4.5f, 0, -4.5f}},
        {"high above the floor", {-3, 7, 3.05f}, NavPathStatus::Complete, {-3, 0, 3.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavPath path = grid.FindPath({-3, 0, -1}, c.goal);
        EXPECT_EQ(path.status, c.status);
        ExpectWalkablePath(grid, path, {-3, 0, -1}, c.end);
    }
}

TEST_F(NavRoom, StartFarFromTheWalkableAreaFails) {
    Bake({});
    NavPath path = grid.FindPath({30, 0, 30}, {0, 0, 0});
    EXPECT_EQ(path.status, NavPathStatus::Failed);
    EXPECT_TRUE(path.corners.empty());

    NavGrid unbaked;
    EXPECT_EQ(unbaked.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Failed);
    EXPECT_FALSE(unbaked.NearestWalkable({0, 0, 0}));
    EXPECT_TRUE(unbaked.Raycast({0, 0, 0}, {1, 0, 1}).hit);
}

TEST_F(NavRoom, NearestWalkable) {
    Bake({divider});
    struct Case {
        Vector3 point;
        std::optional<Vector3> nearest;
    };
    const Case cases[] = {
        {{-3, 5, 1.03f}, Vector3{-3, 0, 1.03f}},        // on the floor: the point itself, at floor height
        {{0.05f, 0, -3.05f}, Vector3{0.7f, 0, -3.1f}},  // in the wall, nearer its east face
        {{9, 0, -3.05f}, std::nullopt},                 // beyond the sample distance
    };
    for (const Case& c : cases) {
        std::optional<Vector3> nearest = grid.NearestWalkable(c.point);
        ASSERT_EQ(nearest.has_value(), c.nearest.has_value());
        if (nearest) ExpectNear(*nearest, *c.nearest);
    }
    EXPECT_TRUE(grid.NearestWalkable({9, 0, -3.05f}, 5.0f));
}

TEST_F(NavRoom, RaycastStopsWhereTheWalkableAreaEnds) {
    Bake({divider});
    NavRaycastHit blocked = grid.Raycast({-3, 0, -1.05f}, {3, 0, -1.05f});
    EXPECT_TRUE(blocked.hit);
    // The first eroded cell west of the wall spans x in [-0.6, -0.4].
    ExpectNear(blocked.position, {-0.6f, 0, -1.05f});
    EXPECT_NEAR(blocked.distance, 2.4f, 1e-4f);

    NavRaycastHit open = grid.Raycast({-3, 0, 3.5f}, {3, 0, 3.5f});
    EXPECT_FALSE(open.hit);
    ExpectNear(open.position, {3, 0, 3.5f});
    EXPECT_NEAR(open.distance, 6.0f, 1e-4f);
}

TEST(NavGrid, NoCornerCuttingBetweenDiagonalBlockedCells) {
    // Unit cells, no erosion: two blocked cells touch only at the corner (5, 5).
    NavGridSettings settings;
    settings.cellSize = 1;
    settings.agentRadius = 0;
    NavGrid grid;
    grid.Bake({Floor(0, 0, 10, 10)}, {Wall(5.2f, 4.2f, 5.8f, 4.8f), Wall(4.2f, 5.2f, 4.8f, 5.8f)}, settings);
    Vector3 a{4.5f, 0, 4.5f}, b{5.5f, 0, 5.5f};
    EXPECT_TRUE(grid.Raycast(a, b).hit);
    NavPath path = grid.FindPath(a, b);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ExpectWalkablePath(grid, path, a, b);
    EXPECT_GT(path.Length(), 2.0f);
}

// The erosion by its definition: an open cell stays when no closed cell (or cell off the floor)
// has its square closer than the radius to the cell's centre, every such cell tried in turn.
std::vector<uint8_t> BruteForceErosion(const std::vector<uint8_t>& open, int w, int d, float reach) {
    int r = static_cast<int>(std::ceil(reach));
    std::vector<uint8_t> kept(open.size(), 0);
    for (int j = 0; j < d; ++j) {
        for (int i = 0; i < w; ++i) {
            bool clear = open[j * w + i];
            for (int dj = -r; dj <= r && clear; ++dj) {
                for (int di = -r; di <= r && clear; ++di) {
                    float dx = std::max(0.0f, static_cast<float>(std::abs(di)) - 0.5f);
                    float dz = std::max(0.0f, static_cast<float>(std::abs(dj)) - 0.5f);
                    if (!(dx * dx + dz * dz < reach * reach)) continue;
                    int ni = i + di, nj = j + dj;
                    clear = ni >= 0 && nj >= 0 && ni < w && nj < d && open[nj * w + ni];
                }
            }
            kept[j * w + i] = clear;
        }
    }
    return kept;
}

// The row-then-column erosion keeps exactly the cells the definition keeps: L-shaped floors (an
// inner corner and floor edges) with random closed cells, over radii that fall on, between and
// across cell edges, and one wider than the grid.
TEST(NavGrid, ErosionKeepsTheCellsOfTheBruteForceErosion) {
    constexpr float cs = 0.2f;
    constexpr int w = 23, d = 17;
    // The floor: a full strip along x and a narrower arm up z.
    auto onFloor = [](int i, int j) { return j < 7 || i < 9; };
    for (float radius : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f, 6.0f}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << ", seed " << seed);
            std::mt19937 rng(seed);
            std::bernoulli_distribution closed(0.04);
            std::vector<uint8_t> open(static_cast<size_t>(w) * d);
            std::vector<Bounds> walls;
            for (int j = 0; j < d; ++j) {
                for (int i = 0; i < w; ++i) {
                    bool wall = closed(rng);
                    open[j * w + i] = onFloor(i, j) && !wall;
                    float x = static_cast<float>(i) * cs, z = static_cast<float>(j) * cs;
                    if (wall) walls.push_back(Wall(x, z, x + cs, z + cs));
                }
            }
            NavGridSettings settings;
            settings.cellSize = cs;
            settings.agentRadius = radius;
            NavGrid grid;
            grid.Bake({Floor(0, 0, w * cs, 7 * cs), Floor(0, 0, 9 * cs, d * cs)}, walls, settings);
            std::vector<uint8_t> expected = BruteForceErosion(open, w, d, radius / cs);
            int kept = 0;
            for (int j = 0; j < d; ++j) {
                for (int i = 0; i < w; ++i) {
                    Vector3 centre{(static_cast<float>(i) + 0.5f) * cs, 0,
                                   (static_cast<float>(j) + 0.5f) * cs};
                    EXPECT_EQ(grid.IsWalkable(centre), expected[j * w + i] != 0) << "cell " << i << ", " << j;
                    kept += expected[j * w + i];
                }
            }
            if (radius <= 0.5f) {
                EXPECT_GT(kept, 0);
            }
        }
    }
}

// Centre of cell c of an n x n grid of cs-sized cells whose corner is the origin.
Vector3 GridCentre(int c, int n, float cs) {
    int column = c % n, row = c / n;
    return {(static_cast<float>(column) + 0.5f) * cs, 0, (static_cast<float>(row) + 0.5f) * cs};
}

// Shortest 8-connected path cost over walkable cell centres (no corner cutting), worked out here
// independently of the grid's search; infinity when the cells are not connected.
float BestCellPathLength(const NavGrid& grid, int n, float cs, int from, int to) {
    auto centre = [&](int c) { return GridCentre(c, n, cs); };
    auto open = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < n && j < n && grid.IsWalkable(centre(j * n + i));
    };
    std::vector<float> cost(static_cast<size_t>(n) * n, INFINITY);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    cost[from] = 0;
    queue.push({0, from});
    while (!queue.empty()) {
        auto [d, c] = queue.top();
        queue.pop();
        if (d > cost[c]) continue;
        int i = c % n, j = c / n;
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                if ((di == 0 && dj == 0) || !open(i + di, j + dj)) continue;
                if (di != 0 && dj != 0 && (!open(i + di, j) || !open(i, j + dj))) continue;
                float next = d + cs * ((di != 0 && dj != 0) ? std::sqrt(2.0f) : 1.0f);
                int k = (j + dj) * n + i + di;
                if (next < cost[k]) {
                    cost[k] = next;
                    queue.push({next, k});
                }
            }
        }
    }
    return cost[to];
}

TEST(NavGrid, PathsThroughRandomClutterAreWalkableAndNoLongerThanTheBestCellPath) {
    constexpr int n = 40;
    constexpr float cs = 0.5f;
    NavGridSettings settings;
    settings.cellSize = cs;
    settings.agentRadius = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(0, n * cs), size(0.3f, 3);
        std::vector<Bounds> clutter;
        for (int k = 0; k < 60; ++k) {
            float x = coord(rng), z = coord(rng);
            clutter.push_back(Wall(x, z, x + size(rng), z + size(rng)));
        }
        NavGrid grid;
        grid.Bake({Floor(0, 0, n * cs, n * cs)}, clutter, settings);
        std::uniform_int_distribution<int> cell(0, n * n - 1);
        for (int pair = 0; pair < 25; ++pair) {
            int a = cell(rng), b = cell(rng);
            Vector3 from = GridCentre(a, n, cs), to = GridCentre(b, n, cs);
            if (!grid.IsWalkable(from) || !grid.IsWalkable(to)) continue;
            float best = BestCellPathLength(grid, n, cs, a, b);
            NavPath path = grid.FindPath(from, to);
            if (std::isinf(best)) {
                EXPECT_EQ(path.status, NavPathStatus::Partial);
                continue;
            }
            EXPECT_EQ(path.status, NavPathStatus::Complete);
            ExpectWalkablePath(grid, path, from, to);
            EXPECT_LE(path.Length(), best + 1e-3f);
        }
    }
}

TEST(NavGrid, ObstaclesBlockOnlyWhereTheyMeetTheAgentsHeightBand) {
    struct Case {
        const char* what;
        Bounds box;
        bool blocks;
    };
    const Case cases[] = {
        {"low crate", Bounds::FromMinMax({-1, 0, -1}, {1, 0.3f, 1}), true},
        {"shelf above head height", Bounds::FromMinMax({-1, 2.1f, -1}, {1, 3, 1}), false},
        {"shelf at head height", Bounds::FromMinMax({-1, 1.9f, -1}, {1, 3, 1}), true},
        {"slab under the floor", Bounds::FromMinMax({-1, -2, -1}, {1, 0, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGrid grid;
        grid.Bake({Floor(-5, -5, 5, 5)}, {c.box}, NavGridSettings{});
        EXPECT_EQ(!grid.IsWalkable({0, 0, 0}), c.blocks);
        NavGrid carved;
        carved.Bake({Floor(-5, -5, 5, 5)}, {}, NavGridSettings{});
        carved.AddObstacle(c.box);
        EXPECT_EQ(!carved.IsWalkable({0, 0, 0}), c.blocks);
    }
}

TEST(NavGrid, CornersLieAtFloorHeightOfTheHighestFloor) {
    NavGrid grid;
    // A raised stage over part of the ground floor.
    grid.Bake({Floor(-5, -5, 5, 5), Floor(-5, 1, 5, 5, 0.4f)}, {}, NavGridSettings{});
    NavPath path = grid.FindPath({-3, 0, -3}, {3, 0.4f, 3});
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_FLOAT_EQ(path.corners.front().y, 0.0f);
    EXPECT_FLOAT_EQ(path.corners.back().y, 0.4f);
}

TEST(NavGrid, BadInputIsLoggedAndSurvived) {
    LogCapture log;
    Debug::SetConsoleEnabled(false);
    NavGridSettings settings;
    settings.cellSize = 0;
    NavGrid grid;
    grid.Bake({Floor(-5, -5, 5, 5)}, {}, settings);
    EXPECT_TRUE(log.Contains("NavGrid.Bake: cell size 0"));
    EXPECT_FLOAT_EQ(grid.Settings().cellSize, 0.2f);
    EXPECT_TRUE(grid.IsWalkable({0, 0, 0}));

    EXPECT_FALSE(grid.RemoveObstacle(42));
    EXPECT_TRUE(log.Contains("NavGrid.RemoveObstacle: no obstacle with id 42"));
    float nan = std::nanf("");
    EXPECT_EQ(grid.AddObstacle(Bounds{{nan, 0, 0}, {1, 1, 1}}), -1);
    EXPECT_EQ(grid.FindPath({nan, 0, 0}, {1, 0, 1}).status, NavPathStatus::Failed);

    grid.Bake({}, {}, NavGridSettings{});
    EXPECT_TRUE(log.Contains("NavGrid.Bake: no floor boxes"));
    EXPECT_EQ(grid.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Failed);
    Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace hh
