#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/FieldCodec.h"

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

    // The asset store's loader (content/mixers): "groups" in order, each with a "name", an
    // optional "parent" (a group named before it) and "volume" in decibels, and "exposed"
    // parameters [{"parameter": "Volume", "group": "Master"}]; null with the reason in `why`.
    static std::shared_ptr<Asset> LoadAsset(const std::string& contentPath, std::string& why);
    // The group whose path or name is `name` (the first one of that name), or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed;
};

// A mixer in a field is a content path ("mixers/Master.json"). Its levels are the one part of an
// asset that changes while the game runs: every holder of the path shares the same mixer, so
// muting its master silences every source routed through it.
template <>
struct FieldCodec<std::shared_ptr<AudioMixer>> : detail::PlainCopy<std::shared_ptr<AudioMixer>> {
    static std::string Expected() { return "a mixer's content path, or null"; }
    static void Read(std::shared_ptr<AudioMixer>& out, const Json& value, FieldReader& reader,
                     const std::string& path);
};

// A group in a field is its mixer's content path and its path in the mixer:
// "mixers/Master.json#Master/Effects" (or the group's name: "mixers/Master.json#Effects").
template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> : detail::PlainCopy<std::shared_ptr<AudioMixerGroup>> {
    static std::string Expected() { return "\"mixer path#group\", or null"; }
    static void Read(std::shared_ptr<AudioMixerGroup>& out, const Json& value, FieldReader& reader,
                     const std::string& path);
};

// Decibels to a linear gain, 10^(dB/20); -80 dB and below is silence.
float DecibelsToGain(float decibels);

}  // namespace hh
