/*
 * Checks that the save-data singleton is a thin layer over the preference store. Reads with
 * nothing stored give 0, and writes can be seen at once through PlayerPrefs under literal keys,
 * with no separate save step between.
 */
#include <gtest/gtest.h>

#include "framework/PrefKeys.h"
#include "framework/SaveData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

using SaveDataTest = hh::test::TestWorld;

TEST_F(SaveDataTest, FreshInstallReadsZeroes) {
    SaveData& save = SaveData::Instance();
    EXPECT_EQ(save.GetLevel(), 0);
    EXPECT_EQ(save.GetLoopNum(), 0);
    EXPECT_EQ(save.GetSettingState(PrefKeys::Setting::Sound), 0);
}

TEST_F(SaveDataTest, ValuesGoStraightToTheStoreUnderTheirKeys) {
    SaveData& save = SaveData::Instance();
    save.SetLevel(4);
    save.SaveLoopNum(2);
    save.SaveSettingState(PrefKeys::Setting::Sound, 1);
    save.SaveSettingState(PrefKeys::Setting::Vibration, 0);
    EXPECT_EQ(hh::PlayerPrefs::GetInt("Level"), 4);
    EXPECT_EQ(hh::PlayerPrefs::GetInt("Loop"), 2);
    EXPECT_EQ(save.GetLevel(), 4);
    EXPECT_EQ(save.GetSettingState(PrefKeys::Setting::Sound), 1);
    // The stored 0 reads the same as an absent value, so only HasKey can show that the write
    // happened.
    EXPECT_TRUE(hh::PlayerPrefs::HasKey(PrefKeys::GetSettingPrefKey(PrefKeys::Setting::Vibration)));
    EXPECT_NE(PrefKeys::GetSettingPrefKey(PrefKeys::Setting::Sound),
              PrefKeys::GetSettingPrefKey(PrefKeys::Setting::Vibration));
}

TEST_F(SaveDataTest, JoystickHasNoSettingKey) {
    // A setting without a key throws instead of yielding an empty or shared key.
    EXPECT_THROW(PrefKeys::GetSettingPrefKey(PrefKeys::Setting::Joystick), std::out_of_range);
}

}  // namespace
