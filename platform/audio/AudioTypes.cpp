/*
 * Adds the clip and mixer loaders to the process-wide asset store, and the source component to the
 * registry passed in.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

void RegisterAudioTypes(TypeRegistry& registry) {
    AssetStore::Global().AddLoader<AudioClip>(AudioClip::LoadAsset);
    AssetStore::Global().AddLoader<AudioMixer>(AudioMixer::LoadAsset);
    registry.Add<AudioSource>("AudioSource");
}

}  // namespace hh
