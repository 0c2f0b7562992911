/*
 * Smoke-tests the source tree's own content: the fixture turns the project settings into the
 * engine's build list, and one test walks it by index in a single engine.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class ShippedScenesTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
        engine->SetBuildList(MakeBuildList(ProjectSettings::Current()));
    }
    void TearDown() override {
        TestWorld::TearDown();
        // Default settings go back in force, so the loaded ones don't reach later tests.
        ProjectSettings().Apply();
    }
};

// Every scene of the build list loads and runs ten simulated seconds without an error line.
TEST_F(ShippedScenesTest, EverySceneRunsTenSecondsCleanly) {
    const int count = static_cast<int>(engine->BuildList().size());
    // With an empty list the loop would pass having checked nothing.
    ASSERT_GE(count, 3);
    for (int index = 0; index < count; ++index) {
        // Cleared per scene, so an error counts only against the scene at this index.
        log->Clear();
        LoadScene(index);
        StepSeconds(10);
        EXPECT_TRUE(log->Errors().empty()) << "scene " << index << ": " << log->Errors().front();
    }
}

}  // namespace
