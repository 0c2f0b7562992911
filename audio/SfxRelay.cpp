/*
 * Forwards each call by name to the sound manager that Manager() returns, and drops the call when
 * there is none. The manager found is kept in sfxManager, so later calls skip the search.
 */
#include "audio/SfxRelay.h"

#include "audio/SfxManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void SfxRelay::Describe(hh::TypeBuilder<SfxRelay>& type) {
    type.Field("sfxManager", &SfxRelay::sfxManager)
        .Method("Play", &SfxRelay::Play)
        .Method("PlayOneShot", &SfxRelay::PlayOneShot)
        .Method("Stop", &SfxRelay::Stop);
}

void SfxRelay::Play(std::string_view clipName) {
    if (SfxManager* manager = Manager()) manager->Play(clipName);
}

void SfxRelay::PlayOneShot(std::string_view clipName) {
    if (SfxManager* manager = Manager()) manager->PlayOneShot(clipName);
}

void SfxRelay::Stop(std::string_view clipName) {
    if (SfxManager* manager = Manager()) manager->Stop(clipName);
}

SfxManager* SfxRelay::Manager() {
    // The search runs again on each call while the reference is empty, so a manager that appears
    // later is still found, even after the warning.
    if (!sfxManager) sfxManager = hh::FindObjectOfType<SfxManager>();
    if (!sfxManager && !warned) {
        warned = true;
        hh::Debug::LogWarning("SfxRelay on '{}': no SfxManager in the scene; its sounds stay silent",
                              gameObject().name);
    }
    return sfxManager.Get();
}
