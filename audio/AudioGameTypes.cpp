/*
 * Registers the mixer controller, the sound manager and its relay, each under its class name.
 */
#include "audio/AudioGameTypes.h"

#include "audio/MixerController.h"
#include "audio/SfxManager.h"
#include "audio/SfxRelay.h"
#include "platform/core/TypeRegistry.h"

void RegisterAudioGameTypes(hh::TypeRegistry& registry) {
    registry.Add<MixerController>("MixerController");
    registry.Add<SfxManager>("SfxManager");
    registry.Add<SfxRelay>("SfxRelay");
}
