/*
 * Drives the start and the end of a round directly on the manager, with the objects it works with
 * built by hand instead of loaded from a scene. The test events object carries both directions:
 * the tests raise a loss on it, and the fixture counts what the manager announces. The list has a
 * single level, so each win is also a win of the last level.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsTracker.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/SaveData.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

class GameplayManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        GameObject::Create("Analytics")->AddComponent<AnalyticsTracker>();
        GameObject* flow = GameObject::Create("GameFlowService");
        events = flow->AddComponent<GameEvents>();
        flow->AddComponent<GameFlowService>()->gameEvents = events;
        GameObject* level = GameObject::Create("Level 1");
        // The level list is filled in before construction ends, so the manager component does not
        // come to life with an empty list.
        engine->BeginConstruction();
        GameObject::Create("LevelManager")->AddComponent<LevelManager>()->levels = {&level->transform()};
        engine->EndConstruction();
        // The gameplay manager is created last, when the analytics, flow service and level list it
        // relies on exist.
        manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        events->OnPlayerWon += [this] { ++won; };
        events->OnPlayerLost += [this] { ++lost; };
        events->OnGameStarted += [this] { ++started; };
    }
    GameEvents* events = nullptr;
    GameplayManager* manager = nullptr;
    int won = 0, lost = 0, started = 0;
};

TEST_F(GameplayManagerTest, TheRoundEndsOnceAndAWinOfTheLastLevelStoresItAndCountsALoop) {
    manager->StartGame();
    EXPECT_TRUE(manager->gameStarted);
    EXPECT_EQ(started, 1);
    manager->EndGame(true);
    manager->EndGame(true);
    // The first end of the round decides it: a repeated win and a later loss change neither the
    // counters nor the log.
    events->lose();
    EXPECT_TRUE(manager->gameIsOver);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(log->Count("End Game [win:True]"), 1u);
    // The stored level goes from 0 to 1, which is also the length of the list, so the loop count
    // rises to 1 as well.
    EXPECT_EQ(SaveData::Instance().GetLevel(), 1);
    EXPECT_EQ(SaveData::Instance().GetLoopNum(), 1);
}

TEST_F(GameplayManagerTest, ALossStoresNothing) {
    // The loss comes in through the event, not through EndGame, and still closes the round: the
    // win after it is ignored.
    events->lose();
    manager->EndGame(true);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 0);
}

}  // namespace
}  // namespace hh::test
