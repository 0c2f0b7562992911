#include "platform/input/InputRecording.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace hh {

namespace {

using Type = InputEvent::Type;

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

const char* TypeName(Type type) {
    for (const auto& [value, name] : typeNames) {
        if (value == type) return name;
    }
    return "MouseMove";
}

std::optional<Type> TypeFromName(const std::string& name) {
    for (const auto& [value, text] : typeNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace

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
    std::ofstream file(path, std::ios::trunc);
    nlohmann::json root{{"seed", seed},           {"frames", frames},
                        {"frameTime", frameTime}, {"contentVersion", contentVersion},
                        {"prefs", prefs},         {"events", events}};
    file << root.dump(1) << '\n';
    if (!file) {
        Debug::LogError("Input recording {} could not be written", path);
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        Debug::LogError("Input recording {} could not be opened", path);
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        Debug::LogError("Input recording {}: expected an object with an \"events\" array", path);
        return std::nullopt;
    }
    InputRecording recording;
    try {
        recording.seed = root.value("seed", 0ull);
        recording.frames = root.value("frames", 0ll);
        recording.frameTime = root.value("frameTime", 0.0f);
        recording.contentVersion = root.value("contentVersion", std::string());
        recording.prefs = root.value("prefs", std::map<std::string, int>());
    } catch (const std::exception& error) {
        Debug::LogError("Input recording {}: the header: {}", path, error.what());
        return std::nullopt;
    }
    const auto& events = root["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& item = events[i];
        try {
            Entry entry;
            entry.frame = item.at("frame").get<long long>();
            if (entry.frame < 0) throw std::invalid_argument("a negative frame");
            auto type = TypeFromName(item.at("type").get<std::string>());
            auto key = KeyFromName(item.value("key", std::string("None")));
            if (!type || !key) throw std::invalid_argument("unknown type or key");
            entry.event = {*type,
                           *key,
                           item.value("button", 0),
                           item.value("finger", 0),
                           {item.value("x", 0.0f), item.value("y", 0.0f)},
                           item.value("wheel", 0.0f)};
            recording.entries.push_back(entry);
        } catch (const std::exception& error) {
            Debug::LogError("Input recording {}: events[{}]: {}", path, i, error.what());
            return std::nullopt;
        }
    }
    return recording;
}

}  // namespace hh
