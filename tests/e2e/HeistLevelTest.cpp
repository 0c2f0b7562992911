#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <set>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/DrawnShippedGame.h"

namespace hh::test {
namespace {

// Plays the first heist level of the game scene the way a player does: the bot touches the start
// panel and steers the on-screen joystick with one finger, lifting it to let the ring fill and to
// release each item on its target.
class HeistLevelTest : public DrawnShippedGame {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        LoadScene(2);
        StepFrames(2);
    }
};

TEST_F(HeistLevelTest, TheFirstLevelIsWonByCarryingEveryItemToItsTarget) {
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    const std::vector<ItemData*> items = FindObjectsOfType<ItemData>();
    ASSERT_EQ(items.size(), 3u);
    Screenshot("01-start");
    AutoplayBot& bot = *GameObject::Create("Bot")->AddComponent<AutoplayBot>();
    const Transform& player = GameObject::Find("Player")->transform();
    std::set<ItemData*> held;
    int trip = 0;
    int phaseFrames = 0;
    int nearFrames = 0;  // beside the item being fetched, where the ring fills
    AutoplayBot::Phase last = bot.CurrentPhase();
    for (int frame = 0; frame < 60 * 90 && bot.CurrentPhase() != AutoplayBot::Phase::Finished; ++frame) {
        StepFrames(1);
        phaseFrames = bot.CurrentPhase() == last ? phaseFrames + 1 : 0;
        last = bot.CurrentPhase();
        ItemData* item = bot.ItemInPlay();
        if (!item) continue;
        const std::string name = item->model->gameObject().name;
        const bool fetching = item->state != ItemStateEnum::Hold && !held.count(item);
        nearFrames =
            fetching && glm::distance(player.Position(), item->model->Position()) < 2.5f ? nearFrames + 1 : 0;
        if (nearFrames == 30) Screenshot(fmt::format("{:02}-ring-{}", (trip + 1) * 10, name));
        if (last == AutoplayBot::Phase::ToTarget && phaseFrames == 0 && held.insert(item).second) ++trip;
        if (last == AutoplayBot::Phase::ToTarget && phaseFrames == 40)
            Screenshot(fmt::format("{:02}-carry-{}", trip * 10 + 1, name));
    }
    ASSERT_TRUE(GameplayManager::Instance().gameStarted) << "the start panel did not start the round";
    EXPECT_EQ(held.size(), items.size()) << "not every item was picked up";
    for (ItemData* item : items) {
        SCOPED_TRACE(item->model->gameObject().name);
        EXPECT_EQ(item->state, ItemStateEnum::Done);
        auto onIt = [&](const Ref<ItemTarget>& target) {
            return target->done && glm::distance(item->model->Position(), target->position) < 1e-3f;
        };
        EXPECT_TRUE(std::any_of(item->targets.begin(), item->targets.end(), onIt))
            << "not on a filled target";
    }
    EXPECT_TRUE(GameplayManager::Instance().gameIsOver);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 1);
    EXPECT_TRUE(log->Contains("End Game [win:True]"));
    StepSeconds(4);  // the win panel grows in after three seconds
    Screenshot("90-win");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
