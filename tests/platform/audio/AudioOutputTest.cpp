#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/app/EngineTypes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tests/support/ChildProcess.h"

// OpenAL Soft reads its driver settings once per process, so the measurements run in a child
// copy of this test program whose environment selects the wave-file driver (or no driver at all).

namespace hh {
namespace {

const char* OutputFile() {
    return std::getenv("HH_AUDIO_WAVE_OUT");
}

// Plays what `play` starts on a fresh engine for `seconds` of real time and returns the peak of
// the wave file the driver wrote, as a fraction of full scale.
float PeakOf(const std::function<void(AudioSource&, AudioMixer&)>& play, float seconds = 0.8f) {
    auto mixer = AudioMixer::CreateDefault();
    {
        Engine engine;
        AddEngineSystems(engine);
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->outputAudioMixerGroup = mixer->FindMatchingGroups("Master")[1];
        play(*source, *mixer);
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine.Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }  // closing the device finishes the file
    auto written = AudioClip::Load(OutputFile());
    if (!written) return -1;
    int peak = 0;
    for (int16_t sample : written->samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return static_cast<float>(peak) / 32767.0f;
}

// A steady level (the first half cycle of a slow square wave): two plays that start one mixing
// period apart still add up to twice the level, whatever the phase between them.
std::shared_ptr<AudioClip> Tone() {
    AudioClip::Synth synth;
    synth.waveform = AudioClip::Waveform::Square;
    synth.frequency = synth.endFrequency = 1;
    synth.duration = 0.3f;
    synth.volume = 0.2f;
    return AudioClip::Synthesise("tone", synth);
}

TEST(AudioWaveChild, OneShotsOverlapPlayRestartsAndTheMasterVolumeScales) {
    if (!OutputFile()) GTEST_SKIP() << "runs inside AudioOutputTest";
    auto tone = Tone();
    float single = PeakOf([&](AudioSource& source, AudioMixer&) { source.PlayOneShot(tone); });
    float twice = PeakOf([&](AudioSource& source, AudioMixer&) {
        source.PlayOneShot(tone);
        source.PlayOneShot(tone);
    });
    float restarted = PeakOf([&](AudioSource& source, AudioMixer&) {
        source.clip = tone;
        source.Play();
        source.Play();
    });
    float half = PeakOf([&](AudioSource& source, AudioMixer& mixer) {
        mixer.SetFloat("Volume", -6.0206f);
        source.PlayOneShot(tone);
    });
    float silenced = PeakOf([&](AudioSource& source, AudioMixer& mixer) {
        mixer.SetFloat("Volume", -80);
        source.PlayOneShot(tone);
    });
    EXPECT_NEAR(single, 0.2f, 0.02f);
    EXPECT_NEAR(twice / single, 2, 0.1);
    EXPECT_NEAR(restarted / single, 1, 0.05);
    EXPECT_NEAR(half / single, 0.5f, 0.05);
    EXPECT_LE(silenced, 1.0f / 32767);
}

TEST(AudioWaveChild, NoDeviceIsOneLineAndSilentPlay) {
    if (std::getenv("HH_AUDIO_NO_DEVICE") == nullptr) GTEST_SKIP() << "runs inside AudioOutputTest";
    LogCapture log;
    Engine engine;
    AddEngineSystems(engine);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = Tone();
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(engine.GetSystem<AudioSystem>()->HasDevice());
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count("no output device"), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir = std::filesystem::temp_directory_path() / ("homeheist-audio-" + std::to_string(seed()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

TEST_F(AudioOutputTest, MixingMeasuredOnTheWaveDriver) {
    std::filesystem::path conf = dir / "alsoft.conf";
    std::filesystem::path wav = dir / "out.wav";
    std::ofstream(conf) << test::WaveDriverConf(wav);
    EXPECT_EQ(test::RunChild("AudioWaveChild.OneShots*", {{"ALSOFT_DRIVERS", "wave"},
                                                          {"ALSOFT_CONF", conf.string()},
                                                          {"HH_AUDIO_WAVE_OUT", wav.string()}}),
              0);
}

TEST_F(AudioOutputTest, WithoutADeviceSoundsPlaySilently) {
    EXPECT_EQ(test::RunChild("AudioWaveChild.NoDevice*",
                             {{"ALSOFT_DRIVERS", "no-such-driver"}, {"HH_AUDIO_NO_DEVICE", "1"}}),
              0);
}

}  // namespace
}  // namespace hh
