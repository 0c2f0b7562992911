#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace hh {

// Input events with the start times of the frames that read them, for replays: the input system
// records them, ScriptedInput::Play queues them again, and they keep as a JSON file.
struct InputRecording {
    struct Entry {
        double time = 0;
        InputEvent event;
    };
    std::vector<Entry> entries;

    // False, after one log line, when the file cannot be written.
    bool Save(const std::string& path) const;
    // Nothing, after one log line naming the file and what is wrong, when it cannot be read.
    static std::optional<InputRecording> Load(const std::string& path);
    // The recording in `text`; nothing, after one log line naming `name` and what is wrong, when
    // it is not one (every number must lie in its field's range).
    static std::optional<InputRecording> Parse(std::string_view text, const std::string& name);
};

}  // namespace hh
