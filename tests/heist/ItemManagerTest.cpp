/*
 * Checks how the item manager gathers furniture and targets and how it counts deliveries down to a
 * win. The tests add the manager before the pieces, then step a frame before reading what it
 * found. From then on the count moves when a target is done, and the round ends through the
 * GameplayManager singleton, so tests that expect a win call MakeRound() first.
 */
#include <gtest/gtest.h>

#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemManager.h"
#include "heist/ItemTarget.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class ItemManagerTest : public HeistWorld {
protected:
    ItemManager& Manager() { return *GameObject::Create("ItemManager")->AddComponent<ItemManager>(); }
};

TEST_F(ItemManagerTest, ItemsListEveryActiveTargetOfTheirTypeInTheOrderFound) {
    ItemManager& manager = Manager();
    Item& sofa = MakeItem(ItemTypeEnum::Sofa, {0, 0, 0});
    Item& bed = MakeItem(ItemTypeEnum::Bed, {5, 0, 0});
    Item& hidden = MakeItem(ItemTypeEnum::Sofa, {9, 0, 0});
    hidden.gameObject().SetActive(false);
    ItemTarget& first = MakeTarget(ItemTypeEnum::Sofa, {0, 0, 10});
    ItemTarget& off = MakeTarget(ItemTypeEnum::Sofa, {0, 0, 12});
    off.gameObject().SetActive(false);
    ItemTarget& second = MakeTarget(ItemTypeEnum::Sofa, {0, 0, 14});
    ItemTarget& bedTarget = MakeTarget(ItemTypeEnum::Bed, {0, 0, 16});
    // The hidden sofa and the switched-off target must be inactive before this frame, after which
    // the lists are read.
    StepFrames(1);

    ASSERT_EQ(manager.items.size(), 2u);
    ASSERT_EQ(manager.targets.size(), 3u);
    // The count starts one below the number of targets, here 3 - 1 = 2. The next test gets the
    // same 2 from three targets and no items.
    EXPECT_EQ(manager.remainItems, 2);
    ASSERT_EQ(sofa.data->targets.size(), 2u);
    EXPECT_EQ(sofa.data->targets[0].Get(), &first);
    EXPECT_EQ(sofa.data->targets[1].Get(), &second);
    ASSERT_EQ(bed.data->targets.size(), 1u);
    EXPECT_EQ(bed.data->targets[0].Get(), &bedTarget);
    EXPECT_TRUE(hidden.data->targets.empty());
}

TEST_F(ItemManagerTest, TheLastOfThreeFillsWinsTheRoundOnceAndStoresTheLevel) {
    MakeRound();
    ItemManager& manager = Manager();
    ItemTarget* targets[3];
    for (int i = 0; i < 3; ++i) targets[i] = &MakeTarget(ItemTypeEnum::TV, {float(i) * 3, 0, 0});
    StepFrames(1);
    ASSERT_EQ(manager.remainItems, 2);

    targets[0]->Done();
    targets[0]->Done();  // a second fill of one target is not counted
    EXPECT_EQ(manager.remainItems, 1);
    targets[1]->Done();
    EXPECT_EQ(manager.remainItems, 0);
    // Zero still leaves one target open: the win comes when the count drops below zero, as in 2,
    // 1, 0, -1.
    EXPECT_FALSE(GameplayManager::Instance().gameIsOver);
    targets[2]->Done();
    EXPECT_TRUE(GameplayManager::Instance().gameIsOver);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 1);
    EXPECT_EQ(log->Count("End Game [win:True]"), 1);
    manager.TargetDone(nullptr);  // counting on past the win asks again, to no effect
    EXPECT_EQ(manager.remainItems, -2);
    EXPECT_EQ(log->Count("End Game [win:True]"), 1);
}

TEST_F(ItemManagerTest, WithoutTargetsTheReturnKeyWinsAtOnce) {
    MakeRound();
    ItemManager& manager = Manager();
    StepFrames(1);
    // With no targets the count starts at 0 - 1 = -1, the value that a last fill would leave.
    EXPECT_EQ(manager.remainItems, -1);
    engine->GetSystem<InputSystem>()->Script().Key(KeyCode::Return);
    StepFrames(2);
    EXPECT_TRUE(GameplayManager::Instance().gameIsOver);
}

}  // namespace
}  // namespace hh::test
