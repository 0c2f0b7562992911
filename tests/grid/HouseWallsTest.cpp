/*
 * Tests that house walls fade out while the player's character is inside an interior trigger and
 * fade back when it leaves. The fixture builds the scene from JSON, and tests move objects by
 * hand, step time, then read the wall's alpha, its shadow mode and the trigger's stored brain.
 * Entry and exit arrive per collider, and this character has two, so the tests fix which of those
 * events count.
 */
#include <gtest/gtest.h>

#include "grid/ControlWallsVisibilty.h"
#include "grid/TriggerHouseIntrerior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

// A house interior trigger 4 units wide at the origin, one wall to fade, a character with two
// colliders one unit apart and a crate, both moved by hand.
class HouseWallsTest : public GridWorld {
protected:
    void SetUp() override {
        GridWorld::SetUp();
        // The trigger spans x from -2 to 2. The character's colliders are 0.4 wide and centred at
        // x and x + 1, so its position decides how many are inside. Both moving objects start well
        // outside.
        LoadObjects(R"(
            {"name": "Wall", "id": "wall", "components": [
                {"type": "MeshRenderer", "mesh": "Cube", "materials": ["materials/GridWall.json"]}]},
            {"name": "Walls", "components": [{"type": "ControlWallsVisibilty", "walls": ["#wall"]}]},
            {"name": "Interior", "transform": {"position": [0, 1, 0]}, "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "TriggerHouseIntrerior"}]},
            {"name": "Character", "layer": "Player", "transform": {"position": [10, 0, 0]}, "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "center": [0, 1, 0], "size": [0.4, 1, 0.4]},
                {"type": "BoxCollider", "center": [1, 1, 0], "size": [0.4, 1, 0.4]},
                {"type": "PlayerBrain", "currentPhase": "EmptyHands"}]},
            {"name": "Crate", "transform": {"position": [-10, 0, 0]}, "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "center": [0, 0.5, 0]}]})");
    }
    static float Alpha() {
        return GameObject::Find("Wall")->GetComponent<MeshRenderer>()->GetMaterial()->color.a;
    }
    static ShadowCastingMode Shadows() {
        return GameObject::Find("Wall")->GetComponent<MeshRenderer>()->shadowCastingMode;
    }
    static void MoveTo(const char* name, float x) {
        GameObject::Find(name)->transform().SetPosition({x, 0, 0});
    }
    static TriggerHouseIntrerior& Trigger() {
        return *GameObject::Find("Interior")->GetComponent<TriggerHouseIntrerior>();
    }
};

TEST_F(HouseWallsTest, TheWallsFadeOutOnEntryAndBackOnTheFirstColliderToLeave) {
    EXPECT_EQ(Alpha(), 1);
    // The colliders cover 0.3 to 0.7 and 1.3 to 1.7, all within the limit of 2.
    MoveTo("Character", 0.5f);  // both colliders inside
    StepFrames(2);
    EXPECT_TRUE(Trigger().triggeredBrain);
    EXPECT_EQ(log->Count("Character"), 2u) << "each entering collider is logged";
    // 0.1 of 0.25 seconds is 40 percent of the fade, so alpha is near 0.6 or a little lower
    // because of the frames already stepped. The wide bounds allow for that.
    StepSeconds(0.1f);
    EXPECT_GT(Alpha(), 0.2f) << "a linear fade over 0.25 seconds";
    EXPECT_LT(Alpha(), 0.8f);
    EXPECT_EQ(Shadows(), ShadowCastingMode::On) << "its shadow fades with it";
    // By now more than 0.35 seconds have passed, so the fade has ended and alpha is exactly 0.
    StepSeconds(0.25f);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(Shadows(), ShadowCastingMode::Off) << "a wall faded away casts no shadow";

    // The first collider covers 1.3 to 1.7 and stays inside; the second covers 2.3 to 2.7 and is
    // out.
    MoveTo("Character", 1.5f);  // the second collider, at x + 1, leaves
    StepSeconds(0.4f);
    EXPECT_FALSE(Trigger().triggeredBrain);
    EXPECT_EQ(Alpha(), 1) << "the first collider to leave ends the inside";
    EXPECT_EQ(Shadows(), ShadowCastingMode::On);

    // The stored brain is already cleared, so this second exit must not start another fade.
    MoveTo("Character", 10);
    StepSeconds(0.4f);
    EXPECT_EQ(Alpha(), 1) << "the other collider leaving changes nothing more";
}

TEST_F(HouseWallsTest, AnythingElseEnteringOnlyLogsItsName) {
    // The crate has a body and a collider, so the trigger does notice it, but it carries no
    // PlayerBrain. The 0.4 seconds waited would be enough for a whole fade, had one begun.
    MoveTo("Crate", 0);
    StepSeconds(0.4f);
    EXPECT_TRUE(log->Contains("Crate"));
    EXPECT_FALSE(Trigger().triggeredBrain);
    EXPECT_EQ(Alpha(), 1);
    // Leaving is checked as well, since an exit that was not matched by a counted entry must also
    // leave the walls alone.
    MoveTo("Crate", -10);
    StepSeconds(0.4f);
    EXPECT_EQ(Alpha(), 1);
}

}  // namespace
}  // namespace hh::test
