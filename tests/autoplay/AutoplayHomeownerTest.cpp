/*
 * Plays one round for each random seed from 1 to 10 with the bot against the homeowner and prints
 * how the rounds went. A round still open at the time limit also prints where the player, the
 * items and the homeowner are. The body asserts only that a homeowner is present and that no
 * errors are logged, so a lost round does not fail it.
 */
#include <gtest/gtest.h>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "enemy/EnemyData.h"
#include "heist/Taker.h"
#include "framework/GameplayManager.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/HomeownerGame.h"

namespace hh::test {
namespace {

TEST_F(HomeownerGame, Probe) {
    AutoplayRun& run = AutoplayRun::Start(*engine);
    // Set up once before the loop, so each scene load below brings its own bot.
    AutoplayBot::AttachOnLoad(*engine);
    for (int seed = 1; seed <= 10; ++seed) {
        Random::InitState(seed);
        LoadScene(2);
        ASSERT_FALSE(FindObjectsOfType<EnemyData>().empty());
        // At 60 frames a second the limit is 240 seconds of play.
        for (int frame = 0; frame < 60 * 240 && !GameplayManager::Instance().gameIsOver; ++frame) StepFrames(1);
        StepFrames(1);
        if (!GameplayManager::Instance().gameIsOver) {
            auto* bot = FindObjectsOfType<AutoplayBot>()[0];
            std::cout << "seed " << seed << " phase " << int(bot->phase()) << " player " << GameObject::Find("Player")->transform().Position().x << "," << GameObject::Find("Player")->transform().Position().z << "\n";
            for (ItemData* d : FindObjectsOfType<ItemData>()) std::cout << "  " << d->model->gameObject().name << " state " << int(d->state) << " at " << d->model->Position().x << "," << d->model->Position().z << " taker " << (d->taker ? d->taker->gameObject().name : "-") << (bot->itemInPlay()==d ? " *" : "") << "\n";
            auto* e = FindObjectsOfType<EnemyData>()[0];
            std::cout << "  enemy " << e->transform().Position().x << "," << e->transform().Position().z << " attItem " << e->attackingToItem << " attPl " << e->attackingToPlayer << "\n";
        }
        // Reset so that progress made in one round does not change the level the next seed plays.
        PlayerPrefs::SetInt("Level", 0);
    }
    for (auto& r : run.Rounds()) std::cout << r.won << " " << r.seconds << " " << r.delivered << " " << r.takenBack << "\n";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
