/*
 * Keeps a list of voices whose progress is counted from frame time, with OpenAL sources as
 * optional output on top. `StartVoice` tries to open the device, adds the voice and raises the
 * event; `AfterLateUpdate` then advances it, refreshes its gain and pitch, and drops it once the
 * clip has run out or its owner is gone. An `alSource` of 0 marks a voice without output. Voices
 * of the same clip share one sample buffer.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hh {

AudioSystem::AudioSystem() {
    current = this;
}

AudioSystem::~AudioSystem() {
    CloseDevice();
    // A newer system may have taken over `current`; its pointer must survive.
    if (current == this) current = nullptr;
}

void AudioSystem::SetMuted(bool value) {
    muted = value;
    // Forgetting the earlier attempt lets the next play try the device again.
    openTried = false;
    if (muted) CloseDevice();
}

bool AudioSystem::OpenDevice() {
    // A failed attempt is remembered, so later plays neither retry the device nor log again.
    if (device || muted || openTried) return device != nullptr;
    openTried = true;
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        CloseDevice();
        Debug::Log("Audio: no output device, sounds play silently");
        return false;
    }
    return true;
}

void AudioSystem::CloseDevice() {
    // Sources go before the buffers they use, since OpenAL refuses to delete an attached buffer,
    // and both go before their context. The voices stay in the list and carry on silently.
    for (Voice& voice : voices) Release(voice);
    if (context) {
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    buffers.clear();
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

unsigned AudioSystem::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // Buffers are keyed by the clip's address without keeping the clip alive, so a hit counts only
    // if the weak pointer still leads to this very clip.
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a freed clip's address, reused
        buffers.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
    buffers.emplace(clip.get(), Buffer{clip, id});
    return id;
}

uint64_t AudioSystem::StartVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip, float volumeScale,
                                 bool loop) {
    Voice voice{nextId++, &owner, std::move(clip), volumeScale, loop};
    if (OpenDevice()) {
        // Clears any older error, so the check below sees only the result of `alGenSources`.
        alGetError();
        alGenSources(1, &voice.alSource);
        // Out of mixer voices: this one plays silently on the clock like the rest.
        if (alGetError() != AL_NO_ERROR) voice.alSource = 0;
    }
    if (voice.alSource) {
        alSourcei(voice.alSource, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
        alSourcei(voice.alSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.alSource, AL_POSITION, 0, 0, 0);
        alSourcei(voice.alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        Output(voice);
        alSourcePlay(voice.alSource);
    }
    voices.push_back(std::move(voice));
    // Copied before the event, as a handler that starts or stops voices changes what
    // `voices.back()` is.
    uint64_t id = voices.back().id;
    voiceStarted.Invoke(owner, *voices.back().clip);
    return id;
}

void AudioSystem::Output(Voice& voice) {
    if (!voice.alSource) return;
    const AudioSource* owner = voice.owner.Get();
    float gain = owner ? owner->EffectiveGain() * voice.volumeScale : 0;
    // OpenAL takes no negative gain and needs a pitch above zero, hence the clamps: a pitch of 0
    // is sent as 0.01.
    alSourcef(voice.alSource, AL_GAIN, std::max(gain, 0.0f));
    alSourcef(voice.alSource, AL_PITCH, std::max(owner ? owner->pitch : 1.0f, 0.01f));
}

void AudioSystem::Release(Voice& voice) {
    if (!voice.alSource) return;
    alSourceStop(voice.alSource);
    alDeleteSources(1, &voice.alSource);
    voice.alSource = 0;
}

void AudioSystem::AfterLateUpdate() {
    const double delta = Time::unscaledDeltaTime;
    for (Voice& voice : voices) {
        const AudioSource* owner = voice.owner.Get();
        if (!owner) {
            Release(voice);
            continue;
        }
        // A 2 second clip at pitch 2 ends after 1 second of real time.
        if (!voice.paused) voice.position += delta * std::max(owner->pitch, 0.0f);
        const double length = voice.clip->Length();
        // Position 2.5 in a 2 second loop wraps to 0.5; a zero length is kept out because `fmod`
        // by 0 gives NaN.
        if (voice.loop && length > 0) voice.position = std::fmod(voice.position, length);
        if (!voice.loop && voice.position >= length) {
            Release(voice);
            // An empty owner marks the voice for the sweep below; erasing it here would break the
            // loop over `voices`.
            voice.owner.Reset();
            continue;
        }
        Output(voice);
    }
    std::erase_if(voices, [](const Voice& voice) { return !voice.owner; });
}

void AudioSystem::StopVoice(uint64_t id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& voice) { return voice.id == id; });
    if (it == voices.end()) return;
    Release(*it);
    voices.erase(it);
}

void AudioSystem::PauseVoice(uint64_t id, bool paused) {
    Voice* voice = Find(id);
    if (!voice || voice->paused == paused) return;
    voice->paused = paused;
    if (!voice->alSource) return;
    if (paused)
        alSourcePause(voice->alSource);
    else
        alSourcePlay(voice->alSource);
}

void AudioSystem::SetSuspended(bool suspended) {
    for (const Voice& voice : voices) {
        // Voices paused on their own are left alone, so resuming the app does not start them.
        if (!voice.alSource || voice.paused) continue;
        if (suspended)
            alSourcePause(voice.alSource);
        else
            alSourcePlay(voice.alSource);
    }
}

bool AudioSystem::IsVoicePlaying(uint64_t id) const {
    const Voice* voice = Find(id);
    return voice && voice->owner && !voice->paused;
}

AudioSystem::Voice* AudioSystem::Find(uint64_t id) {
    for (Voice& voice : voices) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(uint64_t id) const {
    for (const Voice& voice : voices) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

}  // namespace hh
