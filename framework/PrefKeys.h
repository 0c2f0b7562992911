#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/FieldCodec.h"

// Every preference key of the game. Values are integers; absent keys read as 0.
class PrefKeys {
public:
    static inline const std::string TUTORIAL_PASSED = "TUTORIAL_PASSED";
    static inline const std::string LOOPNUM = "Loop";
    static inline const std::string LEVEL = "Level";
    static inline const std::string CURRENCY = "CURRENCY";
    static inline const std::string BUILDING_COUNT = "BUILDING_COUNT";
    static inline const std::string VEHICLE_COUNT = "VEHICLE_COUNT";
    static inline const std::string PEOPLE_COUNT = "PEOPLE_COUNT";
    static inline const std::string LAST_LEVEL_CURRENCY = "LAST_LEVEL_CURRENCY";
    static inline const std::string LAST_LEVEL_BUILDING_COUNT = "LAST_LEVEL_BUILDING_COUNT";
    static inline const std::string LAST_LEVEL_VEHICLE_COUNT = "LAST_LEVEL_VEHICLE_COUNT";
    static inline const std::string LAST_LEVEL_PEOPLE_COUNT = "LAST_LEVEL_PEOPLE_COUNT";
    // Number of first-time hints the player has learnt (walk, pick up, carry, deliver).
    static inline const std::string HINTS_LEARNT = "HINTS_LEARNT";

    enum class Setting { Joystick = 0, Vibration = 1, Sound = 2 };

    // The key of a setting; Joystick has none (std::out_of_range).
    static const std::string& GetSettingPrefKey(Setting setting);

private:
    static inline const std::string JOYSTICK_STATE = "SETTING_JOYSTICK";
    static inline const std::string VIBRATION_STATE = "SETTING_VIBRATION";
    static inline const std::string SOUND_STATE = "SETTING_SOUND";

    static const std::unordered_map<Setting, std::string>& SettingPrefDictionary();
};

template <>
struct hh::EnumNames<PrefKeys::Setting> {
    static constexpr std::pair<const char*, PrefKeys::Setting> values[] = {
        {"Joystick", PrefKeys::Setting::Joystick},
        {"Vibration", PrefKeys::Setting::Vibration},
        {"Sound", PrefKeys::Setting::Sound}};
};
