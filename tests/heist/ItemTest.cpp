/*
 * Follows a furniture item through its life: choosing a target, pickup, drop, delivery and a
 * release that comes too early. A recording taker stands in for the carrier and counts the
 * callbacks, so these tests call Pickup() and Release() directly, with no timer or input. Both
 * calls change some state at once and finish the rest when a short move ends, which is why checks
 * stand before and after a StepSeconds(). A frame is stepped before the first of these calls,
 * because the model is detached and its start position known by then.
 */
#include <gtest/gtest.h>

#include "framework/GameplayManager.h"
#include "heist/Indicator3DArrow.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemManager.h"
#include "heist/ItemTarget.h"
#include "heist/Line.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

// Compares the axes one by one, so a failure names the component that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ItemTest : public HeistWorld {
protected:
    // The box above the model's origin, as the shipped items have it, so that a drop rests on a floor.
    static void StandOnItsBase(Item& item) {
        // The centre is raised by half a unit, so a box of height 1 reaches from the origin up to
        // 1 instead of from -0.5 to 0.5. The cast to a reference throws if the first collider is
        // not a box.
        dynamic_cast<BoxCollider&>(*item.data->colliders[0]).center = {0, 0.5f, 0};
    }
};

TEST_F(ItemTest, TheNearestOpenTargetStrictlyInReachIsChosenAndTiesKeepTheEarlier) {
    struct Case {
        const char* name;
        std::vector<float> distances;
        std::vector<bool> done;
        int chosen;  // index, -1 for none
    };
    // The reach is 7 and excluded: a target at 7 is not chosen, one at 6.99 is. Done targets take
    // no part in the comparison, so with a done one at 1 and an open one at 3 the answer is index
    // 1.
    const Case cases[] = {
        {"equal distances keep the earlier", {2, 2}, {false, false}, 0},
        {"exactly at the reach is out", {7}, {false}, -1},
        {"just inside the reach is in", {6.99f}, {false}, 0},
        {"the nearer of two", {5, 3}, {false, false}, 1},
        {"a done target is skipped even when nearest", {1, 3}, {true, false}, 1},
        {"only done targets leave nothing", {1}, {true}, -1},
    };
    float row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        row += 100;  // each case far from the others
        Item& item = MakeItem(ItemTypeEnum::Sofa, {0, 0, row});
        std::vector<ItemTarget*> targets;
        for (size_t i = 0; i < k.distances.size(); ++i) {
            // Alternate sides so that equal distances are different places.
            float side = i % 2 == 0 ? 1.0f : -1.0f;
            ItemTarget& target = MakeTarget(ItemTypeEnum::Sofa, {side * k.distances[i], 0, row});
            target.done = k.done[i];
            // The order of adding decides a tie: with both at distance 2, the first one added is
            // returned.
            item.AddTarget(target);
            targets.push_back(&target);
        }
        StepFrames(1);
        EXPECT_EQ(item.NearestTarget(), k.chosen < 0 ? nullptr : targets[k.chosen]);
    }
}

TEST_F(ItemTest, ItemDataTakesItsParentAsModelAndDetachesItAtStart) {
    Item& item = MakeItem(ItemTypeEnum::Bed, {2, 0.5f, 3});
    Transform* parent = item.transform().Parent();
    ASSERT_NE(parent, nullptr);
    // These links and the layer hold before a frame has run; the detaching and the start position
    // are checked after the step below.
    EXPECT_EQ(item.data->model.Get(), parent);
    EXPECT_TRUE(item.data->isEnable);
    EXPECT_EQ(item.gameObject().layer, 10);
    ASSERT_EQ(item.data->colliders.size(), 1u);
    EXPECT_EQ(item.data->colliders[0].Get(), item.GetComponent<Collider>());
    StepFrames(1);
    EXPECT_EQ(parent->Parent(), nullptr);
    ExpectNear(item.data->startPosition, {2, 0.5f, 3});
}

TEST_F(ItemTest, PickupMovesTheModelIntoTheHoldPoseAndLightsTheTargets) {
    MakeArrow();
    Item& item = MakeItem(ItemTypeEnum::Sofa, {3, 0, 3});
    item.data->localPosOnHold = {0, 0.2f, 0.1f};
    item.data->localEulerOnHold = {0, 90, 0};
    auto* obstacle = item.gameObject().AddComponent<NavMeshObstacle>();
    // The data refers to the obstacle through this field, which is set before the pickup so that
    // the pickup can switch the obstacle off.
    item.data->navMeshObstacle = obstacle;
    ItemTarget& target = MakeTarget(ItemTypeEnum::Sofa, {-6, 0, 5});
    item.AddTarget(target);
    int pickups = 0;
    item.data->onPickup += [&] { ++pickups; };
    RecordingTaker& taker = MakeRecordingTaker({0, 0, 0});
    StepFrames(1);

    item.Pickup(taker);
    Transform& model = *item.data->model;
    EXPECT_EQ(model.Parent(), taker.itemPlaceHolder.Get());
    EXPECT_EQ(item.data->state, ItemStateEnum::Hold);
    EXPECT_EQ(item.data->taker.Get(), &taker);
    // The layer is 9 while the item is held and 10 while it is free; a release sets it back.
    EXPECT_EQ(item.gameObject().layer, 9);
    EXPECT_FALSE(obstacle->IsEnabled());
    EXPECT_EQ(pickups, 1);
    EXPECT_EQ(taker.pickups, 1);
    EXPECT_EQ(target.item.Get(), &item);
    ASSERT_TRUE(target.line);
    EXPECT_TRUE(target.line->gameObject().ActiveSelf());
    // The line ends at the item's own transform, which sits under the model and so moves with it.
    EXPECT_EQ(target.line->to.Get(), &item.transform());
    Indicator3DArrow& arrow = Indicator3DArrow::Instance();
    EXPECT_TRUE(arrow.active);
    // The arrow takes the target's x and z; its height is not compared.
    EXPECT_NEAR(arrow.transform().Position().x, -6, 1e-4f);
    EXPECT_NEAR(arrow.transform().Position().z, 5, 1e-4f);

    // The model gets its new parent at once, but reaches the hold offset and turn over a move that
    // is done within 0.15 s.
    StepSeconds(0.15f);
    ExpectNear(model.LocalPosition(), {0, 0.2f, 0.1f});
    EXPECT_LT(math::Angle(model.LocalRotation(), math::Euler(0, 90, 0)), 0.01f);
}

TEST_F(ItemTest, ADropLandsAheadOfTheCarrierAtTheItemsStartHeight) {
    MakeArrow();
    MakeFloor();
    Item& item = MakeItem(ItemTypeEnum::Sofa, {1, 0.2f, 1});
    StandOnItsBase(item);
    RecordingTaker& taker = MakeRecordingTaker({0, 1, 0});
    taker.transform().SetForward({1, 0, 0});
    int releases = 0;
    item.data->onRelease += [&] { ++releases; };
    StepFrames(1);
    item.Pickup(taker);
    StepSeconds(0.2f);

    item.Release();
    EXPECT_EQ(releases, 1);  // raised at once, before the move ends
    // The item's own event fires inside the call, while the taker is told after the move: its
    // count is 0 here and 1 below.
    EXPECT_EQ(taker.releases, 0);
    EXPECT_EQ(item.gameObject().layer, 10);
    StepSeconds(0.15f);
    Transform& model = *item.data->model;
    // Three units ahead of the carrier, which stands at x 0. The z is the carrier's 0, not the
    // item's 1, and the height is the item's starting 0.2, not the carrier's 1.
    ExpectNear(model.Position(), {3, 0.2f, 0});
    ExpectNear(model.Forward(), {1, 0, 0});
    EXPECT_EQ(model.Parent(), nullptr);
    EXPECT_EQ(item.data->state, ItemStateEnum::None);
    EXPECT_EQ(taker.releases, 1);
    EXPECT_FALSE(item.data->taker);
    EXPECT_TRUE(item.data->isEnable);
}

// A drop never passes through what stands between the hands and the landing point, and never
// lands off the floor.
TEST_F(ItemTest, ADropLandsShortOfAWallInItsWayOrOfTheFloorsEdge) {
    MakeArrow();
    struct Case {
        const char* name;
        float wallX;    // none when 0
        float floorTo;  // where the floor ends ahead
        float landsAt;  // the model's x; 0: short of the wall or the edge
    };
    const Case cases[] = {
        {"a wall beyond the landing point", 4.2f, 10, 3},
        {"a wall in the way", 2, 10, 0},
        {"the floor ends before the landing point", 0, 2, 0},
    };
    float row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        row += 10;
        auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
        floor->size = {k.floorTo + 2, 1, 4};
        // The floor runs from x -2 to floorTo with its top at y 0: for floorTo 2 the size is 4 and
        // the centre 0, for 10 they are 12 and 4.
        floor->transform().SetPosition({k.floorTo / 2 - 1, -0.5f, row});
        BoxCollider* wall = nullptr;
        if (k.wallX > 0) {
            wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
            wall->size = {0.3f, 4, 4};
            // The near face lies 0.15 before wallX: at 1.85 for a wall at 2, which bars the way to
            // the usual landing x of 3, and at 4.05 for one at 4.2, which does not.
            wall->transform().SetPosition({k.wallX, 2, row});
        }
        // The item starts one unit off the row, so a landing z equal to row shows that the
        // carrier's line was used.
        Item& item = MakeItem(ItemTypeEnum::Sofa, {1, 0.2f, row + 1});
        StandOnItsBase(item);
        RecordingTaker& taker = MakeRecordingTaker({0, 1, row});
        taker.transform().SetForward({1, 0, 0});
        StepFrames(1);
        item.Pickup(taker);
        StepSeconds(0.2f);
        item.Release();
        StepSeconds(0.15f);
        Vector3 landed = item.data->model->Position();
        EXPECT_NEAR(landed.y, 0.2f, 1e-4f);
        EXPECT_NEAR(landed.z, row, 1e-4f);
        EXPECT_GE(landed.x, 0.8f - 1e-3f);  // no nearer than the hands
        if (k.landsAt > 0) {
            EXPECT_NEAR(landed.x, k.landsAt, 1e-4f);
        } else if (wall) {
            // The load's front edge is what must stay clear of the wall, since the model's origin
            // lies behind it. For the floor's edge the origin itself is compared.
            EXPECT_LE(item.data->colliders[0]->bounds().Max().x, wall->bounds().Min().x + 0.01f);
        } else {
            EXPECT_LE(landed.x, k.floorTo);
        }
    }
}

TEST_F(ItemTest, AReleaseWhilePickingUpFreesTheCarrierAtOnceWithoutMoving) {
    Item& item = MakeItem(ItemTypeEnum::Sofa, {4, 0, 4});
    RecordingTaker& taker = MakeRecordingTaker({0, 0, 0});
    StepFrames(1);
    // State and taker are set by hand to put the item in the middle of a pickup, before anything
    // is in the hands.
    item.data->state = ItemStateEnum::PickingUp;
    item.data->taker = &taker;
    int releases = 0;
    item.data->onRelease += [&] { ++releases; };

    item.Release();
    // Nothing was lifted, so there is no move to wait for: state, taker and both notifications are
    // settled within the call, unlike in a normal drop, where the taker is told later.
    EXPECT_EQ(item.data->state, ItemStateEnum::None);
    EXPECT_EQ(taker.releases, 1);
    EXPECT_FALSE(item.data->taker);
    EXPECT_EQ(releases, 1);
    // The moves in the other tests end within 0.15 s, so a move started here by mistake would show
    // by now.
    StepSeconds(0.2f);
    ExpectNear(item.data->model->Position(), {4, 0, 4});
}

TEST_F(ItemTest, ADeliveryFillsTheTargetAndReAimsTheArrowAtTheNextItem) {
    MakeRound();
    // The manager gives the items their targets by type during the next frame, so no AddTarget()
    // is needed here.
    GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    MakeArrow();
    Item& sofa = MakeItem(ItemTypeEnum::Sofa, {0, 0, 2}, "Sofa");
    Item& bed = MakeItem(ItemTypeEnum::Bed, {-8, 0, -8}, "Bed");
    // About 4.5 units from the carrier and so inside the reach of 7: the release delivers instead
    // of dropping.
    ItemTarget& sofaTarget = MakeTarget(ItemTypeEnum::Sofa, {4, 0.1f, 2}, "Sofa target");
    sofaTarget.transform().SetEulerAngles({0, 45, 0});
    MakeTarget(ItemTypeEnum::Bed, {20, 0, 20}, "Bed target");
    RecordingTaker& taker = MakeRecordingTaker({0, 0, 0});
    StepFrames(1);
    ASSERT_EQ(sofa.data->targets.size(), 1u);
    // Two targets give 2 - 1 = 1. This delivery brings the count to 0, which is not yet a win, as
    // the bed is still to be placed.
    EXPECT_EQ(ItemManager::Instance().remainItems, 1);

    sofa.Pickup(taker);
    StepSeconds(0.2f);
    sofa.Release();
    EXPECT_EQ(sofa.data->state, ItemStateEnum::Hold);  // until the move ends
    StepSeconds(0.15f);

    Transform& model = *sofa.data->model;
    EXPECT_EQ(model.Parent(), nullptr);
    // Position and turn are the target's: y is its 0.1, not the item's start height of 0.
    ExpectNear(model.Position(), {4, 0.1f, 2});
    EXPECT_LT(math::Angle(model.Rotation(), math::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(sofa.data->state, ItemStateEnum::Done);
    EXPECT_FALSE(sofa.data->isEnable);
    EXPECT_EQ(taker.releases, 1);
    EXPECT_TRUE(sofaTarget.done);
    EXPECT_FALSE(sofaTarget.gameObject().ActiveSelf());
    EXPECT_EQ(ItemManager::Instance().remainItems, 0);
    EXPECT_FALSE(GameplayManager::Instance().gameIsOver);

    Indicator3DArrow& arrow = Indicator3DArrow::Instance();
    EXPECT_TRUE(arrow.active);
    // The arrow now marks the bed still to be fetched, at -8, and not the bed's target at 20.
    EXPECT_NEAR(arrow.transform().Position().x, bed.data->model->Position().x, 1e-4f);
    EXPECT_NEAR(arrow.transform().Position().z, bed.data->model->Position().z, 1e-4f);
    EXPECT_TRUE(arrow.GetComponent<MeshRenderer>()->IsEnabled());
}

}  // namespace
}  // namespace hh::test
