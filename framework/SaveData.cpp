/*
 * Keeps each progress value and setting as an integer under its own preference key and holds no
 * copy, so a read goes to the store each time. A key that was never written reads as 0.
 */
#include "framework/SaveData.h"

#include "platform/prefs/PlayerPrefs.h"

int SaveData::GetLevel() const {
    return hh::PlayerPrefs::GetInt(PrefKeys::LEVEL, 0);
}

void SaveData::SetLevel(int manualLoadIndex) {
    hh::PlayerPrefs::SetInt(PrefKeys::LEVEL, manualLoadIndex);
}

int SaveData::GetLoopNum() const {
    return hh::PlayerPrefs::GetInt(PrefKeys::LOOPNUM, 0);
}

void SaveData::SaveLoopNum(int num) {
    hh::PlayerPrefs::SetInt(PrefKeys::LOOPNUM, num);
}

void SaveData::SaveLevelAndLoopNum(int level, int num) {
    hh::PlayerPrefs::SetInts({{PrefKeys::LEVEL, level}, {PrefKeys::LOOPNUM, num}});
}

// Gives 0 both for a stored 0 and for a setting never stored; HasSettingState tells the two apart.
int SaveData::GetSettingState(PrefKeys::Setting setting) const {
    return hh::PlayerPrefs::GetInt(PrefKeys::GetSettingPrefKey(setting), 0);
}

bool SaveData::HasSettingState(PrefKeys::Setting setting) const {
    return hh::PlayerPrefs::HasKey(PrefKeys::GetSettingPrefKey(setting));
}

void SaveData::SaveSettingState(PrefKeys::Setting setting, int state) {
    hh::PlayerPrefs::SetInt(PrefKeys::GetSettingPrefKey(setting), state);
}

int SaveData::GetHintsLearnt() const {
    return hh::PlayerPrefs::GetInt(PrefKeys::HINTS_LEARNT, 0);
}

void SaveData::SaveHintsLearnt(int count) {
    hh::PlayerPrefs::SetInt(PrefKeys::HINTS_LEARNT, count);
}
