#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

// Plays clips through a mixer group. Sounds are not placed in space: every source is heard at
// full level, scaled by its volume, its group and the mixer levels above it.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Plays the clip each time the source becomes active and enabled.
    bool playOnAwake = true;
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    static void Describe(TypeBuilder<AudioSource>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Plays `clip` from the start (a playing clip restarts); one-shots keep sounding.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever this source is already playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // The clip or a one-shot is sounding (paused counts as not playing).
    bool IsPlaying() const;
    // The linear gain the source plays at now: volume, mute and the mixer chain.
    float EffectiveGain() const;

private:
    uint64_t voice = 0;
    std::vector<uint64_t> oneShots;
};

}  // namespace hh
