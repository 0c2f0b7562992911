#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MixerController.h"
#include "audio/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

// The game's named sound effects: each row of the table gets its own audio source, routed to the
// effect group of the mixer; the mixer's master follows the stored sound setting.
class SfxManager : public hh::Behaviour {
public:
    std::vector<Sounds> soundsArray;
    hh::Ref<MixerController> mixerController;  // the one on this object, found when created

    static void Describe(hh::TypeBuilder<SfxManager>& type);

    // Finds the mixer controller and gives every row its source, in table order.
    void Awake() override;
    // Unmutes the master when the stored sound setting is 1, mutes it otherwise.
    void Start() override;
    // Puts back the volumes of fades that stop with this object.
    void OnDisable() override;

    // Plays the named sound on its own source; a sound already playing restarts.
    void Play(std::string_view clipName);
    // Plays it, then fades it out over one second after `duration` seconds (StopAudio). A new timed
    // play of a sound cancels its pending fade.
    void Play(std::string_view clipName, float duration);
    // Plays the named sound's clip over whatever its source is playing.
    void PlayOneShot(std::string_view clipName);
    // Stops the named sound's source, one-shots and a pending fade included.
    void Stop(std::string_view clipName);
    // Plays the clip of row `soundIndex` over whatever `source` is playing.
    void PlayOneShot(hh::AudioSource& source, int soundIndex);
    // Waits `duration` seconds of game time, fades `src` to silence over one second, stops it
    // and gives it back the volume it had when the fade began.
    hh::Routine StopAudio(hh::Ref<hh::AudioSource> src, float duration);
    // Sends any source to the group of `soundType`.
    void RegisterToMixer(hh::AudioSource& audioSource, MixerController::SoundType soundType);
    // True unmutes the master, false mutes it.
    void RestrictSounds(bool active);

private:
    // A timed play whose fade is pending or running; `restVolume` is set once the fade begins.
    struct PendingFade {
        hh::Ref<hh::AudioSource> source;
        hh::RoutineHandle routine;
        std::optional<float> restVolume;
    };

    // The first row named `clipName`, or null after one warning line.
    Sounds* Find(std::string_view clipName);
    MixerController* Controller();
    PendingFade* FadeOf(const hh::AudioSource& source);
    void CancelFade(const hh::AudioSource& source);

    std::vector<PendingFade> pendingFades;
};
