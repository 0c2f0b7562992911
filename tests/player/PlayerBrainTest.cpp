/*
 * Drives the player brain through picking up, throwing and refused throws, on a small grid scene
 * built from JSON. The tests put an item in the hands with Hold, step a frame so that the
 * placement check runs, call ThrowItem, and then read the phase, the item and the cell's centre
 * point. Phase changes are collected in order from the end of SetUp. A throw repeats the placement
 * check itself, so its outcome follows the state of the point at that moment and not the last
 * frame's colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/LayersMaskHandler.h"
#include "grid/GridCell.h"
#include "grid/GridPoint.h"
#include "grid/ItemBase.h"
#include "grid/ItemsTint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/Puppet.h"
#include "player/PlayerBrain.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

// The grid character on a cell at the origin, a step behind its centre and facing it, with a
// piece of furniture and a wall piece out of its reach.
class PlayerBrainTest : public GridWorld {
protected:
    void SetUp() override {
        GridWorld::SetUp();
        // The ground box is 1 high and centred at y = -0.6, so its top lies at -0.1, slightly
        // below the plane of the cell.
        LoadObjects(Cell("Cell", 0, 0) + ", " + Player(0, -0.8f) + ", " + Item("Crate", "Common", 6, 0) +
                    ", " + Item("Panel", "Wall", -6, 0, 0, "[1.9, 1, 0.2]") +
                    R"(, {"name": "Ground", "transform": {"position": [0, -0.6, 0]}, "components": [
                        {"type": "BoxCollider", "size": [80, 1, 80]}]})");
        StepFrames(2);
        // Fetched after the scene has loaded and run, since the instance comes from the loaded
        // character. Subscribing this late also keeps changes made during loading out of `phases`.
        brain = &PlayerBrain::Instance();
        brain->OnPhaseChange += [this](PlayerPhase phase) { phases.push_back(phase); };
    }
    // Dereferences the lookup unchecked, so the name must belong to an object in the scene that
    // carries an ItemBase.
    static ItemBase& Held(const char* name) { return *GameObject::Find(name)->GetComponent<ItemBase>(); }
    static GridCell& TheCell() { return *GameObject::Find("Cell")->GetComponent<GridCell>(); }
    // Takes the item into the hands as the end of its pick timer does, and waits for it to arrive.
    void Hold(ItemBase& item) {
        item.GetPickedUp();
        // Gives up after 30 frames, so an item that never arrives fails the check below instead of
        // hanging the test.
        for (int frame = 0; frame < 30 && !item.onHold(); ++frame) StepFrames(1);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(item.onHold());
    }
    // Looks the collider up among the Player's children by name, so a misspelt name crashes
    // instead of returning false.
    bool Enabled(const char* name) const {
        return GameObject::Find("Player")
            ->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<Collider>()
            ->IsEnabled();
    }

    PlayerBrain* brain = nullptr;
    std::vector<PlayerPhase> phases;
};

TEST_F(PlayerBrainTest, HoldingSwitchesOnTheHoldingColliderOfTheItemsCategoryOnly) {
    struct Case {
        const char* item;
        bool common, wall;
    };
    // Both cases run in one world, so the throw that ends the first must leave the hands empty for
    // the second.
    for (const Case& c : {Case{"Panel", false, true}, Case{"Crate", true, false}}) {
        SCOPED_TRACE(c.item);
        // Drops the changes of the previous case; the exact comparison at the end expects just
        // this case's two.
        phases.clear();
        Hold(Held(c.item));
        EXPECT_EQ(brain->currentPhase, PlayerPhase::Holding);
        EXPECT_EQ(brain->currentPickedUpItem.Get(), &Held(c.item));
        EXPECT_EQ(brain->puppet->mode, PuppetMode::Kinematic);
        EXPECT_EQ(Enabled("CommonHold"), c.common);
        EXPECT_EQ(Enabled("WallHold"), c.wall);
        // While held, the item hangs on the hands' body by its joint, and its own body must be
        // dynamic for the joint to move it.
        EXPECT_EQ(Held(c.item).configurableJoint->connectedBody.Get(), Held(c.item).playerHandsRb.Get());
        EXPECT_FALSE(Held(c.item).rb->isKinematic);

        brain->ThrowItem();
        EXPECT_EQ(brain->currentPhase, PlayerPhase::EmptyHands);
        EXPECT_FALSE(brain->currentPickedUpItem);
        EXPECT_EQ(brain->puppet->mode, PuppetMode::Active);
        EXPECT_FALSE(Enabled("CommonHold"));
        EXPECT_FALSE(Enabled("WallHold"));
        EXPECT_EQ(phases, (std::vector<PlayerPhase>{PlayerPhase::Holding, PlayerPhase::EmptyHands}));
        // Gives the thrown item time to finish its glide before the next pick-up.
        StepSeconds(0.5f);
    }
}

TEST_F(PlayerBrainTest, AThrowTakesThePointAndTheItemGlidesOntoIt) {
    ItemBase& crate = Held("Crate");
    Hold(crate);
    // The placement colour comes from a check made once a frame, so it needs a frame with the item
    // in the hands.
    StepFrames(1);
    EXPECT_FALSE(crate.HasRedPlacement()) << "the centre ahead is free: green";
    brain->ThrowItem();
    GridPoint& centre = *TheCell().centerGridPoint;
    EXPECT_TRUE(centre.occupied()) << "reserved at once, while the item is on its way";
    EXPECT_EQ(crate.lastGridPoint.Get(), &centre);
    // Landing undoes the held state: the body is kinematic again and the joint has let go of the
    // hands. The cell is at the origin, so its centre means x = z = 0.
    StepSeconds(0.4f);
    EXPECT_TRUE(crate.onGround);
    EXPECT_NEAR(crate.transform().Position().x, 0, 1e-4f);
    EXPECT_NEAR(crate.transform().Position().z, 0, 1e-4f);
    EXPECT_NEAR(crate.transform().Position().y, crate.heightOnGround, 1e-4f);
    EXPECT_EQ(crate.gameObject().layer, LayersMaskHandler::Instance().ItemCore);
    EXPECT_FALSE(crate.itemsTint->red);
    EXPECT_TRUE(crate.rb->isKinematic);
    EXPECT_FALSE(crate.configurableJoint->connectedBody);
}

TEST_F(PlayerBrainTest, AThrowOntoATakenPointIsRefusedEvenInTheFrameItWasTaken) {
    ItemBase& crate = Held("Crate");
    Hold(crate);
    StepFrames(1);
    ASSERT_FALSE(crate.HasRedPlacement());
    // Taken between this frame's check and the throw: the throw checks again and stays.
    TheCell().centerGridPoint->SetOccupied(true);
    // No frame is stepped before the checks, so the red state they see was set by the throw
    // itself.
    brain->ThrowItem();
    EXPECT_EQ(brain->currentPhase, PlayerPhase::Holding);
    EXPECT_TRUE(crate.HasRedPlacement());
    StepFrames(3);
    brain->ThrowItem();
    EXPECT_EQ(brain->currentPhase, PlayerPhase::Holding) << "refused while red";
    EXPECT_TRUE(crate.onHold());

    // Freeing the point is not enough by itself: the next frame's check has to turn the item
    // green.
    TheCell().centerGridPoint->SetOccupied(false);
    StepFrames(1);
    EXPECT_FALSE(crate.HasRedPlacement()) << "free again: green";
    brain->ThrowItem();
    EXPECT_EQ(brain->currentPhase, PlayerPhase::EmptyHands);
}

// The log counts a line said again within a second; the count shows one line a frame, not one for
// the check and one for each throw.
TEST_F(PlayerBrainTest, OffTheGridAThrowDoesNothingAndSaysSoOnceAFrame) {
    ItemBase& crate = Held("Crate");
    Hold(crate);
    // Far outside the only cell, which sits at the origin.
    GameObject::Find("Player")->transform().SetPosition({20, 0, 20});
    StepFrames(2);
    // Lines logged while settling would otherwise be found by the search below.
    log->Clear();
    std::string repeated;
    // The summary is due after 60 frames; 90 leaves a margin and still ends the loop if it never
    // appears.
    for (int frame = 0; frame < 90 && repeated.empty(); ++frame) {
        StepFrames(1);
        // With the frame's own check, two throws make three attempts a frame. Were each one
        // logged, a second would count about 180 instead of 60.
        brain->ThrowItem();
        brain->ThrowItem();
        for (const auto& line : log->Lines()) {
            if (line.text.find("Player is not on grid ... repeated") != std::string::npos)
                repeated = line.text;
        }
    }
    EXPECT_EQ(repeated, "Player is not on grid ... repeated 60 times") << "a second of frames";
    EXPECT_EQ(brain->currentPhase, PlayerPhase::Holding);
    EXPECT_TRUE(crate.onHold());
    EXPECT_FALSE(TheCell().centerGridPoint->occupied());
}

TEST_F(PlayerBrainTest, WithoutAnItemAThrowDoesNothing) {
    brain->ThrowItem();
    StepFrames(1);
    EXPECT_EQ(brain->currentPhase, PlayerPhase::EmptyHands);
    // An ignored throw raises no phase event at all, not even one repeating EmptyHands.
    EXPECT_TRUE(phases.empty());
    EXPECT_FALSE(TheCell().centerGridPoint->occupied());
}

}  // namespace
}  // namespace hh::test
