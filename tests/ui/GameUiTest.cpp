#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MixerController.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "framework/SaveData.h"
#include "framework/UIService.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/support/EventsFile.h"
#include "tests/support/ShippedGame.h"
#include "ui/UiManager.h"
#include "ui/UiPanel_Hud.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"
#include "ui/UiSettingToggle.h"

namespace {

using namespace hh;

class GameUiTest : public test::ShippedGame {
protected:
    static std::string TextOf(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<Text>()->text : "<hidden>";
    }
    static std::vector<std::string> ShownPanels() {
        std::vector<std::string> shown;
        for (const char* panel : {"StartPanel", "HudPanel", "WinPanel", "LosePanel", "SettingsPanel"}) {
            if (Shown(panel)) shown.emplace_back(panel);
        }
        return shown;
    }
    static Text& Counter() { return UIService::Instance->uiPanelHud->collectableTmp.Require(); }
};

TEST_F(GameUiTest, APressStartsTheRoundAndTheWinPanelGrowsInAfterThreeSeconds) {
    Boot();
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartPanel"});
    EXPECT_EQ(TextOf("LevelText"), "Level 1");
    // Every element of the win panel, with the scale the content gives it.
    std::vector<std::pair<Ref<Transform>, Vector3>> winElements;
    GameObject& winPanel = UIService::Instance->uiManager->winPanel.Require();
    for (Transform* element : winPanel.GetComponentsInChildren<Transform>(true))
        winElements.emplace_back(element, element->LocalScale());

    Tap({100, 700});
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"HudPanel"});
    EXPECT_TRUE(GameplayManager::Instance().gameStarted);
    Tap({100, 700});
    EXPECT_EQ(log->Count("Game Started!"), 1u);

    GameplayManager::Instance().EndGame(true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"WinPanel"});
    StepFrames(1);
    EXPECT_FALSE(UIService::Instance->uiPanelWin->joystick->gameObject().ActiveSelf());
    StepSeconds(2.93f);
    for (auto& [element, scale] : winElements)
        EXPECT_EQ(element->LocalScale(), Vector3(0)) << element->gameObject().name;
    StepSeconds(0.55f);
    for (auto& [element, scale] : winElements) {
        EXPECT_NEAR(element->LocalScale().x, scale.x, 1e-5f) << element->gameObject().name;
        EXPECT_NEAR(element->LocalScale().y, scale.y, 1e-5f) << element->gameObject().name;
    }

    Press("ContinueButton");
    // The shipped scene has one level: the next round plays it again, and the label counts on.
    EXPECT_EQ(LevelManager::Instance().level, 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartPanel"});
    EXPECT_EQ(TextOf("LevelText"), "Level 2");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(GameUiTest, ALossShowsTheLosePanelAndTryAgainPlaysTheSameLevel) {
    Boot();
    Tap({270, 480});
    GameFlowService::Instance->gameEvents->lose();
    StepFrames(1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"LosePanel"});
    Press("TryAgainButton");
    EXPECT_EQ(engine->ActiveScene().name, "Game");
    EXPECT_EQ(LevelManager::Instance().level, 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartPanel"});
    auto events = test::ReadEvents(dataDir);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]["status"], "fail");
    EXPECT_EQ(events[1]["text"], "Level_1 loop0");
    EXPECT_EQ(events[2]["status"], "start");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(GameUiTest, TheCounterCountsUpRoundingUpAndEndsExactlyOnItsValue) {
    Boot();
    Tap({270, 480});
    ASSERT_EQ(Counter().text, "0");
    UIService::Instance->uiManager->UpdateHudCollectables();
    std::vector<int> shown;
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        shown.push_back(std::stoi(Counter().text));
    }
    EXPECT_GT(shown.front(), 0);
    EXPECT_LT(shown[10], 500);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown[29], 500);  // half a second
    EXPECT_EQ(shown.back(), 500);

    // A small step up shows the next whole number at once.
    Counter().text = "0";
    UIService::Instance->uiPanelHud->UpdateMoneyText(1);
    StepFrames(1);
    EXPECT_EQ(Counter().text, "1");
    StepSeconds(0.5f);

    Counter().text = "lots";
    UIService::Instance->uiPanelHud->UpdateMoneyText(10);
    StepSeconds(1);
    EXPECT_EQ(Counter().text, "lots");
    EXPECT_EQ(log->Errors().size(), 1u);
}

TEST_F(GameUiTest, TheBackKeyDuringPlayReturnsToTheFirstSceneWhoseHomeScreenLeadsOn) {
    Boot();
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);  // the start panel does not listen
    Tap({270, 480});
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
    // The first scene's home screen leads on to play or to the level selector.
    Press("PlayButton");
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    Tap({270, 480});
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    Press("LevelsButton");
    EXPECT_EQ(engine->ActiveScene().buildIndex, 1);
    // The level-loaded announcement asks every scene but the selector for the flow service.
    for (const std::string& error : log->Errors())
        EXPECT_NE(error.find("GameFlowService"), std::string::npos) << error;
}

TEST_F(GameUiTest, TheSettingsWindowPausesTheRoundAndStoresEachSwitch) {
    Boot();
    ASSERT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 1);  // the first run
    auto soundManager = AssetStore::Global().Load<Prefab>("prefabs/SoundManager.json");
    ASSERT_TRUE(soundManager);
    Instantiate(*soundManager);
    auto masterVolume = [] {
        float volume = 1;
        FindObjectOfType<MixerController>()->masterMixer->GetFloat("Volume", volume);
        return volume;
    };
    Tap({270, 480});
    EXPECT_EQ(masterVolume(), 0);
    Press("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Time::timeScale, 0);
    auto toggles = FindObjectsOfType<UiSettingToggle>();
    ASSERT_EQ(toggles.size(), 2u);
    for (UiSettingToggle* toggle : toggles) Press(toggle->gameObject());
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 0);
    EXPECT_EQ(masterVolume(), -80);
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Vibration), 1);
    Press(toggles.front()->gameObject());
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 1);
    EXPECT_EQ(masterVolume(), 0);
    EXPECT_EQ(toggles.front()->stateText->text, "ON");
    EXPECT_EQ(toggles.back()->stateText->text, "ON");
    Press("DoneButton");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"HudPanel"});
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(GameUiTest, TheFirstRunStoresSoundOnAndLaterRunsKeepTheStoredChoice) {
    SaveData::Instance().SaveSettingState(PrefKeys::Setting::Sound, 0);
    Boot();
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 0);
    PlayerPrefs::DeleteAll();
    Boot();
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 1);
}

}  // namespace
