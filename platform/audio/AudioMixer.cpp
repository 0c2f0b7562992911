#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace hh {

float DecibelsToGain(float decibels) {
    if (decibels <= -80) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

std::string AudioMixerGroup::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

float AudioMixerGroup::Gain() const {
    float gain = DecibelsToGain(volumeDb);
    return parent ? gain * parent->Gain() : gain;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name = std::move(name);
    auto master = mixer->AddGroup("Master", nullptr);
    mixer->AddGroup("Effects", master);
    mixer->AddGroup("Ambient", master);
    mixer->ExposeVolume("Volume", master);
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    auto group = std::make_shared<AudioMixerGroup>();
    group->name = std::move(groupName);
    group->parent = parent;
    groups.push_back(group);
    return group;
}

void AudioMixer::ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    exposed[std::move(parameter)] = group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups) {
        std::string path = group->Path();
        bool below = path.size() > subPath.size() && path.starts_with(subPath) && path[subPath.size()] == '/';
        if (subPath.empty() || path == subPath || below) found.push_back(group);
    }
    return found;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed.find(parameter);
    if (it == exposed.end()) return false;
    it->second->volumeDb = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed.find(parameter);
    if (it == exposed.end()) return false;
    value = it->second->volumeDb;
    return true;
}

}  // namespace hh
