/*
 * Drives the local analytics and app event services and reads back the events file they write in
 * the test's data directory. The analytics test also compares the log with the file, and the app
 * events test steps frames to find out when initialization finishes.
 */
#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "tests/support/EventsFile.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

using LocalSdksTest = test::TestWorld;

TEST_F(LocalSdksTest, EachProgressionEventIsOneJsonLineAndOneLogLine) {
    Sdk::Analytics().Initialize();
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Start, "Level_1 loop0");
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Complete, "Level_1 loop0");
    // The quotes have to be escaped in the file, or reading the line back would fail or lose text.
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Fail, "Level_2 \"quoted\" loop0");
    auto events = test::ReadEvents(dataDir);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["status"], "start");
    EXPECT_EQ(events[0]["text"], "Level_1 loop0");
    EXPECT_EQ(events[1]["status"], "complete");
    EXPECT_EQ(events[2]["status"], "fail");
    EXPECT_EQ(events[2]["text"], "Level_2 \"quoted\" loop0");
    // ISO 8601 in UTC: "2026-01-31T12:00:00.000Z".
    std::string time = events[0]["time"];
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(log->Count("Analytics progression"), 3u);
    EXPECT_TRUE(log->Contains("Analytics progression start: Level_1 loop0"));
}

TEST_F(LocalSdksTest, AppEventsAreReadyAFewFramesAfterInit) {
    AppEventsSdk& appEvents = Sdk::AppEvents();
    // Frames before Init do not count towards the wait.
    StepFrames(5);
    EXPECT_FALSE(appEvents.IsInitialized());
    appEvents.Init();
    StepFrames(2);
    EXPECT_FALSE(appEvents.IsInitialized());
    appEvents.Init();  // a second call does not restart the wait
    // This is the third frame since the first Init, but only the first since the second.
    StepFrames(1);
    EXPECT_TRUE(appEvents.IsInitialized());
    appEvents.ActivateApp();
    auto events = test::ReadEvents(dataDir);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "ActivateApp");
}

}  // namespace
