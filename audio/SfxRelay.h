#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class SfxManager;

// Plays the scene's named sounds for content bindings inside a prefab, which cannot name the one
// sound manager of the scene that places it: bind to this relay and it finds the manager.
class SfxRelay : public hh::Behaviour {
public:
    hh::Ref<SfxManager> sfxManager;  // found on first use unless content sets it

    static void Describe(hh::TypeBuilder<SfxRelay>& type);

    void Play(std::string_view clipName);
    void PlayOneShot(std::string_view clipName);
    void Stop(std::string_view clipName);

private:
    // The manager, or null after one warning for this relay.
    SfxManager* Manager();

    bool warned = false;
};
