/*
 * Looks up the preference key of a setting in a fixed table.
 */
#include "framework/PrefKeys.h"

const std::unordered_map<PrefKeys::Setting, std::string>& PrefKeys::SettingPrefDictionary() {
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const std::unordered_map<Setting, std::string> table = {
        {Setting::Vibration, VIBRATION_STATE},
        {Setting::Sound, SOUND_STATE},
    };
    return table;
}

const std::string& PrefKeys::GetSettingPrefKey(Setting setting) {
    return SettingPrefDictionary().at(setting);
}
