/*
 * Checks that a nav mesh obstacle tied to a wall item is disabled by the item's pickup and enabled
 * again by its release, and that an item inactive during the first frame is not followed later.
 * Each test builds the pair with the fixture's helper and steps one frame before the pickup.
 */
#include <gtest/gtest.h>

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/WallSideObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshObstacle.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class WallSideObstacleTest : public HeistWorld {
protected:
    NavMeshObstacle& Obstacle(Item& wall) {
        GameObject* object = GameObject::Create("Wall side");
        auto* obstacle = object->AddComponent<NavMeshObstacle>();
        object->AddComponent<WallSideObstacle>()->item = &wall;
        return *obstacle;
    }
};

TEST_F(WallSideObstacleTest, TheObstacleOpensOnPickupAndClosesOnThePlayersRelease) {
    MakeArrow();
    Item& wall = MakeItem(ItemTypeEnum::Wall_Door, {0, 0, 2});
    NavMeshObstacle& obstacle = Obstacle(wall);
    RecordingTaker& taker = MakeRecordingTaker({0, 0, 0});
    StepFrames(1);
    wall.Pickup(taker);
    EXPECT_FALSE(obstacle.IsEnabled());
    wall.Release();
    EXPECT_TRUE(obstacle.IsEnabled());
}

TEST_F(WallSideObstacleTest, AnInactiveWallItemIsNeverFollowed) {
    MakeArrow();
    Item& wall = MakeItem(ItemTypeEnum::Wall, {0, 0, 2});
    wall.gameObject().SetActive(false);
    NavMeshObstacle& obstacle = Obstacle(wall);
    // The item is still inactive during this frame; activating it afterwards no longer makes the
    // obstacle react to a pickup.
    StepFrames(1);
    wall.gameObject().SetActive(true);
    RecordingTaker& taker = MakeRecordingTaker({0, 0, 0});
    wall.Pickup(taker);
    EXPECT_TRUE(obstacle.IsEnabled());
}

}  // namespace
}  // namespace hh::test
