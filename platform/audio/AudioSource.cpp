/*
 * Drives sounds through voice ids handed out by the current AudioSystem and keeps no other
 * playback state: one id for the clip, a list for the one-shots. Without a current system the
 * playback calls do nothing. The system reads gain and pitch back from the source at each update,
 * so a change of volume, mute or group also reaches voices that are already playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace hh {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    auto* system = AudioSystem::Current();
    if (!system) return;
    // An id of 0 or of an ended voice matches nothing, as ids start at 1 and count up, so no check
    // is needed.
    system->StopVoice(voice);
    voice = clip ? system->StartVoice(*this, clip, 1, loop) : 0;
}

void AudioSource::Stop() {
    auto* system = AudioSystem::Current();
    if (!system) return;
    system->StopVoice(voice);
    voice = 0;
    for (uint64_t shot : oneShots) system->StopVoice(shot);
    oneShots.clear();
}

void AudioSource::Pause() {
    if (auto* system = AudioSystem::Current()) system->PauseVoice(voice, true);
}

void AudioSource::UnPause() {
    if (auto* system = AudioSystem::Current()) system->PauseVoice(voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    auto* system = AudioSystem::Current();
    if (!system || !oneShot) return;
    // Ended one-shots are dropped here, which keeps the list from growing with each shot.
    std::erase_if(oneShots, [system](uint64_t shot) { return !system->IsVoicePlaying(shot); });
    oneShots.push_back(system->StartVoice(*this, std::move(oneShot), volumeScale, false));
}

bool AudioSource::IsPlaying() const {
    auto* system = AudioSystem::Current();
    if (!system) return false;
    if (system->IsVoicePlaying(voice)) return true;
    for (uint64_t shot : oneShots) {
        if (system->IsVoicePlaying(shot)) return true;
    }
    return false;
}

// Volume 0.5 through a group with gain 0.5 gives 0.25.
float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    return volume * (outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f);
}

}  // namespace hh
