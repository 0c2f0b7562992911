/*
 * Turns input recordings into JSON text and back. Saving builds one JSON object from the
 * recording's fields and writes it in one go. Loading reads the whole file and leaves the rest to
 * Parse, which checks the outline and then fills the recording through small readers: the header
 * first, then the events, then the decisions. The readers throw on the first bad value, and Parse
 * turns that into one log line and an empty result, so a half-filled recording is not handed out.
 */
#include "platform/input/InputRecording.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"

namespace hh {

namespace {

using Type = InputEvent::Type;

// Mouse buttons a recording may press: primary, secondary, middle and two side buttons.
constexpr int maxButton = 4;

// Both directions read this one table, so a name that is saved can also be loaded. A new event
// type needs a row here and a larger array size.
const std::array<std::pair<Type, const char*>, 10> typeNames{{{Type::KeyDown, "KeyDown"},
                                                              {Type::KeyUp, "KeyUp"},
                                                              {Type::MouseDown, "MouseDown"},
                                                              {Type::MouseUp, "MouseUp"},
                                                              {Type::MouseMove, "MouseMove"},
                                                              {Type::Wheel, "Wheel"},
                                                              {Type::FingerDown, "FingerDown"},
                                                              {Type::FingerMove, "FingerMove"},
                                                              {Type::FingerUp, "FingerUp"},
                                                              {Type::ReleaseAll, "ReleaseAll"}}};

// A type without a row falls through to the last line and is written as "MouseMove".
const char* TypeName(Type type) {
    for (const auto& [value, name] : typeNames) {
        if (value == type) return name;
    }
    return "MouseMove";
}

// The match is exact and case-sensitive: "KeyDown" is found, "keydown" gives nothing, which
// ReadEntry reports as an error.
std::optional<Type> TypeFromName(const std::string& name) {
    for (const auto& [value, text] : typeNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

// The number under `key` (`fallback` when absent), which must lie from `min` to `max`: a
// recording is outside data, and a number past a field's range is undefined once converted.
double Number(const nlohmann::json& item, const char* key, double fallback, double min, double max) {
    // The fallback is returned without the range check. Integer passes 0, so a caller whose range
    // starts above 0 has to test for the key itself, as ReadHeader does for the version.
    if (!item.contains(key)) return fallback;
    const nlohmann::json& value = item[key];
    // Written as "not inside the range" rather than "outside it", so that a NaN, which compares
    // false with everything, is refused too. A number in quotes fails the first test.
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max))
        throw std::invalid_argument(fmt::format("{}: expected a number from {} to {}", key, min, max));
    return value.get<double>();
}

int Integer(const nlohmann::json& item, const char* key, int min, int max) {
    double value = Number(item, key, 0, min, max);
    // The range was checked as a double, which holds every int exactly, so the cast below cannot
    // overflow: 2.0 gives 2, and 2.5 is refused rather than cut to 2.
    if (value != std::floor(value))
        throw std::invalid_argument(fmt::format("{}: expected a whole number", key));
    return static_cast<int>(value);
}

float Float(const nlohmann::json& item, const char* key) {
    // The limit is compared as a double, before narrowing: 1e39 is above the largest float (about
    // 3.4e38) and is refused here instead of being converted.
    constexpr double limit = std::numeric_limits<float>::max();
    return static_cast<float>(Number(item, key, 0, -limit, limit));
}

long long Frame(const nlohmann::json& item, const char* key) {
    // Whole numbers up to 2^53 convert exactly: far beyond any run's length.
    double value = Number(item, key, 0, 0, 9007199254740992.0);
    if (value != std::floor(value))
        throw std::invalid_argument(fmt::format("{}: expected a whole number", key));
    return static_cast<long long>(value);
}

// Only the frame and the type are required. A missing key reads as None, and a missing button,
// finger, position or wheel as 0.
InputRecording::Entry ReadEntry(const nlohmann::json& item) {
    if (!item.is_object()) throw std::invalid_argument("expected an object");
    if (!item.contains("frame") || !item.contains("type"))
        throw std::invalid_argument("expected \"frame\" and \"type\"");
    if (!item["type"].is_string()) throw std::invalid_argument("type: expected a name");
    auto type = TypeFromName(item["type"].get<std::string>());
    if (!type) throw std::invalid_argument("type: unknown event type");
    // Starts as None, not empty, so that an absent key is valid. Only KeyFromName can empty it,
    // which is how an unknown name is told apart below.
    std::optional<KeyCode> key = KeyCode::None;
    if (item.contains("key")) {
        if (!item["key"].is_string()) throw std::invalid_argument("key: expected a key name");
        key = KeyFromName(item["key"].get<std::string>());
    }
    if (!key) throw std::invalid_argument("key: unknown key");
    InputRecording::Entry entry;
    entry.frame = Frame(item, "frame");
    // The values are matched by position, so their order has to follow the event's own members.
    entry.event = {*type,
                   *key,
                   Integer(item, "button", 0, maxButton),
                   Integer(item, "finger", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
                   {Float(item, "x"), Float(item, "y")},
                   Float(item, "wheel")};
    return entry;
}

// The value is kept as the JSON it is, of whatever kind. Even null counts as present, since only
// the key is looked for.
InputRecording::Decision ReadDecision(const nlohmann::json& item) {
    if (!item.is_object()) throw std::invalid_argument("expected an object");
    if (!item.contains("frame") || !item.contains("name") || !item.contains("value"))
        throw std::invalid_argument("expected \"frame\", \"name\" and \"value\"");
    if (!item["name"].is_string()) throw std::invalid_argument("name: expected a text");
    return {Frame(item, "frame"), item["name"].get<std::string>(), item["value"]};
}

// A file the recording restores lands in the data folder under its own name, never elsewhere.
bool PlainFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform: "save.json" passes, while
    // "sub/save.json", "..", "." and an empty name fail.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// One bad name or a value that is not a string throws, which makes Parse refuse the whole
// recording, not just that file.
void ReadFiles(const nlohmann::json& files, InputRecording& recording) {
    if (!files.is_object()) throw std::invalid_argument("files: expected an object");
    for (const auto& [name, text] : files.items()) {
        if (!PlainFileName(name))
            throw std::invalid_argument(fmt::format("files: \"{}\": expected a plain file name", name));
        if (!text.is_string()) throw std::invalid_argument(fmt::format("files: {}: expected a text", name));
        recording.files[name] = text.get<std::string>();
    }
}

// What a replay needs besides the events.
void ReadHeader(const nlohmann::json& root, InputRecording& recording) {
    // A new recording starts at currentVersion, so a file without a version has to be set to 1
    // here, or a replay would expect decisions from it. A version above currentVersion is refused.
    recording.version =
        root.contains("version") ? Integer(root, "version", 1, InputRecording::currentVersion) : 1;
    // The length and the frame time may both be absent and then read as 0.
    recording.frames = Frame(root, "frames");
    recording.frameTime = Float(root, "frameTime");
    if (root.contains("seed")) {
        // Not read through Number: a seed can use all 64 bits, and a double would lose the low
        // ones above 2^53. Negative numbers and fractions are refused.
        if (!root["seed"].is_number_unsigned()) throw std::invalid_argument("seed: expected a whole number");
        recording.seed = root["seed"].get<unsigned long long>();
    }
    if (root.contains("contentVersion")) {
        if (!root["contentVersion"].is_string())
            throw std::invalid_argument("contentVersion: expected a text");
        recording.contentVersion = root["contentVersion"].get<std::string>();
    }
    if (root.contains("files")) ReadFiles(root["files"], recording);
    // Files without preferences leave the function here, so anything read after this line would be
    // skipped for them.
    if (!root.contains("prefs")) return;
    if (!root["prefs"].is_object()) throw std::invalid_argument("prefs: expected an object");
    for (const auto& [key, value] : root["prefs"].items()) {
        // Integer looks the value up again by its key, so that its error names the preference.
        recording.prefs[key] = Integer(root["prefs"], key.c_str(), std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max());
    }
}

// Each element of the array under `key` read by `read`, or an error naming the element.
template <typename T, typename Read>
void ReadList(const nlohmann::json& root, const char* key, std::vector<T>& into, Read read) {
    // A missing list leaves `into` as it was. This matters for decisions, which version 1 files
    // lack; Parse has already made sure of the events.
    if (!root.contains(key)) return;
    const nlohmann::json& list = root[key];
    if (!list.is_array()) throw std::invalid_argument(fmt::format("{}: expected an array", key));
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            // Elements keep the file's order and are not sorted by frame here; ScriptedInput::Play
            // does that when it queues them.
            into.push_back(read(list[i]));
        } catch (const std::exception& error) {
            // Adds the place to the reader's own message: an unknown key in the fourth event reads
            // "events[3]: key: unknown key".
            throw std::invalid_argument(fmt::format("{}[{}]: {}", key, i, error.what()));
        }
    }
}

}  // namespace

// The keys written here are the ones ReadHeader, ReadEntry and ReadDecision look for, so a renamed
// key has to change on both sides.
bool InputRecording::Save(const std::string& path) const {
    nlohmann::json events = nlohmann::json::array();
    for (const Entry& entry : entries) {
        const InputEvent& e = entry.event;
        events.push_back({{"frame", entry.frame},
                          {"type", TypeName(e.type)},
                          {"key", std::string(KeyName(e.key))},
                          {"button", e.button},
                          {"finger", e.finger},
                          {"x", e.position.x},
                          {"y", e.position.y},
                          {"wheel", e.wheel}});
    }
    nlohmann::json decided = nlohmann::json::array();
    for (const Decision& decision : decisions)
        decided.push_back({{"frame", decision.frame}, {"name", decision.name}, {"value", decision.value}});
    // An existing file is emptied. A failed open is not tested here: it leaves the stream in a
    // failed state, so the check after the write reports it as well.
    std::ofstream file(path, std::ios::trunc);
    nlohmann::json root{{"version", version},
                        {"seed", seed},
                        {"frames", frames},
                        {"frameTime", frameTime},
                        {"prefs", prefs},
                        {"files", files},
                        {"contentVersion", contentVersion},
                        {"events", events},
                        {"decisions", decided}};
    file << root.dump(1) << '\n';
    if (!file) {
        Debug::LogError("Input recording {} could not be written", path);
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Debug::LogError("Input recording {} could not be opened", path);
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Parse(text, path);
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, const std::string& name) {
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests before it looks inside.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        Debug::LogError("Input recording {}: expected an object with an \"events\" array", name);
        return std::nullopt;
    }
    InputRecording recording;
    recording.source = name;
    try {
        ReadHeader(root, recording);
        ReadList(root, "events", recording.entries, ReadEntry);
        ReadList(root, "decisions", recording.decisions, ReadDecision);
    } catch (const std::exception& error) {
        Debug::LogError("Input recording {}: {}", name, error.what());
        return std::nullopt;
    }
    return recording;
}

}  // namespace hh
