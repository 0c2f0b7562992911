/*
 * Holds volume groups that form trees through their parent links, and named parameters that read
 * and set a group's level. A mixer comes from the built-in default or from JSON, where a group
 * must be listed after its parent and parameters are attached once the groups exist. Levels are
 * stored in decibels and turned into a gain on request, multiplied up the chain of parents. Two
 * field codecs let other content refer to a mixer, or to one group inside it, by text.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/content/Content.h"
#include "platform/content/PlainReader.h"

namespace hh {

namespace {

// A group as written in the file, with its parent still a name; AddGroups resolves it. A volume
// left out is 0 dB, which changes nothing.
struct GroupEntry {
    std::string name;
    std::string parent;
    float volume = 0;
};

struct ExposedEntry {
    std::string parameter;
    std::string group;
};

// A mixer's level in decibels: -80 is silence, and past +20 a gain only clips.
constexpr float minDecibels = -80;
constexpr float maxDecibels = 20;
constexpr size_t maxGroups = 64;

const RecordInfo& GroupFields() {
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<GroupEntry>(built)
            .Field("name", &GroupEntry::name)
            .Field("parent", &GroupEntry::parent)
            .Field("volume", &GroupEntry::volume);
        return built;
    }();
    return info;
}

const RecordInfo& ExposedFields() {
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<ExposedEntry>(built)
            .Field("parameter", &ExposedEntry::parameter)
            .Field("group", &ExposedEntry::group);
        return built;
    }();
    return info;
}

// Reads each object of `list` into an entry; a bad entry is one error line and is left out.
template <class Entry>
std::vector<Entry> ReadEntries(const Json& list, const RecordInfo& fields, const char* key,
                               PlainReader& reader) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        // Names the entry in error messages, such as "groups[2]".
        std::string path = fmt::format("{}[{}]", key, i);
        if (!list[i].is_object()) {
            reader.Error(path, "expected an object, got " + DescribeJson(list[i]));
            continue;
        }
        Entry entry;
        ReadFields(fields.fields, key, &entry, list[i], reader, path);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Parents are looked up among the groups already added, so a file cannot form a cycle, and the
// recursion in Path and Gain ends. A refused group also costs its children their parent, so they
// are refused in turn.
void AddGroups(AudioMixer& mixer, const Json& list, PlainReader& reader) {
    auto entries = ReadEntries<GroupEntry>(list, GroupFields(), "groups", reader);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string path = fmt::format("groups[{}]", i);
        // Entries 0 to 63 are considered; the one at 64 gives a single error and ends the reading.
        if (i == maxGroups) {
            reader.Error(path, fmt::format("expected at most {} groups; the rest are left out", maxGroups));
            return;
        }
        KeepWithin(entries[i].volume, 0.0f, minDecibels, maxDecibels, reader, path + ".volume");
        // FindGroup matches bare names as well as paths, so a name must be new in the whole mixer,
        // not just under its parent.
        if (entries[i].name.empty() || mixer.FindGroup(entries[i].name)) {
            reader.Error(path + ".name", fmt::format("expected a new group name, got '{}'", entries[i].name));
            continue;
        }
        // An empty parent makes a root, and a mixer may have several. A parent that is named but
        // not found is an error, so a misspelling does not turn a child into a root.
        auto parent = entries[i].parent.empty() ? nullptr : mixer.FindGroup(entries[i].parent);
        if (!entries[i].parent.empty() && !parent) {
            reader.Error(path + ".parent",
                         fmt::format("expected a group named before it, got '{}'", entries[i].parent));
            continue;
        }
        mixer.AddGroup(entries[i].name, parent)->volumeDb = entries[i].volume;
    }
}

// Needs the groups in place. If a parameter is listed twice, the later entry replaces the earlier
// one.
void ExposeParameters(AudioMixer& mixer, const Json& list, PlainReader& reader) {
    auto entries = ReadEntries<ExposedEntry>(list, ExposedFields(), "exposed", reader);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto group = mixer.FindGroup(entries[i].group);
        if (entries[i].parameter.empty() || !group) {
            reader.Error(fmt::format("exposed[{}]", i),
                         "expected a parameter name and one of the mixer's groups");
            continue;
        }
        mixer.ExposeVolume(entries[i].parameter, group);
    }
}

// Lists the valid choices for an error message, as in "Master, Master/Effects".
std::string GroupPaths(const AudioMixer& mixer) {
    std::string paths;
    for (const auto& group : mixer.Groups()) paths += (paths.empty() ? "" : ", ") + group->Path();
    return paths;
}

}  // namespace

// Amplitude gain: 0 dB is 1, -20 dB is 0.1 and +20 dB is 10. The cut-off makes -80 dB true
// silence, where the formula would leave 0.0001.
float DecibelsToGain(float decibels) {
    if (decibels <= -80) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

std::string AudioMixerGroup::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

// Two groups in a chain at -20 dB each give 0.1 * 0.1 = 0.01, and a silent parent silences
// everything below it. Nothing is cached, so a changed level counts from the next call.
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
    // Exposed on the root, so this one parameter scales Effects and Ambient as well.
    mixer->ExposeVolume("Volume", master);
    return mixer;
}

// Takes the name without checking for duplicates; AddGroups does that for groups from a file. The
// group starts at its default level, and the caller can set another through the returned pointer.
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

// Matches whole path segments from the root: "Master" finds itself and everything below it,
// "Master/Eff" does not find "Master/Effects", and neither does "Effects" alone. An empty path
// returns all groups, in the order they were added.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups) {
        std::string path = group->Path();
        // The size test comes first so that the index of the '/' is within the path.
        bool below = path.size() > subPath.size() && path.starts_with(subPath) && path[subPath.size()] == '/';
        if (subPath.empty() || path == subPath || below) found.push_back(group);
    }
    return found;
}

// Full paths are tried across all groups before bare names, so an exact path wins even over an
// earlier group whose name happens to match. Among equal names the first added is found.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& group : groups) {
        if (group->Path() == groupName) return group;
    }
    for (const auto& group : groups) {
        if (group->name == groupName) return group;
    }
    return nullptr;
}

std::shared_ptr<Asset> AudioMixer::LoadAsset(const std::string& contentPath, std::string& why) {
    std::string text;
    if (!Content::ReadText(contentPath, text, why)) return nullptr;
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    // Only an unreadable file or a missing "groups" list refuses the mixer. Later mistakes are
    // reported through the reader, and the rest still loads.
    if (!document->is_object() || !document->contains("groups") || !(*document)["groups"].is_array()) {
        why = "expected an object with a \"groups\" list";
        return nullptr;
    }
    PlainReader reader(contentPath);
    auto mixer = std::make_shared<AudioMixer>();
    // This pass reads only the name and reports keys that are unknown or of the wrong type; the
    // lists are handled after it.
    for (const auto& [key, value] : document->items()) {
        if (key == "name") {
            FieldCodec<std::string>::Read(mixer->name, value, reader, key);
        } else if (key == "exposed" && !value.is_array()) {
            reader.Error(key, "expected a list of {\"parameter\", \"group\"}, got " + DescribeJson(value));
        } else if (key != "groups" && key != "exposed") {
            reader.Error(key, "unknown key of a mixer (keys: name, groups, exposed)");
        }
    }
    // Groups before the parameters that name them, whatever the key order.
    AddGroups(*mixer, (*document)["groups"], reader);
    if (document->contains("exposed") && (*document)["exposed"].is_array())
        ExposeParameters(*mixer, (*document)["exposed"], reader);
    return mixer;
}

// Stores the decibels as given, with no limit applied. An unknown parameter returns false and
// changes nothing.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed.find(parameter);
    if (it == exposed.end()) return false;
    it->second->volumeDb = value;
    return true;
}

// `value` is left untouched when the parameter is unknown, so a caller can preset a fallback.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed.find(parameter);
    if (it == exposed.end()) return false;
    value = it->second->volumeDb;
    return true;
}

// Null clears the field. A value of the wrong type, or an asset that is not a mixer, leaves the
// field as it was.
void FieldCodec<std::shared_ptr<AudioMixer>>::Read(std::shared_ptr<AudioMixer>& out, const Json& value,
                                                   FieldReader& reader, const std::string& path) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) return detail::Mismatch<std::shared_ptr<AudioMixer>>(value, reader, path);
    auto mixer = std::dynamic_pointer_cast<const AudioMixer>(
        reader.LoadAsset(typeid(AudioMixer), value.get<std::string>(), path));
    // The loaded asset is const, but SetFloat has to change levels. The cast points to the same
    // mixer, not a copy, so a change is seen by everyone who holds it.
    if (mixer) out = std::const_pointer_cast<AudioMixer>(mixer);
}

// Reads "asset#group", split at the first '#': "main.json#Master/Effects" loads main.json and
// looks up Master/Effects. A bare group name works too, since FindGroup accepts both.
void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Read(std::shared_ptr<AudioMixerGroup>& out,
                                                        const Json& value, FieldReader& reader,
                                                        const std::string& path) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    // A value that is not a string becomes empty text, which has no '#', and so ends in the same
    // mismatch as text missing either half.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size())
        return detail::Mismatch<std::shared_ptr<AudioMixerGroup>>(value, reader, path);
    auto mixer = std::dynamic_pointer_cast<const AudioMixer>(
        reader.LoadAsset(typeid(AudioMixer), text.substr(0, hash), path));
    if (!mixer) return;
    auto group = mixer->FindGroup(std::string_view(text).substr(hash + 1));
    if (!group) {
        reader.Error(path, fmt::format("expected a group of {} ({}), got '{}'", text.substr(0, hash),
                                       GroupPaths(*mixer), text.substr(hash + 1)));
        return;
    }
    // The group holds its parents, so its Path and Gain keep working even if the mixer itself is
    // released.
    out = std::move(group);
}

}  // namespace hh
