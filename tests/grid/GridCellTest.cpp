/*
 * Tests how a grid cell chooses the point an item can be thrown to, and how points that stop noise
 * act on the noise count. Common items use the cell's centre and wall items use the side point
 * being faced. Asking whether a point is available changes nothing, while fetching its data also
 * takes the point. Scenes are built from JSON text, and a frame is stepped before they are
 * queried.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/GridCell.h"
#include "grid/GridPoint.h"
#include "grid/NoiseManager.h"
#include "grid/NoiseWall.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

class GridCellTest : public GridWorld {
protected:
    GridCell& TheCell() { return *GameObject::Find("Cell")->GetComponent<GridCell>(); }
    GridPoint& Side(const std::string& side) {
        // Looks only among the cell's own children. The cell, the side and its component must
        // exist, because the results are dereferenced unchecked.
        return *GameObject::Find("Cell")->transform().Find(side)->gameObject().GetComponent<GridPoint>();
    }
};

// One cell at the origin and the character's place and heading; what lies around decides.
TEST_F(GridCellTest, ThePointInFrontIsAvailableOnlyWhenFreeAndReachable) {
    struct Case {
        const char* name;
        std::string extra;  // objects besides the cell
        std::string cellOverrides;
        ItemCategory category;
        Vector3 at;
        Vector3 forward;
        bool available;
    };
    // The cases change one condition at a time. In the corridor cases, the blocking item at -0.3
    // lies between the character at -0.9 and the centre at 0, while the item at 1.6 is off to the
    // side and does not count. A diagonal heading of (1, 0, 1) favours no side, so no point is
    // offered.
    const std::vector<Case> cases = {
        {"centre free, corridor free", "", "{}", ItemCategory::Common, {0, 0, -0.8f}, {0, 0, 1}, true},
        {"centre free, an item straight ahead in the corridor",
         Item("Box", "Common", 0, -0.3f, 0, "[0.4, 0.4, 0.2]"),
         "{}",
         ItemCategory::Common,
         {0, 0, -0.9f},
         {0, 0, 1},
         false},
        {"centre free, an item beside the corridor",
         Item("Box", "Common", 1.6f, -0.4f, 0, "[0.2, 0.4, 0.2]"),
         "{}",
         ItemCategory::Common,
         {0, 0, -0.8f},
         {0, 0, 1},
         true},
        {"side point free", "", "{}", ItemCategory::Wall, {0, 0, 0.1f}, {0, 0, 1}, true},
        {"side point with no collider: no point within reach",
         "",
         R"({"#north/BoxCollider": {"enabled": false}})",
         ItemCategory::Wall,
         {0, 0, 0.1f},
         {0, 0, 1},
         false},
        {"side point free, a house wall in the corridor",
         Wall("Wall", 0, 0.55f, 2, 0.1f),
         "{}",
         ItemCategory::Wall,
         {0, 0, 0},
         {0, 0, 1},
         false},
        {"facing a corner between two side points",
         "",
         "{}",
         ItemCategory::Wall,
         {0, 0, 0},
         {1, 0, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Extra objects join the same JSON list, so the separating comma is added only when there
        // are some.
        LoadObjects(Cell("Cell", 0, 0, c.cellOverrides) + (c.extra.empty() ? "" : ", " + c.extra));
        StepFrames(1);
        EXPECT_EQ(TheCell().IsPointAvailable(c.category, c.forward, c.at), c.available);
    }
}

TEST_F(GridCellTest, AThrowTakesThePointAndTheNextCheckFindsItTaken) {
    LoadObjects(Cell("Cell", 4, 2));
    StepFrames(1);
    GridCell& cell = TheCell();
    // The character stands 0.8 before the centre at z 2, the same distance as in the free-corridor
    // case above.
    const Vector3 at{4, 0, 1.2f};

    // Fetching the data marks the point as occupied, so the availability check has to come before
    // it; afterwards the same query answers false.
    GridCell::PointData centre = cell.GetPointData(ItemCategory::Common, {0, 0, 1});
    EXPECT_FLOAT_EQ(centre.posX, 4);
    EXPECT_FLOAT_EQ(centre.posZ, 2);
    EXPECT_EQ(centre.occupiedGridPoint.Get(), cell.centerGridPoint.Get());
    EXPECT_TRUE(cell.centerGridPoint->occupied());
    EXPECT_FALSE(cell.IsPointAvailable(ItemCategory::Common, {0, 0, 1}, at));

    // Points are occupied one by one: the taken centre does not block the east side.
    EXPECT_TRUE(cell.IsPointAvailable(ItemCategory::Wall, {1, 0, 0}, {4, 0, 2}));
    GridCell::PointData east = cell.GetPointData(ItemCategory::Wall, {1, 0, 0});
    // The side point lies 0.95 from the cell's centre, so 4 becomes 4.95.
    EXPECT_NEAR(east.posX, 4.95f, 1e-4f);
    EXPECT_NEAR(east.posZ, 2, 1e-4f);
    EXPECT_EQ(east.occupiedGridPoint.Get(), &Side("East"));
    EXPECT_TRUE(Side("East").occupied());
    EXPECT_FALSE(cell.IsPointAvailable(ItemCategory::Wall, {1, 0, 0}, {4, 0, 2})) << "an occupied side point";
}

TEST_F(GridCellTest, AWallThrowFacingNoSidePointNamesNoPointAndTakesNothing) {
    LoadObjects(Cell("Cell", 0, 0, R"({"#west/BoxCollider": {"enabled": false}})"));
    StepFrames(1);
    // With the west collider off, the heading -X meets no side point. The result then holds null
    // references and zeros, so the references are what tell a miss apart: 0 is also a valid
    // coordinate.
    GridCell::PointData none = TheCell().GetPointData(ItemCategory::Wall, {-1, 0, 0});
    EXPECT_FALSE(none.pointTransform);
    EXPECT_FALSE(none.occupiedGridPoint);
    EXPECT_EQ(none.posX, 0);
    EXPECT_FALSE(Side("West").occupied());
}

// A point under a wall piece whose removal opens a noise source.
TEST_F(GridCellTest, ANoiseStoppingPointIsSilentWhileOccupiedAndNoisyWhileFree) {
    // The door is placed over the south point at z -0.95, and the point picks it up as its noise
    // wall and starts out occupied.
    LoadObjects(Cell("Cell", 0, 0, R"({"#south/GridPoint": {"StopsNoise": true}})") + ", " +
                Item("Door", "Wall", 0, -0.95f, 0, "[1.9, 1, 0.2]"));
    StepFrames(1);
    GridPoint& point = Side("South");
    NoiseManager& noise = NoiseManager::Instance();
    // A hard stop, since the next line dereferences the noise wall.
    ASSERT_TRUE(point.noiseWall);
    ParticleSystem& particles = *point.noiseWall->noiseParticles;
    EXPECT_TRUE(point.occupied());
    EXPECT_EQ(noise.currentNoisesCount, 0);
    EXPECT_FALSE(particles.IsPlaying());

    // Freeing the point adds one noise and starts the particles. Occupying it again undoes both,
    // so the count returns to 0.
    point.SetOccupied(false);
    EXPECT_EQ(noise.currentNoisesCount, 1);
    EXPECT_TRUE(particles.IsPlaying());
    point.SetOccupied(true);
    EXPECT_EQ(noise.currentNoisesCount, 0);
    EXPECT_FALSE(particles.IsPlaying());
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(GridCellTest, ANoiseStoppingPointWithNoPieceAboveSaysSoOnceAndNeverMakesNoise) {
    LoadObjects(Cell("Cell", 0, 0, R"({"#south/GridPoint": {"StopsNoise": true}})"));
    // Several frames are run to show that the search and its message are not repeated on each one.
    StepFrames(3);
    GridPoint& point = Side("South");
    EXPECT_EQ(log->Count("noise stopper default not found"), 1u);
    EXPECT_TRUE(point.occupied());
    // With no noise wall attached, freeing and occupying the point must leave the shared count
    // alone; an unmatched change would upset it for other points.
    point.SetOccupied(false);
    point.SetOccupied(true);
    EXPECT_EQ(NoiseManager::Instance().currentNoisesCount, 0);
}

}  // namespace
}  // namespace hh::test
