/*
 * Runs the timed pick-up of grid items: the character stands near an item, a one-second timer runs
 * down, and the item ends up in the hands. Each test loads a scene around the character, moves
 * time on with StepSeconds, and reads the item's ItemPickUpData and the phase in PlayerBrain.
 * Between them the tests cover leaving reach, a wall in the way, the noise opened by taking a wall
 * piece, and an item that was just put down.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid/GridCell.h"
#include "grid/GridPoint.h"
#include "grid/ItemBase.h"
#include "grid/ItemPickUpData.h"
#include "grid/NoiseManager.h"
#include "grid/PlayerPickUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DiscShape.h"
#include "player/PlayerBrain.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

// The empty-handed grid character on a cell at the origin; what stands around is each test's.
class PlayerPickUpTest : public GridWorld {
protected:
    // `around` is pasted between commas into a JSON list, so it must hold at least one object and
    // no leading or trailing comma. The ground box is 1 high and centred at -0.6, which puts its
    // top at -0.1.
    void Load(const std::string& around) {
        LoadObjects(Cell("Cell", 0, 0, R"({"#north/GridPoint": {"StopsNoise": true}})") + ", " +
                    Player(0, 0) + ", " + around +
                    R"(, {"name": "Ground", "transform": {"position": [0, -0.6, 0]}, "components": [
                        {"type": "BoxCollider", "size": [80, 1, 80]}]})");
        StepFrames(2);
    }
    static ItemPickUpData& Timer(const char* name) {
        return *GameObject::Find(name)->GetComponent<ItemPickUpData>();
    }
    static void PlayerAt(const Vector3& at) { GameObject::Find("Player")->transform().SetPosition(at); }
    static PlayerPhase Phase() { return PlayerBrain::Instance().currentPhase; }
};

TEST_F(PlayerPickUpTest, LeavingReachResetsTheTimerAndComingBackStartsAFullOne) {
    Load(Item("Crate", "Common", 0, 0.95f, 0, "[1, 1, 0.4]") + ", " + Item("Far", "Common", 0, -8));
    ItemPickUpData& timer = Timer("Crate");
    EXPECT_TRUE(timer.inPickUpContact);
    StepSeconds(0.6f);
    // The field counts down despite its name: 1 s less 0.6 s leaves 0.4. The tolerance leaves room
    // for the two frames that Load has already run.
    EXPECT_NEAR(timer.currentPickupElapsed, 0.4f, 0.05f);
    EXPECT_LT(timer.timerDiscShape->angRadiansStart, 0) << "the disc's arc closes as the time runs";

    PlayerAt({0, 0, -3});
    StepFrames(2);
    EXPECT_FALSE(timer.inPickUpContact);
    EXPECT_EQ(timer.currentPickupElapsed, timer.defaultPickupDuration);
    StepSeconds(0.55f);
    EXPECT_EQ(timer.timerDiscShape->color.a, 0) << "the disc fades out over half a second";

    PlayerAt({0, 0, 0});
    // Had the old 0.4 s been kept, the crate would be in the hands by now. With a full second it
    // is still waiting at 0.7 s and is picked by 1.1 s.
    StepSeconds(0.7f);
    EXPECT_EQ(Phase(), PlayerPhase::EmptyHands) << "a full second again, not what was left";
    StepSeconds(0.4f);
    EXPECT_EQ(Phase(), PlayerPhase::Holding);
    EXPECT_EQ(PlayerBrain::Instance().currentPickedUpItem.Get(),
              GameObject::Find("Crate")->GetComponent<ItemBase>());
}

// A house wall between the character and an item in reach keeps furniture out of reach; a
// wall piece is picked whatever stands between.
TEST_F(PlayerPickUpTest, AHouseWallInBetweenBlocksFurnitureButNotAWallPiece) {
    struct Case {
        const char* category;
        bool picked;
    };
    for (const Case& c : {Case{"Common", false}, Case{"Wall", true}}) {
        SCOPED_TRACE(c.category);
        Load(Wall("House", 0, 0.45f, 3, 0.1f) + ", " +
             Item("Behind", c.category, 0, 0.95f, 0, "[1, 1, 0.4]"));
        StepSeconds(1.2f);
        // Contact stays true after a successful pick, so one flag gives the expected value for
        // both the contact and the phase.
        EXPECT_EQ(Timer("Behind").inPickUpContact, c.picked);
        EXPECT_EQ(Phase() == PlayerPhase::Holding, c.picked);
    }
}

TEST_F(PlayerPickUpTest, PickingAWallPieceOffItsNoiseStoppingPointOpensTheNoise) {
    Load(Item("Door", "Wall", 0, 0.95f, 0, "[1.9, 1, 0.2]"));
    // The door stands at the cell's north point, which Load marks as StopsNoise. While it is there
    // no source is open; taking it frees the point and opens one.
    EXPECT_EQ(NoiseManager::Instance().currentNoisesCount, 0);
    StepSeconds(1.2f);
    ASSERT_EQ(Phase(), PlayerPhase::Holding);
    EXPECT_EQ(NoiseManager::Instance().currentNoisesCount, 1);
    EXPECT_FALSE(GameObject::Find("Cell")
                     ->transform()
                     .Find("North")
                     ->gameObject()
                     .GetComponent<GridPoint>()
                     ->occupied());
}

// The item just placed lies in reach, but it is the pick already made: no new timer under the
// character while it glides and lands.
TEST_F(PlayerPickUpTest, TheItemJustPlacedIsNotPickedAgainWhileTheCharacterStays) {
    Load(Item("Crate", "Common", 0, 0.95f, 0, "[1, 1, 0.4]"));
    StepSeconds(1.2f);
    ASSERT_EQ(Phase(), PlayerPhase::Holding);
    PlayerAt({0, 0, -0.9f});
    StepFrames(2);
    PlayerBrain::Instance().ThrowItem();
    ASSERT_EQ(Phase(), PlayerPhase::EmptyHands);
    // Two seconds is twice the pick-up time, so a timer wrongly started by the placed crate would
    // have finished and changed the phase.
    StepSeconds(2);
    EXPECT_EQ(Phase(), PlayerPhase::EmptyHands);
    EXPECT_TRUE(GameObject::Find("Crate")->GetComponent<ItemBase>()->onGround);
}

}  // namespace
}  // namespace hh::test
