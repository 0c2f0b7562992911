#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "enemy/EnemyData.h"
#include "heist/ItemData.h"
#include "heist/Taker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/HomeownerGame.h"

namespace hh::test {
namespace {

class BotWithHomeownerTest : public HomeownerGame {
protected:
    void SetUp() override {
        HomeownerGame::SetUp();
        LoadScene(2);
        StepFrames(2);
        homeowner = FindObjectsOfType<EnemyData>().front();
        bot = GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        run = AutoplayRun::Start(*engine);
    }
    // Keeps the homeowner standing at `position`, looking along `forward`, for one frame.
    void Stand(const Vector3& position, const Vector3& forward) {
        homeowner->transform().SetPosition(position);
        homeowner->transform().SetRotation(math::LookRotation(forward, {0, 1, 0}));
        StepFrames(1);
    }
    ItemData* Sofa() {
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (item->model->gameObject().name == "Sofa") return item;
        }
        return nullptr;
    }

    Ref<EnemyData> homeowner;
    Ref<AutoplayBot> bot;
    Ref<AutoplayRun> run;
};

// Carrying the sofa out through the west door, the bot finds the homeowner in the yard looking
// over its target: it stands, holding the sofa, where he cannot see it, and goes on once he
// looks away.
TEST_F(BotWithHomeownerTest, WaitsHoldingTheItemWhileTheConeCoversTheWayAhead) {
    const Vector3 guard{2, 0, -5.5f};
    ItemData* sofa = Sofa();
    ASSERT_NE(sofa, nullptr);
    const Transform& player = GameObject::Find("Player")->transform();
    float still = 0;
    Vector3 last = player.Position();
    for (int frame = 0; frame < 60 * 30 && still < 2; ++frame) {
        Stand(guard, {-1, 0, 0});
        bool holding = sofa->state == ItemStateEnum::Hold && bot->itemInPlay() == sofa;
        float moved = glm::distance(player.Position(), last);
        last = player.Position();
        still = holding && moved < 0.01f ? still + 1.0f / 60 : 0;
    }
    ASSERT_GE(still, 2) << "the bot never stood still holding the sofa";
    EXPECT_FALSE(homeowner->attackingToItem || homeowner->attackingToPlayer) << "he saw it waiting";

    for (int frame = 0; frame < 60 * 20 && sofa->state != ItemStateEnum::Done; ++frame)
        Stand(guard, {1, 0, 0});
    EXPECT_EQ(sofa->state, ItemStateEnum::Done);
    EXPECT_FALSE(homeowner->attackingToItem) << "he never turned round to chase it";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// He takes the sofa out of the player's hands and puts it back; the bot leaves it to him while
// he holds it, then fetches it again and wins.
TEST_F(BotWithHomeownerTest, FetchesATakenBackItemAgainOnceItIsPutBack) {
    ItemData* sofa = Sofa();
    ASSERT_NE(sofa, nullptr);
    bool taken = false;
    int chasing = 0;
    for (int frame = 0; frame < 60 * 240 && run->Rounds().empty(); ++frame) {
        // Within reach of the sofa's way out until he has it, then free to carry it home.
        if (!taken)
            Stand({-3, 0, -2}, {0, 0, 1});
        else
            StepFrames(1);
        bool his = sofa->state == ItemStateEnum::Hold && sofa->taker &&
                   sofa->taker->gameObject().GetComponent<EnemyData>();
        // The bot lets go of it at once (its next frame) and leaves it to him while he holds it.
        chasing = his && bot->itemInPlay() == sofa ? chasing + 1 : 0;
        EXPECT_LE(chasing, 2) << "the bot is after an item he holds";
        taken = taken || his;
    }
    ASSERT_TRUE(taken) << "he never took the sofa";
    ASSERT_EQ(run->Rounds().size(), 1u);
    EXPECT_TRUE(run->Rounds().front().won);
    EXPECT_GE(run->Rounds().front().takenBack, 1);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
