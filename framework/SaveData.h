#pragma once

#include "framework/PrefKeys.h"
#include "framework/Singleton.h"

// The game's progress and settings in the preference store; every call reads or writes it at once.
class SaveData : public TarvuUtility::Singleton<SaveData> {
public:
    int GetLevel() const;
    void SetLevel(int manualLoadIndex);
    int GetLoopNum() const;
    void SaveLoopNum(int num);
    // The last level won and the loop count in one durable write: neither is ever stored without
    // the other.
    void SaveLevelAndLoopNum(int level, int num);
    int GetSettingState(PrefKeys::Setting setting) const;
    // Whether a state has ever been stored for the setting.
    bool HasSettingState(PrefKeys::Setting setting) const;
    void SaveSettingState(PrefKeys::Setting setting, int state);
    int GetHintsLearnt() const;
    void SaveHintsLearnt(int count);
};
