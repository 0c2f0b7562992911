#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/TypeRegistry.h"

// Routes sources to the game mixer's groups and mutes or unmutes its master level.
class MixerController : public hh::Behaviour {
public:
    enum class SoundType { effect = 0, ambient = 1 };

    // Its groups matching "Master" are the master level, then the effect and ambient groups; its
    // master level is exposed as "Volume" in decibels.
    std::shared_ptr<hh::AudioMixer> masterMixer;

    static void Describe(hh::TypeBuilder<MixerController>& type);

    // Sends `src` to the group of `soundType`; another value leaves it alone.
    void SetMixer(SoundType soundType, hh::AudioSource& src);
    // Full master volume (0 dB) when `active`, silence (-80 dB) otherwise.
    void RestrictMaster(bool active);

private:
    // The mixer, or null after one error line (once per controller) when content gave none.
    hh::AudioMixer* Mixer();

    bool reportedMissingMixer = false;
};

template <>
struct hh::EnumNames<MixerController::SoundType> {
    static constexpr std::pair<const char*, MixerController::SoundType> values[] = {
        {"effect", MixerController::SoundType::effect},
        {"ambient", MixerController::SoundType::ambient},
    };
};
