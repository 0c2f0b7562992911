/*
 * Changes the mixer in two ways: SetMixer gives a source one of its groups as output, and
 * RestrictMaster sets its exposed level. Both get the mixer from Mixer(), and a missing mixer,
 * group or parameter is logged and changes nothing.
 */
#include "audio/MixerController.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

// Decibels of the master level when sound is on and off.
constexpr float fullVolume = 0;
constexpr float silence = -80;

}  // namespace

void MixerController::Describe(hh::TypeBuilder<MixerController>& type) {
    type.Field("masterMixer", &MixerController::masterMixer);
}

void MixerController::SetMixer(SoundType soundType, hh::AudioSource& src) {
    size_t index = 0;
    switch (soundType) {
        // Group 0 is the master level itself, so the groups sit one above the enum's values:
        // effect (0) takes group 1, ambient (1) group 2.
        case SoundType::effect:
            index = 1;
            break;
        case SoundType::ambient:
            index = 2;
            break;
        default:
            return;
    }
    hh::AudioMixer* mixer = Mixer();
    if (!mixer) return;
    std::vector<std::shared_ptr<hh::AudioMixerGroup>> groups = mixer->FindMatchingGroups("Master");
    // With only the master and effect groups the size is 2, so ambient's index 2 is refused and
    // the source keeps its output.
    if (index >= groups.size()) {
        hh::Debug::LogError(
            "MixerController on '{}': the mixer '{}' has {} groups under Master, group {} is missing",
            gameObject().name, mixer->name, groups.size(), index);
        return;
    }
    src.outputAudioMixerGroup = groups[index];
}

void MixerController::RestrictMaster(bool active) {
    hh::AudioMixer* mixer = Mixer();
    if (!mixer) return;
    if (!mixer->SetFloat("Volume", active ? fullVolume : silence)) {
        hh::Debug::LogError("MixerController on '{}': the mixer '{}' exposes no \"Volume\"",
                            gameObject().name, mixer->name);
    }
}

hh::AudioMixer* MixerController::Mixer() {
    if (!masterMixer && !reportedMissingMixer) {
        reportedMissingMixer = true;
        hh::Debug::LogError("MixerController on '{}': no masterMixer is set", gameObject().name);
    }
    return masterMixer.get();
}
