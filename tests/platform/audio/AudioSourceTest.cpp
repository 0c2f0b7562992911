/*
 * Checks when a source counts as playing and what gain it ends up with, without measuring any
 * sound. The fixture makes one half-second clip, and the tests advance the world's time to just
 * before and just after the moment a sound should end, asking IsPlaying each time. The gain test
 * instead reads the effective gain directly while it changes the source and its mixer group.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

class AudioSourceTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AudioClip::Synth synth;
        // The step times in the tests are chosen around this length, so changing it means changing
        // them too.
        synth.duration = 0.5f;
        clip = AudioClip::Synthesise("blip", synth);
    }

    AudioSource* MakeSource(bool playOnAwake = false) {
        GameObject* object = GameObject::Create("Speaker");
        // The object stays inactive until the fields are set, because playOnAwake acts on
        // activation and needs the clip and flag in place by then.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = playOnAwake;
        object->SetActive(true);
        return source;
    }

    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthLoopsRestartsAndStops) {
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    StepSeconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();  // restarts: another half second from here
    StepSeconds(0.4f);
    // At 0.8 s the first play would have ended at 0.5 s, so only the restart at 0.4 s explains the
    // sound; that one ends at 0.9 s, before the next check at 0.95 s.
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    // Four clip lengths, so a source that didn't loop would have stopped long before.
    StepSeconds(2);
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPitchAndRealTimeDriveTheClock) {
    AudioSource* source = MakeSource();
    source->PlayOneShot(clip);
    StepSeconds(0.3f);
    source->PlayOneShot(clip);  // the first keeps going
    StepSeconds(0.3f);
    // At 0.6 s the first shot has ended and the second, started at 0.3 s, runs until 0.8 s; the
    // next check is at 0.85 s.
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.25f);
    EXPECT_FALSE(source->IsPlaying());

    source->pitch = 2;    // twice as fast: a quarter second
    Time::timeScale = 0;  // sound follows real time, not game time
    source->Play();
    StepSeconds(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    // The time scale is global, so it is put back rather than left at zero.
    Time::timeScale = 1;
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivationAndDeactivationStops) {
    AudioSource* source = MakeSource(true);
    EXPECT_TRUE(source->IsPlaying());
    // Adds a second voice, so deactivation has to end both the clip and the one-shot.
    source->PlayOneShot(clip);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    AudioSource* silent = MakeSource(true);
    // This source already started its clip on activation, so Play without a clip must also leave
    // that earlier sound stopped.
    silent->clip = nullptr;
    silent->Play();  // no clip: nothing to play
    EXPECT_FALSE(silent->IsPlaying());

    Destroy(&source->gameObject());
    // Frames run after the destruction so that the systems update with the source gone; the
    // pointer must not be used from here on.
    StepFrames(2);  // the voices of a destroyed source go with it
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(AudioSourceTest, GainComesFromVolumeMuteAndTheGroupChain) {
    auto mixer = AudioMixer::CreateDefault();
    AudioSource* source = MakeSource();
    source->volume = 0.5f;
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.5f);
    // Index 1 is Effects, a child of Master, so the Master volume reaches the source through the
    // parent: 0.5 times 0.5 is 0.25.
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("Master")[1];
    mixer->SetFloat("Volume", -6.0206f);
    EXPECT_NEAR(source->EffectiveGain(), 0.25f, 1e-4);
    mixer->SetFloat("Volume", -80);
    EXPECT_EQ(source->EffectiveGain(), 0);
    // Master returns to 0 dB so that mute alone accounts for the zero.
    mixer->SetFloat("Volume", 0);
    source->mute = true;
    EXPECT_EQ(source->EffectiveGain(), 0);
}

TEST_F(AudioSourceTest, MutedSystemKeepsTheSameClock) {
    auto* audio = engine->GetSystem<AudioSystem>();
    ASSERT_TRUE(audio);
    audio->SetMuted(true);
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_FALSE(audio->HasDevice());
    StepSeconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());
    // Muting is a choice, not a failed device, so it must not log the missing-device line.
    EXPECT_EQ(log->Count("no output device"), 0u);
}

}  // namespace
}  // namespace hh
