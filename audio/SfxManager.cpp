/*
 * Plays sounds by looking up a table row by name and driving the source that Awake made for it.
 * Awake must run first, because the named calls use a row's Source without a check. A timed play
 * also starts StopAudio and keeps an entry in pendingFades, through which a later timed play, Stop
 * or OnDisable can undo a half-done fade.
 */
#include "audio/SfxManager.h"

#include <algorithm>

#include "framework/PrefKeys.h"
#include "framework/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void SfxManager::Describe(hh::TypeBuilder<SfxManager>& type) {
    type.Field("soundsArray", &SfxManager::soundsArray)
        .Method("Play", &SfxManager::Play)
        .Method("PlayOneShot", &SfxManager::PlayOneShot)
        .Method("Stop", &SfxManager::Stop)
        .Method("RestrictSounds", &SfxManager::RestrictSounds);
}

void SfxManager::Awake() {
    mixerController = GetComponent<MixerController>();
    // Fetched once before the loop, so a missing controller logs one error here, not one per row;
    // the rows still get their sources, just unrouted.
    MixerController* controller = Controller();
    for (Sounds& row : soundsArray) {
        auto* source = gameObject().AddComponent<hh::AudioSource>();
        row.Source = source;
        source->clip = row.Clip;
        source->volume = row.Volume;
        source->pitch = row.Pitch;
        source->playOnAwake = row.PlayOnAwake;
        source->loop = row.loop;
        if (controller) controller->SetMixer(MixerController::SoundType::effect, *source);
        // The source was enabled before it had its clip: its play on awake is now.
        if (row.PlayOnAwake && source->IsActiveAndEnabled()) source->Play();
    }
}

void SfxManager::Start() {
    RestrictSounds(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound) == 1);
}

void SfxManager::OnDisable() {
    for (PendingFade& fade : pendingFades) {
        // A play still in its wait has no restVolume: its fade has not touched the volume yet.
        if (fade.restVolume && fade.source) fade.source->volume = *fade.restVolume;
    }
    pendingFades.clear();
}

void SfxManager::Play(std::string_view clipName) {
    if (Sounds* row = Find(clipName)) row->Source->Play();
}

void SfxManager::Play(std::string_view clipName, float duration) {
    Sounds* row = Find(clipName);
    if (!row) return;
    hh::AudioSource& source = *row->Source;
    // Must come before Play: the old routine would otherwise stop the new play early, and a
    // half-faded volume would be taken as the one to return to. It also keeps pendingFades to one
    // entry per source.
    CancelFade(source);
    source.Play();
    hh::RoutineHandle routine = StartCoroutine(StopAudio(row->Source, duration));
    // Without a routine nothing would remove the entry later, so none is kept.
    if (routine) pendingFades.push_back({row->Source, routine, std::nullopt});
}

void SfxManager::PlayOneShot(std::string_view clipName) {
    if (Sounds* row = Find(clipName)) row->Source->PlayOneShot(row->Clip);
}

void SfxManager::Stop(std::string_view clipName) {
    Sounds* row = Find(clipName);
    if (!row) return;
    CancelFade(*row->Source);
    row->Source->Stop();
}

// Only the clip comes from the row; its Volume and Pitch are not applied to the given source. A
// table of 3 rows accepts indexes 0 to 2.
void SfxManager::PlayOneShot(hh::AudioSource& source, int soundIndex) {
    if (soundIndex < 0 || soundIndex >= static_cast<int>(soundsArray.size())) {
        hh::Debug::LogWarning("SfxManager on '{}': no sound at row {} (the table has {})", gameObject().name,
                              soundIndex, soundsArray.size());
        return;
    }
    source.PlayOneShot(soundsArray[static_cast<size_t>(soundIndex)].Clip);
}

hh::Routine SfxManager::StopAudio(hh::Ref<hh::AudioSource> src, float duration) {
    co_await hh::WaitForSeconds(duration);
    float v = src->volume;
    if (PendingFade* fade = FadeOf(*src)) fade->restVolume = v;
    float t = 0;
    // At a steady 0.25 s per frame and v = 0.8 the volumes are 0.8, 0.6, 0.4, 0.2 and 0; t is then
    // 1.25 and the loop ends.
    while (t <= 1) {
        src->volume = v + (0 - v) * t;
        t += hh::Time::deltaTime;
        co_await hh::NextFrame();
    }
    src->Stop();
    // Only after Stop, so that the restored level is not heard.
    src->volume = v;
    // Found again by source, since pendingFades may have grown or shrunk while the routine was
    // suspended and a kept pointer could dangle.
    std::erase_if(pendingFades, [&src](const PendingFade& fade) { return fade.source == src; });
}

void SfxManager::RegisterToMixer(hh::AudioSource& audioSource, MixerController::SoundType soundType) {
    if (MixerController* controller = Controller()) controller->SetMixer(soundType, audioSource);
}

void SfxManager::RestrictSounds(bool active) {
    if (MixerController* controller = Controller()) controller->RestrictMaster(active);
}

// When names repeat, the first row wins. The pointer leads into soundsArray and holds until the
// table is resized.
Sounds* SfxManager::Find(std::string_view clipName) {
    auto row = std::find_if(soundsArray.begin(), soundsArray.end(),
                            [clipName](const Sounds& sound) { return sound.name == clipName; });
    if (row != soundsArray.end()) return &*row;
    hh::Debug::LogWarning("SfxManager on '{}': no sound named '{}'", gameObject().name, clipName);
    return nullptr;
}

MixerController* SfxManager::Controller() {
    MixerController* controller = mixerController.Get();
    if (!controller)
        hh::Debug::LogError("SfxManager on '{}': no MixerController on its object", gameObject().name);
    return controller;
}

SfxManager::PendingFade* SfxManager::FadeOf(const hh::AudioSource& source) {
    auto fade = std::find_if(pendingFades.begin(), pendingFades.end(),
                             [&source](const PendingFade& pending) { return pending.source == &source; });
    return fade != pendingFades.end() ? &*fade : nullptr;
}

// The routine is stopped first so it cannot write the volume again, and the entry is erased last
// because both steps before it read from it.
void SfxManager::CancelFade(const hh::AudioSource& source) {
    PendingFade* fade = FadeOf(source);
    if (!fade) return;
    StopCoroutine(fade->routine);
    if (fade->restVolume) fade->source->volume = *fade->restVolume;
    std::erase_if(pendingFades, [&source](const PendingFade& pending) { return pending.source == &source; });
}
