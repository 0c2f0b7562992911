#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "enemy/EnemyData.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/Taker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshBounds.h"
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
    static ItemData* Named(const std::string& name) {
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (item->model->gameObject().name == name) return item;
        }
        return nullptr;
    }
    static ItemData* Sofa() { return Named("Sofa"); }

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
        bool holding = sofa->state == ItemStateEnum::Hold && bot->ItemInPlay() == sofa;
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

// The bed's target stands far out on the open ground straight south of the west door, and a
// narrow cone that never turns away lies across the straight way there: the bot carries the bed
// round the cone's tip, unseen, and never stands waiting for it.
TEST_F(BotWithHomeownerTest, CarriesRoundAConeThatCoversTheWayWhenAWayRoundExists) {
    const Vector3 guard{3, 0, -8};
    homeowner->fovAngle = 20;
    // Only the bed to fetch, and nothing else in its way: the sofa stands in the west room's way
    // out, which the bot clears first in a real round.
    for (const char* other : {"Sofa", "Oven"})
        Named(other)->transform().Parent()->gameObject().SetActive(false);
    ItemData* bed = Named("Bed");
    ASSERT_NE(bed, nullptr);
    ItemTarget& target = *bed->targets.front();
    target.transform().SetPosition({-3, 0, -16});
    target.position = target.transform().Position();
    // The play area, and so the navigation grid, reaches out to the moved target.
    auto* area = FindObjectOfType<NavMeshBounds>();
    ASSERT_NE(area, nullptr);
    area->center.z -= 5;
    area->size.z += 10;
    const Transform& player = GameObject::Find("Player")->transform();
    float still = 0, longestStill = 0;
    bool seen = false;
    Vector3 last = player.Position();
    for (int frame = 0; frame < 60 * 90 && bed->state != ItemStateEnum::Done; ++frame) {
        Stand(guard, {-1, 0, 0});
        seen = seen || homeowner->attackingToItem || homeowner->attackingToPlayer || homeowner->underSight;
        // Out of the house, where only the cone could stop it (a wide bed stalls in doorways).
        bool holding =
            bed->state == ItemStateEnum::Hold && bot->ItemInPlay() == bed && player.Position().z < -0.5f;
        float moved = glm::distance(player.Position(), last);
        last = player.Position();
        still = holding && moved < 0.01f ? still + 1.0f / 60 : 0;
        longestStill = std::max(longestStill, still);
    }
    EXPECT_EQ(bed->state, ItemStateEnum::Done) << "the bed never reached its target";
    EXPECT_FALSE(seen) << "he saw the bed on its way";
    EXPECT_LT(longestStill, 1) << "the bot stood waiting with the bed";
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
        chasing = his && bot->ItemInPlay() == sofa ? chasing + 1 : 0;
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
