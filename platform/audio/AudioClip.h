#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"

namespace hh {

// A sound held in memory as 16-bit samples (interleaved when stereo).
class AudioClip : public Asset {
public:
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    // A sound made at load time: a tone sweeping from `frequency` to `endFrequency` (or noise),
    // shaped by a linear attack and release.
    struct Synth {
        Waveform waveform = Waveform::Sine;
        float frequency = 440;
        float endFrequency = 440;
        float duration = 0.2f;  // seconds
        float volume = 0.5f;    // peak, 0..1
        float attack = 0.005f;  // seconds
        float release = 0.05f;  // seconds
        int frequencyHz = 44100;
    };

    std::string name;
    int channels = 1;
    int frequency = 44100;  // samples per second per channel
    std::vector<int16_t> samples;

    // Seconds of sound.
    float Length() const;
    int SampleFrames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }

    // A clip from 16-bit samples; null (and one log line) when the layout is not mono or stereo.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency);
    // A WAV or Ogg Vorbis file, told apart by its contents; null and one log line when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes);
    static std::shared_ptr<AudioClip> Synthesise(std::string name, const Synth& synth);
    // The asset store's loader (content/sounds): a WAV or Ogg Vorbis file, or a ".json" synth
    // description whose keys are the fields of Synth; null with the reason in `why`.
    static std::shared_ptr<Asset> LoadAsset(const std::string& contentPath, std::string& why);
};

template <>
struct EnumNames<AudioClip::Waveform> {
    static constexpr std::pair<const char*, AudioClip::Waveform> values[] = {
        {"Sine", AudioClip::Waveform::Sine},         {"Square", AudioClip::Waveform::Square},
        {"Triangle", AudioClip::Waveform::Triangle}, {"Saw", AudioClip::Waveform::Saw},
        {"Noise", AudioClip::Waveform::Noise},
    };
};

}  // namespace hh
