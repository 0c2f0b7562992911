#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/SfxManager.h"
#include "autoplay/AutoplayBot.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DrawnShippedGame.h"
#include "ui/UiCollectableVfx.h"

namespace hh::test {
namespace {

// The shipped game scene with the sound rows that start recorded, in order.
class RoundSoundTest : public DrawnShippedGame {
protected:
    template <class T>
    static T* Find(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    void SetUp() override {
        DrawnShippedGame::SetUp();
        LoadScene(2);
        StepFrames(2);
        const SfxManager* manager = FindObjectOfType<SfxManager>();
        ASSERT_NE(manager, nullptr);
        // The ambient loop started with the scene, before anything could listen.
        if (manager->soundsArray.front().Source->IsPlaying())
            started.push_back(manager->soundsArray.front().name);
        // Through the source's own manager: the scene (and its manager) reloads after the win.
        engine->GetSystem<AudioSystem>()->voiceStarted +=
            [this](const AudioSource& source, const AudioClip& clip) {
                const SfxManager* owner = source.gameObject().GetComponent<SfxManager>();
                for (const Sounds& row : owner ? owner->soundsArray : std::vector<Sounds>{}) {
                    if (row.Clip.get() == &clip) started.push_back(row.name);
                }
            };
    }

    size_t Count(const std::string& row) const { return std::count(started.begin(), started.end(), row); }
    // `expected` appears in `started` in this order, other rows between them allowed.
    bool InOrder(const std::vector<std::string>& expected) const {
        auto at = started.begin();
        for (const std::string& row : expected) {
            at = std::find(at, started.end(), row);
            if (at == started.end()) return false;
            ++at;
        }
        return true;
    }

    std::vector<std::string> started;
};

TEST_F(RoundSoundTest, AWonRoundSoundsEveryMomentAndPaysItsCoinsIntoTheCounter) {
    AutoplayBot& bot = *GameObject::Create("Bot")->AddComponent<AutoplayBot>();
    for (int frame = 0; frame < 60 * 90 && bot.CurrentPhase() != AutoplayBot::Phase::Finished; ++frame)
        StepFrames(1);
    ASSERT_EQ(bot.CurrentPhase(), AutoplayBot::Phase::Finished);
    StepSeconds(0.3f);
    const GameObject* burst = GameObject::Find("CoinBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->transform().ChildCount(), 0u) << "coins burst out at the win";
    StepSeconds(0.5f);
    Screenshot("coins-1-flying-to-the-counter");
    StepSeconds(3.2f);  // they fly into the counter, and the win panel grows in
    ASSERT_TRUE(Shown("WinPanel"));
    Screenshot("coins-2-counter-on-the-win-panel");
    EXPECT_EQ(Find<Text>("CoinText")->text, "500") << "the counter counts to the round's currency";
    EXPECT_EQ(Find<UiCollectableVfx>("CollectVfx")->counter, 3) << "and bounces three times";
    Press("ContinueButton");

    const std::vector<std::string> trip = {"Footstep", "Fill", "Pickup", "Drop", "Deliver"};
    std::vector<std::string> round = {"Ambient"};
    for (int i = 0; i < 3; ++i) round.insert(round.end(), trip.begin(), trip.end());
    round.insert(round.end(), {"Win", "Coin", "Click"});
    EXPECT_TRUE(InOrder(round)) << fmt::format("{}", fmt::join(started, " "));
    EXPECT_EQ(Count("Deliver"), 3u);
    EXPECT_EQ(Count("Win"), 1u);
    EXPECT_EQ(Count("Coin"), 1u);
    EXPECT_GE(Count("Drop"), 3u) << "each release knocks";
    EXPECT_GE(Count("Footstep"), 20u) << "steps all the way";
    EXPECT_EQ(Count("Lose"), 0u);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(RoundSoundTest, ALostRoundPlaysTheLossOnly) {
    Tap({270, 480});
    GameFlowService::Instance->gameEvents->lose();
    StepFrames(2);
    EXPECT_EQ(Count("Lose"), 1u);
    EXPECT_EQ(Count("Win"), 0u);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// In a child process whose OpenAL Soft writes its mix to a wave file: a few seconds of a round
// (the ambient loop under it), ticked in real time while a finger drags the joystick.
TEST_F(RoundSoundTest, WaveChildPlaysARound) {
    const char* wav = std::getenv("HH_ROUND_WAVE_OUT");
    if (!wav) GTEST_SKIP() << "runs inside RoundSoundTest.TheMixedOutputOfARoundIsNotSilent";
    // As a player comes in: the first scene turns the sound setting on for a new player.
    LoadScene(0);
    LoadScene(2);
    StepFrames(2);
    Tap({270, 480});
    // Pressed low on the screen and dragged up: the joystick runs the character forward.
    Script().Drag({270, 800}, {270, 600}, 1.5f);
    for (int i = 0; i < 150; ++i) {
        engine->Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(engine->GetSystem<AudioSystem>()->HasDevice());
    EXPECT_EQ(Count("Lose"), 0u);
}

TEST(RoundAudioOutput, TheMixedOutputOfARoundIsNotSilent) {
    std::random_device seed;
    auto dir = std::filesystem::temp_directory_path() / ("homeheist-round-audio-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "alsoft.conf") << WaveDriverConf(dir / "out.wav");
    ASSERT_EQ(RunChild("RoundSoundTest.WaveChild*", {{"ALSOFT_DRIVERS", "wave"},
                                                     {"ALSOFT_CONF", (dir / "alsoft.conf").string()},
                                                     {"HH_ROUND_WAVE_OUT", (dir / "out.wav").string()}}),
              0);
    auto written = AudioClip::Load((dir / "out.wav").string());
    ASSERT_TRUE(written);
    ASSERT_GT(written->Length(), 1.5f);
    // Loud somewhere, never clipped, and sounding through most of the run (the ambient loop).
    int peak = 0;
    size_t sounding = 0;
    for (int16_t sample : written->samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        sounding += std::abs(static_cast<int>(sample)) > 100 ? 1 : 0;
    }
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32000);
    EXPECT_GT(sounding, written->samples.size() / 4);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace hh::test
