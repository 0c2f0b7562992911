#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace hh {

// One level of a mixer: its own volume in decibels on top of its parent's.
class AudioMixerGroup {
public:
    std::string name;
    float volumeDb = 0;
    std::shared_ptr<AudioMixerGroup> parent;

    // "Master/Effects".
    std::string Path() const;
    // The linear gain of this group and every group above it.
    float Gain() const;
};

// A tree of groups (Master with Effects and Ambient below it) and named parameters exposed on them.
class AudioMixer : public Asset {
public:
    std::string name;

    // The game's mixer: Master, Effects, Ambient, with "Volume" exposed on Master.
    static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "MasterMixer");

    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName,
                                              const std::shared_ptr<AudioMixerGroup>& parent);
    // Exposes the volume of `group` (in decibels) as `parameter`.
    void ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);

    // Groups whose path is `subPath` or lies below it, in the mixer's order ("Master" gives all).
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    // False when no parameter has that name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups; }

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed;
};

// Decibels to a linear gain, 10^(dB/20); -80 dB and below is silence.
float DecibelsToGain(float decibels);

}  // namespace hh
