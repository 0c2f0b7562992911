/*
 * Follows the game from its first scene to a running level, with small JSON scenes and finally
 * with the real content. The saved level is the input: it is set before a scene loads, and the
 * level manager activates the one after it. The level loader moves between scenes, so tests step a
 * frame after a load and then read the active scene and its levels. Log lines and the events file
 * serve as further evidence of what happened. The loader and the persistent root live on across
 * scene loads, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include "framework/BrovintelPersistentRoot.h"
#include "framework/BrovintelSdkEvents.h"
#include "framework/LevelLoader.h"
#include "framework/LevelManager.h"
#include "framework/SaveData.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "tests/support/EventsFile.h"
#include "tests/support/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using namespace hh;

class LevelFlowTest : public test::GameWorld {
protected:
    // Numbers of the active "Level_k" objects among the first `count`.
    std::vector<int> ActiveLevels(int count) {
        std::vector<int> active;
        for (int k = 1; k <= count; ++k) {
            // The lookup by name doubles as the activity test, since a level that is switched off
            // is not found.
            if (GameObject::Find(fmt::format("Level_{}", k))) active.push_back(k);
        }
        return active;
    }

    // Places (from 1) in the game scene's level list of the active levels, whatever their names.
    static std::vector<int> ActiveListedLevels() {
        std::vector<int> active;
        const auto& levels = LevelManager::Instance().levels;
        for (size_t k = 0; k < levels.size(); ++k) {
            // A list entry may be null and is then skipped, but it still takes up its place in the
            // numbering.
            if (levels[k] && levels[k]->gameObject().ActiveInHierarchy())
                active.push_back(static_cast<int>(k) + 1);
        }
        return active;
    }

    // Joins status and text of the newest event, such as "start Level_3 loop0", or gives an empty
    // string when nothing was reported.
    std::string LastEventText() {
        auto events = test::ReadEvents(dataDir);
        return events.empty() ? ""
                              : events.back()["status"].get<std::string>() + " " +
                                    events.back()["text"].get<std::string>();
    }
};

TEST_F(LevelFlowTest, TheLevelAfterTheStoredOneIsActivatedAndReported) {
    struct Case {
        int stored;
        int active;
    };
    // With five levels, a stored 4 leads to the last one. A stored 5 wraps to level 1, and so does
    // 9, which lies beyond the list.
    const Case cases[] = {{0, 1}, {2, 3}, {4, 5}, {5, 1}, {9, 1}};
    UseScenes({test::GameSceneJson(5)});
    for (const Case& c : cases) {
        SaveData::Instance().SetLevel(c.stored);
        // The log is emptied before each load, so the "Started" line must come from this case and
        // not from an earlier one.
        log->Clear();
        LoadScene(0);
        EXPECT_EQ(ActiveLevels(5), std::vector<int>{c.active}) << "stored " << c.stored;
        EXPECT_EQ(LevelManager::Instance().level, c.active);
        EXPECT_TRUE(log->Contains(fmt::format("Level {} Started", c.active)));
        EXPECT_EQ(LastEventText(), fmt::format("start Level_{} loop0", c.active));
        EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    }
}

TEST_F(LevelFlowTest, AFailedStartReportLeavesTheLevelActive) {
    // In this variant of the scene no start event reaches the file, and the level must still come
    // up without an error.
    UseScenes({test::GameSceneJson(2, false)});
    LoadScene(0);
    EXPECT_EQ(ActiveLevels(2), std::vector<int>{1});
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_TRUE(test::ReadEvents(dataDir).empty());
}

TEST_F(LevelFlowTest, OneSceneModeLoadsTheGameSceneAndSpecificLevels) {
    // Build indices follow the list: 0 is the boot scene, 1 the selector's place and 2 the game
    // scene.
    UseScenes({test::BootSceneJson(false, true), R"({"objects": []})", test::GameSceneJson(5)});
    LoadScene(0);
    // The loader's change of scene takes effect during the next frame, so the active scene is read
    // after a step.
    StepFrames(1);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    EXPECT_EQ(ActiveLevels(5), std::vector<int>{1});
    ASSERT_TRUE(LevelLoader::Instance);
    // The first argument is the scene's build index and the second the level to store. Storing 3
    // makes level 4 the active one.
    LevelLoader::Instance->LoadSpecificLevel(2, 3);
    StepFrames(1);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 3);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    EXPECT_EQ(ActiveLevels(5), std::vector<int>{4});
    // The try-again path: Load() reloads the game scene with the same level.
    LevelLoader::Instance->Load();
    StepFrames(1);
    EXPECT_EQ(ActiveLevels(5), std::vector<int>{4});
}

// The selector offers `levelsCount` buttons: a count that is not the game scene's is one error
// line, and the level still plays.
TEST_F(LevelFlowTest, ALevelsCountThatDisagreesWithTheGameSceneIsOneError) {
    // The boot scene claims 3 levels while the game scene has 2.
    UseScenes({test::BootSceneJson(false, true, 3), R"({"objects": []})", test::GameSceneJson(2)});
    LoadScene(0);
    StepFrames(1);
    // Comparing the whole list proves both the wording and that there is no second error.
    EXPECT_EQ(log->Errors(),
              std::vector<std::string>{"LevelLoader.levelsCount is 3 but the game scene lists 2 levels"});
    EXPECT_EQ(ActiveLevels(2), std::vector<int>{1});
}

TEST_F(LevelFlowTest, MultiSceneModeLoadsTheSceneOfTheLevel) {
    std::vector<std::string> scenes = {test::BootSceneJson(false, false)};
    // Level i gets build index i, because the boot scene already takes index 0.
    for (int i = 1; i <= 5; ++i)
        scenes.push_back(fmt::format(R"({{"objects": [{{"name": "Scene{}"}}]}})", i));
    UseScenes(scenes);
    // A stored 2 means that level 3 is next, and its scene has index 3.
    SaveData::Instance().SetLevel(2);
    LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 3);
    // Here the scene index and the stored level are both 4, and the scene that opens is the one
    // asked for, not the one after it.
    LevelLoader::Instance->LoadSpecificLevel(4, 4);
    StepFrames(1);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 4);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 4);
}

TEST_F(LevelFlowTest, ManualLoadStartsAtTheLevelSelectorAndTheFirstSceneAgainLoadsNothing) {
    UseScenes({test::BootSceneJson(true, true, 2), R"({"objects": [{"name": "Selector"}]})",
               test::GameSceneJson(2)});
    LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 1);
    // The instance is kept for comparison: loading the first scene again must not replace it with
    // a new loader.
    LevelLoader* serving = LevelLoader::Instance.Get();
    LoadScene(0);
    // Two frames give a second hand-over time to happen, so still being in scene 0 shows that
    // there is none.
    StepFrames(2);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
    EXPECT_EQ(LevelLoader::Instance.Get(), serving);
}

TEST_F(LevelFlowTest, LevelLoadedIsAnnouncedAFrameAfterEachLoadExceptTheSelector) {
    UseScenes({test::BootSceneJson(true, true, 2), R"({"objects": []})", test::GameSceneJson(2)});
    SaveData::Instance().SetLevel(1);
    LoadScene(0);
    // The persistent root exists only once the boot scene has loaded, so the listener can be added
    // no earlier.
    ASSERT_TRUE(BrovintelPersistentRoot::BrovSdkEvents);
    std::vector<int> announced;
    BrovintelPersistentRoot::BrovSdkEvents->OnLevelLoaded.AddListener(
        [&](int level) { announced.push_back(level); });
    StepFrames(3);  // the loader took the game to the selector
    EXPECT_TRUE(announced.empty());
    // The game scene is loaded directly, past the selector. The announcement must not come during
    // the load itself, only with the following frame.
    LoadScene(2);
    EXPECT_TRUE(announced.empty());
    StepFrames(1);
    // The number passed on is 1, equal to the stored level, although the scene goes on to play
    // level 2.
    EXPECT_EQ(announced, std::vector<int>{1});
    EXPECT_TRUE(log->Errors().empty());

    // The new scenes have no flow service. The persistent root from before is still alive, so it
    // reacts to the load with a message and announces nothing.
    UseScenes({R"({"objects": []})", R"({"objects": []})", R"({"objects": []})"});
    LoadScene(2);
    StepFrames(1);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_TRUE(log->Contains("Place the GameFlowService object in the scene"));
}

TEST_F(LevelFlowTest, BackspaceReturnsToTheFirstScene) {
    // The test starts in scene 2, so the middle entry only fills index 1 and is never loaded.
    UseScenes({R"({"objects": [{"name": "Boot"}]})", "{}", test::GameSceneJson(3)});
    LoadScene(2);
    StepFrames(2);
    // Staying in scene 2 for two frames shows that only the key press causes the return.
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    engine->GetSystem<InputSystem>()->Script().Key(KeyCode::Backspace);
    StepFrames(3);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// The shipped content: the first scene hands over to the game scene, which plays the level
// after the stored one and wraps after the last.
TEST_F(LevelFlowTest, ShippedScenesGoFromBootToTheNextLevel) {
    Content::SetRoot(HH_SOURCE_DIR "/content");
    ASSERT_TRUE(ProjectSettings::Load());
    engine->SetBuildList(MakeBuildList(ProjectSettings::Current()));
    // The game scene is expected at index 2, so a shorter list would make the later loads
    // meaningless.
    ASSERT_GE(engine->BuildList().size(), 3u);
    LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(engine->ActiveScene().name, "Game");
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    int levels = static_cast<int>(LevelManager::Instance().levels.size());
    ASSERT_GE(levels, 1);
    ASSERT_TRUE(LevelLoader::Instance);
    EXPECT_EQ(LevelLoader::Instance->levelsCount, levels) << "the selector offers another number of levels";
    // Levels are identified by their place in the list here, because real level objects need not
    // be called "Level_k".
    EXPECT_EQ(ActiveListedLevels(), std::vector<int>{1});
    auto events = test::ReadEvents(dataDir);
    // Exactly one event means that passing through the boot scene reports no start of its own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"], "start");
    EXPECT_EQ(events[0]["text"], "Level_1 loop0");
    for (int won = 1; won <= levels; ++won) {
        SaveData::Instance().SetLevel(won);
        LoadScene(2);
        // With 3 levels, a stored 1 activates 2, a stored 2 activates 3, and a stored 3 wraps to
        // 1.
        EXPECT_EQ(ActiveListedLevels(), std::vector<int>{won == levels ? 1 : won + 1});
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
