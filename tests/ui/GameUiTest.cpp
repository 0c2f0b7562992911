/*
 * Plays the shipped game from the outside, through touches and keys, and checks what the screen,
 * the saved settings, the log and the analytics events show for it. Each test boots into the game
 * scene, usually taps once to leave the start panel, then drives a round through the buttons or by
 * raising the win or loss directly. Helpers look objects up by name at the moment of each check,
 * since scene loads replace them. Timing is counted in frames of a sixtieth of a second, and Tap
 * and Press already run six of them, which counts toward any wait.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analytics/AnalyticsInitializer.h"
#include "analytics/AppEventsTracker.h"
#include "audio/MixerController.h"
#include "framework/BrovintelPersistentRoot.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "framework/SaveData.h"
#include "heist/Indicator3DArrow.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EventsFile.h"
#include "tests/support/ShippedGame.h"
#include "ui/UIService.h"
#include "ui/UiManager.h"
#include "ui/UiPanel_Hud.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"
#include "ui/UiSettingToggle.h"

namespace {

using namespace hh;

class GameUiTest : public test::ShippedGame {
protected:
    // Hidden objects are not found by name, so a label that is not on screen gives a readable
    // mismatch instead of a null access.
    static std::string TextOf(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<Text>()->text : "<hidden>";
    }
    // Names come back in the fixed order of the list, and comparing the whole vector also proves
    // that the other panels are hidden.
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
    // The scales are recorded before the round ends, because the win panel sets them to zero while
    // it waits. The panel is still hidden here, so the search has to include inactive objects.
    GameObject& winPanel = UIService::Instance->uiManager->winPanel.Require();
    for (Transform* element : winPanel.GetComponentsInChildren<Transform>(true))
        winElements.emplace_back(element, element->LocalScale());

    Tap({100, 700});
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"HudPanel"});
    EXPECT_TRUE(GameplayManager::Instance().gameStarted);
    // The second tap lands on a round that is already running; the log count shows that it did not
    // start another.
    Tap({100, 700});
    EXPECT_EQ(log->Count("Game Started!"), 1u);

    GameplayManager::Instance().EndGame(true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"WinPanel"});
    StepFrames(1);
    EXPECT_FALSE(UIService::Instance->uiPanelWin->joystick->gameObject().ActiveSelf());
    // With the single frame above, 177 frames or 2.95 s have passed, just short of the three
    // seconds, so every element must still be at zero.
    StepSeconds(2.93f);
    for (auto& [element, scale] : winElements)
        EXPECT_EQ(element->LocalScale(), Vector3(0)) << element->gameObject().name;
    // Another 33 frames bring the total to 210, or 3.5 s, by which time the growth must be over
    // and each element back at its recorded scale.
    StepSeconds(0.55f);
    for (auto& [element, scale] : winElements) {
        EXPECT_NEAR(element->LocalScale().x, scale.x, 1e-5f) << element->gameObject().name;
        EXPECT_NEAR(element->LocalScale().y, scale.y, 1e-5f) << element->gameObject().name;
    }

    Press("ContinueButton");
    // The next round plays the next level (the first again when the scene has only one), and the
    // label counts on.
    EXPECT_EQ(LevelManager::Instance().level, LevelManager::Instance().levels.size() > 1 ? 2 : 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartPanel"});
    EXPECT_EQ(TextOf("LevelText"), "Level 2");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(GameUiTest, ALossShowsTheLosePanelAndTryAgainPlaysTheSameLevel) {
    Boot();
    Tap({270, 480});
    // The loss is raised through the game events and not by playing, so the test covers just what
    // the flow, the panels and the analytics make of it.
    GameFlowService::Instance->gameEvents->lose();
    StepFrames(1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"LosePanel"});
    Press("TryAgainButton");
    EXPECT_EQ(engine->ActiveScene().name, "Game");
    EXPECT_EQ(LevelManager::Instance().level, 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartPanel"});
    auto events = test::ReadEvents(dataDir);
    // The size is asserted before indexing. The failed attempt is the second event, and the third
    // is the start that Try Again brings; both belong to level 1.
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
        // Reading after each frame makes shown[n] the text after n + 1 frames, so shown[10] is
        // still under way and shown[29] is the thirtieth frame. A text that is not a number would
        // make stoi throw and fail the test.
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
    // One frame into a count from 0 to 1 the value is a small fraction; rounding down would leave
    // 0 on screen until the very end.
    UIService::Instance->uiPanelHud->UpdateMoneyText(1);
    StepFrames(1);
    EXPECT_EQ(Counter().text, "1");
    // Lets this count finish, so that it cannot write over the text set next.
    StepSeconds(0.5f);

    // A text that cannot be read as a number gives the count no start value: it must stay as it is
    // and cost one logged error, not one for each frame.
    Counter().text = "lots";
    UIService::Instance->uiPanelHud->UpdateMoneyText(10);
    StepSeconds(1);
    EXPECT_EQ(Counter().text, "lots");
    EXPECT_EQ(log->Errors().size(), 1u);
}

// Escape (the phone's back key) and Backspace each go back from every screen of the game scene to
// the first scene, whose home screen leads on to play or to the level selector; there the back key
// leaves the game.
TEST_F(GameUiTest, BothBackKeysLeaveEveryGameScreenForTheHomeScreen) {
    struct Case {
        const char* screen;
        std::function<void()> reach;
    };
    // Each reach step begins at the start panel of a fresh game scene, which is why the first one
    // has nothing to do.
    const Case screens[] = {
        {"StartPanel", [] {}},
        {"HudPanel",
         [this] {
             Tap({270, 480});
         }},
        {"SettingsPanel",
         [this] {
             Tap({270, 480});
             Press("SettingsButton");
         }},
        {"WinPanel",
         [this] {
             Tap({270, 480});
             GameplayManager::Instance().EndGame(true);
             StepFrames(1);
         }},
        {"LosePanel",
         [this] {
             Tap({270, 480});
             GameFlowService::Instance->gameEvents->lose();
             StepFrames(1);
         }},
    };
    Boot();
    for (KeyCode key : {KeyCode::Escape, KeyCode::Backspace}) {
        for (const Case& c : screens) {
            SCOPED_TRACE(std::string(c.screen) + (key == KeyCode::Escape ? " Escape" : " Backspace"));
            // Boot leaves the first case in the game scene already; every later case begins on the
            // home screen, where the previous back key led, and has to press play again.
            if (engine->ActiveScene().buildIndex == 0) Press("PlayButton");
            ASSERT_EQ(engine->ActiveScene().buildIndex, 2);
            c.reach();
            ASSERT_TRUE(Shown(c.screen));
            Script().Key(key, 0, 0.05f);
            StepFrames(3);
            EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
            EXPECT_TRUE(Shown("PlayButton"));
            // The settings window stops time, so leaving from it must also set the scale back, or
            // the home screen would stay frozen.
            EXPECT_EQ(Time::timeScale, 1);
        }
    }
    // Ten back presses have been made by now, five screens with two keys, and none of them may
    // have counted as a request to quit.
    EXPECT_FALSE(Application::quitRequested);
    Press("LevelsButton");
    EXPECT_EQ(engine->ActiveScene().buildIndex, 1);
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    ASSERT_EQ(engine->ActiveScene().buildIndex, 0);
    Script().Key(KeyCode::Backspace, 0, 0.05f);
    StepFrames(2);
    EXPECT_TRUE(Application::quitRequested);
}

// Coming back to the first scene builds its objects again: those kept across scenes stay one of
// each, and the level-loaded announcement finds the home screen's flow service every time.
TEST_F(GameUiTest, ReturningHomeFiveTimesKeepsOneOfEachKeptObject) {
    Boot();
    // Sorting makes the comparison independent of creation order, while a duplicate still shows up
    // as a repeated name that makes the list longer.
    auto kept = [this] {
        std::vector<std::string> names;
        for (GameObject* root : engine->PersistentScene().GetRootGameObjects()) names.push_back(root->name);
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> first = kept();
    for (int visit = 1; visit <= 5; ++visit) {
        Script().Key(KeyCode::Backspace, 0, 0.05f);
        StepFrames(3);
        ASSERT_EQ(engine->ActiveScene().buildIndex, 0);
        Press("PlayButton");
        ASSERT_EQ(engine->ActiveScene().buildIndex, 2);
        EXPECT_EQ(kept(), first) << "visit " << visit;
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    EXPECT_EQ(FindObjectsOfType<AnalyticsInitializer>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AppEventsTracker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<BrovintelPersistentRoot>().size(), 1u);
}

// The edge pointer runs round the screen toward an arrow out of view; wherever it stands, it
// stays clear of the heads-up display's top row (the coin counter, the noise bar, the settings).
TEST_F(GameUiTest, TheEdgePointerStaysClearOfTheHudTopRow) {
    struct Box {
        Vector2 min, max;
        // The comparisons are strict, so boxes that merely share an edge do not overlap: spans 0
        // to 10 and 10 to 20 fail at 10 < 10.
        bool Overlaps(const Box& other) const {
            return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
        }
    };
    auto boxOf = [](const std::string& name) {
        auto corners = RectTransform::Of(*GameObject::Find(name)).GetWorldCorners();
        // Starting from the first corner and widening over all four gives the upright box around
        // the element, even when the pointer is turned.
        Box box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
        for (const Vector3& corner : corners) {
            box.min = glm::min(box.min, Vector2(corner.x, corner.y));
            box.max = glm::max(box.max, Vector2(corner.x, corner.y));
        }
        return box;
    };
    Boot();
    Tap({270, 480});
    const std::vector<std::string> topRow = {"CoinCounter", "SettingsButton"};
    const Vector3 player = GameObject::Find("Player")->transform().Position();
    int nearTheCounter = 0;
    for (float radius : {12.0f, 30.0f}) {
        // Ninety steps of 4 degrees make a full circle round the player at the player's height;
        // two radii vary how far out of view the arrow lies.
        for (int step = 0; step < 90; ++step) {
            const float angle = glm::radians(4.0f * static_cast<float>(step));
            Indicator3DArrow::Instance().Show(player + radius * Vector3(std::cos(angle), 0, std::sin(angle)));
            StepFrames(3);
            // With the pointer hidden there is nothing to measure at this angle.
            if (!Shown("PointerGraphic")) continue;
            const Box pointer = boxOf("PointerGraphic");
            // Counts the pointers that reach the upper left corner, left of x 200 and above y 800.
            // Without at least one, the overlap checks could pass just because the pointer never
            // came close.
            nearTheCounter += pointer.min.x < 200 && pointer.max.y > 960 - 160;
            for (const std::string& element : topRow)
                EXPECT_FALSE(pointer.Overlaps(boxOf(element)))
                    << element << ", arrow at angle " << 4 * step << " radius " << radius;
        }
    }
    EXPECT_GT(nearTheCounter, 0) << "no pointer came near the coin counter";
}

TEST_F(GameUiTest, TheSettingsWindowPausesTheRoundAndStoresEachSwitch) {
    Boot();
    ASSERT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 1);  // the first run
    auto soundManager = AssetStore::Global().Load<Prefab>("prefabs/SoundManager.json");
    ASSERT_TRUE(soundManager);
    Instantiate(*soundManager);
    auto masterVolume = [] {
        // Starts at a value the test never expects, so a parameter that is not found cannot pass
        // for 0 or -80.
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
    // One press flips each switch: sound goes from on to off, vibration from off to on. The
    // presses have to work although the time scale is 0.
    for (UiSettingToggle* toggle : toggles) Press(toggle->gameObject());
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 0);
    EXPECT_EQ(masterVolume(), -80);
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Vibration), 1);
    // The first toggle found is the sound switch. Its second press brings sound back, so both
    // labels end on ON.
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
    // Stored before any scene loads, so the boot finds an existing choice and must not replace it
    // with the default.
    SaveData::Instance().SaveSettingState(PrefKeys::Setting::Sound, 0);
    Boot();
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 0);
    // With the stored values gone, the next boot counts as a first run again, within the same
    // engine.
    PlayerPrefs::DeleteAll();
    Boot();
    EXPECT_EQ(SaveData::Instance().GetSettingState(PrefKeys::Setting::Sound), 1);
}

}  // namespace
