/*
 * Writes only when no sound state exists, so a stored choice of off survives.
 */
#include "framework/FirstRunSettings.h"

#include "framework/SaveData.h"

void FirstRunSettings::Awake() {
    SaveData& save = SaveData::Instance();
    if (!save.HasSettingState(PrefKeys::Setting::Sound)) save.SaveSettingState(PrefKeys::Setting::Sound, 1);
}
