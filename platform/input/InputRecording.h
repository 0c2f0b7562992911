#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace hh {

// Input events with the frames that read them, counted from the recording's start, for replays:
// the input system records them, ScriptedInput::Play queues them again, and they keep as a JSON
// file with what a replay needs to reach the same end (docs/autoplay.md).
struct InputRecording {
    struct Entry {
        long long frame = 0;
        InputEvent event;
    };
    // What the run took from outside its input in a frame (frames counted as the events'), such as
    // a result of work in other processes in real time: a replay takes it from here instead.
    struct Decision {
        long long frame = 0;
        std::string name;
        nlohmann::json value;
    };
    // Files of version 1 (no "version") carry no decisions and no files: their replays decide
    // as a run does. A recording is saved with the version it was made or read with.
    static constexpr int currentVersion = 2;

    int version = currentVersion;
    std::vector<Entry> entries;
    std::vector<Decision> decisions;
    // The run's random seed, its length in frames, its fixed frame time and its content version.
    unsigned long long seed = 0;
    long long frames = 0;
    float frameTime = 0;
    std::string contentVersion;
    // The integer preferences the run started from (the game's progress).
    std::map<std::string, int> prefs;
    // The files of the data folder the run started from, by plain file name, with their text.
    std::map<std::string, std::string> files;
    // The file or name the recording was read from, for a replay's lines; not saved.
    std::string source;

    // False, after one log line, when the file cannot be written.
    bool Save(const std::string& path) const;
    // Nothing, after one log line naming the file and what is wrong, when it cannot be read.
    static std::optional<InputRecording> Load(const std::string& path);
    // The recording in `text`; nothing, after one log line naming `name` and what is wrong, when
    // it is not one (every number must lie in its field's range).
    static std::optional<InputRecording> Parse(std::string_view text, const std::string& name);
};

}  // namespace hh
