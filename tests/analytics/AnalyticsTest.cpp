/*
 * Checks what the analytics components report and which copy survives when a scene brings another.
 * Each test loads small scenes written as JSON, drives the trackers or the application's pause
 * state, then compares the recorded events, the log or the live objects. The survivor differs by
 * type: the first AnalyticsTracker and AppEventsTracker stay, while the newest
 * AnalyticsInitializer replaces the older.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsInitializer.h"
#include "analytics/AnalyticsTracker.h"
#include "analytics/AppEventsTracker.h"
#include "framework/SaveData.h"
#include "platform/core/Application.h"
#include "tests/support/EventsFile.h"
#include "tests/support/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using namespace hh;

class AnalyticsTest : public test::GameWorld {
protected:
    // Flattens each record to one string so that a test can compare whole sequences. A record with
    // "event" gives that name; another joins status and text, so "start" and "Level_3 loop0" give
    // "start Level_3 loop0".
    std::vector<std::string> Events() {
        std::vector<std::string> lines;
        for (const auto& event : test::ReadEvents(dataDir)) {
            lines.push_back(event.contains("event") ? event["event"].get<std::string>()
                                                    : event["status"].get<std::string>() + " " +
                                                          event["text"].get<std::string>());
        }
        return lines;
    }

    static constexpr const char* appEventsScene =
        R"({"objects": [{"name": "AppEvents", "components": [{"type": "AppEventsTracker"}]}]})";
};

TEST_F(AnalyticsTest, WinningTheLastLevelReportsTheOldLoopAndStartsTheNextLoop) {
    UseScenes({test::GameSceneJson(3)});
    // The saved level counts from zero: 2 is reported as Level_3, and the 3 saved below comes out
    // as Level_1 of the next loop.
    SaveData::Instance().SetLevel(2);
    LoadScene(0);
    AnalyticsTracker& tracker = *AnalyticsTracker::Instance;
    // The completion is reported before the loop is raised, so it still carries loop0.
    tracker.TrackCompleteStage(3);
    tracker.IncreaseLoop();
    SaveData::Instance().SetLevel(3);
    EXPECT_EQ(SaveData::Instance().GetLoopNum(), 1);
    LoadScene(0);
    // Read through Instance again, since the reload may have replaced the tracker referenced
    // above.
    AnalyticsTracker::Instance->TrackFailStage(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"start Level_3 loop0", "complete Level_3 loop0",
                                                  "start Level_1 loop1", "fail Level_1 loop1"}));
}

TEST_F(AnalyticsTest, ASecondTrackerInTheSceneRemovesItsOwnObject) {
    UseScenes({R"({"objects": [{"name": "First", "components": [{"type": "AnalyticsTracker"}]},
                               {"name": "Second", "components": [{"type": "AnalyticsTracker"}]}]})"});
    LoadScene(0);
    EXPECT_EQ(&AnalyticsTracker::Instance->gameObject(), GameObject::Find("First"));
    // The whole second object must go, not just its component.
    EXPECT_FALSE(GameObject::Find("Second"));
}

// The older initializer's object goes with it when it held nothing else, so no empty object
// piles up across loads; an object that holds more keeps the rest.
TEST_F(AnalyticsTest, TheNewestInitializerSurvivesAndInitialisesAgain) {
    // With a Light beside it, the older initializer's object stays, so two objects named Init
    // remain instead of one.
    struct Case {
        const char* components;
        size_t keptObjects;
    };
    const Case cases[] = {{R"([{"type": "AnalyticsInitializer"}])", 1},
                          {R"([{"type": "AnalyticsInitializer"}, {"type": "Light"}])", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // Both cases share one log, so it is emptied to keep the count of initialisations per
        // case.
        log->Clear();
        const std::string scene =
            fmt::format(R"({{"objects": [{{"name": "Init", "components": {}}}]}})", c.components);
        // The same scene is listed twice, so the second load brings a new initializer while the
        // first is still alive.
        UseScenes({scene, scene});
        LoadScene(0);
        // Kept for the address comparison below; it must not be dereferenced after the second load
        // has removed the component.
        AnalyticsInitializer* first = AnalyticsInitializer::instance.Get();
        ASSERT_TRUE(first);
        LoadScene(1);
        // A frame passes so that the removal has taken effect before anything is counted.
        StepFrames(1);
        ASSERT_TRUE(AnalyticsInitializer::instance);
        EXPECT_NE(AnalyticsInitializer::instance.Get(), first);
        EXPECT_EQ(&AnalyticsInitializer::instance->gameObject().scene(), &engine->PersistentScene());
        EXPECT_EQ(FindObjectsOfType<AnalyticsInitializer>().size(), 1u);
        EXPECT_EQ(log->Count("Analytics initialised"), 2u);
        size_t kept = 0;
        // The comparison adds 1 for a root named Init and 0 for any other root.
        for (GameObject* root : engine->PersistentScene().GetRootGameObjects()) kept += root->name == "Init";
        EXPECT_EQ(kept, c.keptObjects);
        // Survivors outlive scene loads, so they are destroyed here or the next case would count
        // them too.
        for (GameObject* root : engine->PersistentScene().GetRootGameObjects()) Destroy(root);
        StepFrames(1);
    }
}

TEST_F(AnalyticsTest, AResumeBeforeTheServiceIsReadyActivatesOnceWhenReady) {
    UseScenes({appEventsScene});
    LoadScene(0);
    ASSERT_TRUE(AppEventsTracker::instance);
    EXPECT_TRUE(AppEventsTracker::instance->initCalled);
    Application::SetPaused(true);
    Application::SetPaused(false);
    // The resume came too early to send anything.
    EXPECT_TRUE(Events().empty());
    StepFrames(10);
    // Exactly one event is expected: the early resume and the service becoming ready must not each
    // activate.
    EXPECT_EQ(Events(), std::vector<std::string>{"ActivateApp"});
    EXPECT_TRUE(log->Contains("True"));
    // Once ready, a resume activates at once.
    Application::SetPaused(true);
    Application::SetPaused(false);
    // One activation from becoming ready and one from this resume make two.
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(AnalyticsTest, ASecondAppEventsTrackerInALaterSceneDoesNotRegister) {
    UseScenes({appEventsScene, appEventsScene});
    LoadScene(0);
    AppEventsTracker* first = AppEventsTracker::instance.Get();
    LoadScene(1);
    StepFrames(1);
    EXPECT_EQ(AppEventsTracker::instance.Get(), first);
    EXPECT_EQ(FindObjectsOfType<AppEventsTracker>().size(), 1u);
    // The first tracker lives in the persistent scene, which is how it outlasts the second load.
    EXPECT_EQ(&first->gameObject().scene(), &engine->PersistentScene());
}

}  // namespace
