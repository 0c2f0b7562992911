/*
 * Checks how audio bytes and synth settings become 16-bit clips, and how mixer groups turn
 * decibels into gain. Small WAV and malformed inputs are built in memory, while the Ogg files and
 * the oversized WAV come from the fuzz directory under the source tree. The decoding tests capture
 * the log, since a refused input must give both no clip and exactly one error naming it. The test
 * with a memory limit decodes in a forked child and reads the verdict from its exit status.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace hh {
namespace {

// Appends the least significant byte first, as RIFF requires, whatever the host's byte order: 8000
// (0x1F40) becomes 40 1F 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// An 8-bit mono WAV file, which the loader widens to 16 bits.
std::string EightBitWav(const std::string& data, uint32_t rate) {
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36; four
    // samples give 40.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    // Bytes per second equal the sample rate here because a frame is one channel of one byte.
    Put32(out, rate);
    Put16(out, 1);
    Put16(out, 8);
    out += "data";
    Put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

TEST(AudioClipTest, DecodesWavAndReportsUnreadableInputOnOneLine) {
    LogCapture log;
    // The explicit length keeps the zero byte, which would otherwise end the string after two
    // samples. Unsigned 8-bit audio is centred on 0x80, so 0x80 becomes 0, 0xff lands near the
    // positive limit and 0x00 becomes -32768.
    auto clip = AudioClip::Decode("beep.wav", EightBitWav(std::string("\x80\xff\x00\x80", 4), 8000));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 8000);
    ASSERT_EQ(clip->samples.size(), 4u);
    EXPECT_EQ(clip->samples[0], 0);
    EXPECT_GT(clip->samples[1], 32000);
    EXPECT_EQ(clip->samples[2], -32768);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000);
    EXPECT_TRUE(log.Errors().empty());

    struct Case {
        std::string bytes;
        const char* name;
    };
    for (const Case& c :
         {Case{"RIFF\x10\0\0\0WAVEjunk", "cut.wav"}, Case{"OggS not really vorbis", "bad.ogg"},
          Case{"ID3 an mp3", "song.mp3"}, Case{"", "empty"}}) {
        // Clearing per case lets the count of one below apply to this input alone.
        log.Clear();
        EXPECT_FALSE(AudioClip::Decode(c.name, c.bytes)) << c.name;
        ASSERT_EQ(log.Errors().size(), 1u) << c.name;
        EXPECT_NE(log.Errors()[0].find(c.name), std::string::npos);
    }
    log.Clear();
    EXPECT_FALSE(AudioClip::Load("/nonexistent/sound.wav"));
    EXPECT_EQ(log.Count("file not found"), 1u);
    // Twelve samples are two whole frames of six channels, so no partial frame is involved in the
    // refusal.
    EXPECT_FALSE(AudioClip::Create("surround", std::vector<int16_t>(12), 6, 44100));
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, not an
// error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path fuzzInputs = std::filesystem::path(HH_SOURCE_DIR) / "fuzz";

TEST(AudioClipTest, DecodesOggVorbisInItsLayout) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
        int frames;
    };
    LogCapture log;
    // A frame holds one sample per channel: 4410 frames at 22050 Hz last 0.2 s, and 2205 at 44100
    // Hz last 0.05 s.
    for (const Case& c : {Case{"tone-mono.ogg", 1, 22050, 4410}, Case{"tone-stereo.ogg", 2, 44100, 2205}}) {
        auto clip = AudioClip::Decode(c.file, ReadBytes(fuzzInputs / "corpus/AudioDecodeFuzz" / c.file));
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->channels, c.channels) << c.file;
        EXPECT_EQ(clip->frequency, c.frequency) << c.file;
        EXPECT_EQ(clip->SampleFrames(), c.frames) << c.file;
        // About a quarter of full scale, so a clip of the right shape but filled with silence
        // fails.
        EXPECT_GT(*std::max_element(clip->samples.begin(), clip->samples.end()), 8000) << c.file;
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Crafted files that crashed the earlier Ogg decoder (a read through a wild pointer, a free of an
// address it never allocated) are one error line and no clip.
TEST(AudioClipTest, CraftedOggFilesAreOneLineAndSilence) {
    LogCapture log;
    for (const char* file : {"codebook-segv.ogg", "invalid-free.ogg"}) {
        log.Clear();
        EXPECT_FALSE(AudioClip::Decode(file, ReadBytes(fuzzInputs / "regressions/AudioDecodeFuzz" / file)))
            << file;
        ASSERT_EQ(log.Errors().size(), 1u) << file;
        EXPECT_NE(log.Errors()[0].find(file), std::string::npos) << log.Errors()[0];
    }
}

// The size of this process's address space, from /proc.
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The value is in kB after the 7-character label; stoull skips the padding and stops at
        // the unit. Without such a line the result is 0.
        if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

// A cut-off WAV whose sample chunk claims 4 GB holds what is there, and no more is reserved for
// it: decoded in a child process that may grow by only 256 MB, as on a phone.
TEST(AudioClipTest, AWavChunkClaimingMoreThanTheFileHoldsDecodesWhatIsThere) {
    const std::string bytes = ReadBytes(fuzzInputs / "regressions/AudioDecodeFuzz/huge-data-chunk.wav");
    const size_t held = bytes.size() - 44;  // after the header, one 8-bit sample a byte
    // The limit applies to a whole process, so it is set in a child and the test program keeps its
    // own.
    pid_t child = fork();
    if (child == 0) {
        // RLIMIT_AS caps the total address space, not its growth, so the current size is added to
        // the 256 MB.
        const rlim_t limit = AddressSpace() + (rlim_t{256} << 20);
        const rlimit allowance{limit, limit};
        setrlimit(RLIMIT_AS, &allowance);
        Debug::SetConsoleEnabled(false);
        auto clip = AudioClip::Decode("huge-data-chunk.wav", bytes);
        // _exit ends the child here, without running the exit handlers copied from the parent or
        // going on to the remaining tests.
        _exit(clip && clip->samples.size() == held && clip->frequency == 8000 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails WIFEXITED, so a crash and a wrong clip both fail the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(AudioClipTest, SynthesisedToneHasItsLengthPitchAndPeak) {
    AudioClip::Synth synth;
    // Equal start and end frequencies hold the pitch steady: 441 Hz for 0.5 s is 220.5 cycles,
    // hence about 220 rises below.
    synth.frequency = synth.endFrequency = 441;
    synth.duration = 0.5f;
    synth.volume = 0.25f;
    auto clip = AudioClip::Synthesise("tone", synth);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-4);
    int peak = 0;
    int rises = 0;  // upward zero crossings, one per cycle
    for (size_t i = 1; i < clip->samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip->samples[i])));
        rises += clip->samples[i - 1] < 0 && clip->samples[i] >= 0;
    }
    EXPECT_NEAR(peak, 0.25 * 32767, 40);
    EXPECT_NEAR(rises, 220, 2);
    EXPECT_EQ(clip->samples.front(), 0);  // attack and release keep the ends click-free
    EXPECT_EQ(clip->samples.back(), 0);

    synth.waveform = AudioClip::Waveform::Noise;
    auto first = AudioClip::Synthesise("noise", synth);
    auto second = AudioClip::Synthesise("noise", synth);
    // Noise must be repeatable: the same settings give identical samples on each call.
    EXPECT_EQ(first->samples, second->samples);
}

TEST(AudioMixerTest, GroupsByPathAndTheExposedVolumeInDecibels) {
    auto mixer = AudioMixer::CreateDefault();
    auto master = mixer->FindMatchingGroups("Master");
    ASSERT_EQ(master.size(), 3u);
    EXPECT_EQ(master[0]->name, "Master");
    EXPECT_EQ(master[1]->name, "Effects");
    EXPECT_EQ(master[2]->name, "Ambient");
    EXPECT_EQ(master[1]->Path(), "Master/Effects");
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Ambient").size(), 1u);
    // Whole path segments have to match, so a mere prefix of a name finds nothing.
    EXPECT_TRUE(mixer->FindMatchingGroups("Mast").empty());
    EXPECT_TRUE(mixer->FindMatchingGroups("Music").empty());

    // Starts away from 0 so that the 0 read back shows GetFloat wrote it.
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("Volume", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(mixer->SetFloat("Pitch", 2));
    EXPECT_FALSE(mixer->GetFloat("Pitch", value));

    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1 and +6.0206 dB doubles. From -80 dB down the
    // expected gain is zero.
    for (Case c : {Case{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-80, 0}, {-100, 0}}) {
        ASSERT_TRUE(mixer->SetFloat("Volume", c.decibels));
        EXPECT_NEAR(master[1]->Gain(), c.gain, 1e-4) << c.decibels << " dB";
    }
    mixer->SetFloat("Volume", -6.0206f);
    master[1]->volumeDb = -6.0206f;  // a group's own level multiplies with its parent's
    // Half from the group times half from Master is 0.25; Ambient, still at 0 dB itself, gets only
    // Master's half.
    EXPECT_NEAR(master[1]->Gain(), 0.25f, 1e-4);
    EXPECT_NEAR(master[2]->Gain(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace hh
