#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/content/AssetStore.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/render/ModelLoader.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

using AssetTest = test::ContentWorld;

TEST_F(AssetTest, ModelPartsLoadOnceAndBadValuesKeepDefaults) {
    Write("models/Chair.json", R"({"name": "Chair", "parts": [
        {"shape": "Cylinder", "size": [1, 2, 1], "offset": [0, 1, 0], "euler": [0, 45, 0], "color": [1, 0, 0]},
        {"shape": "Blob", "size": [1, 1, 1]},
        {"colour": [0, 0, 1]}]})");
    auto model = AssetStore::Global().Load<Model>("models/Chair.json");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->path, "models/Chair.json");
    EXPECT_EQ(model->name, "Chair");
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_EQ(model->parts[0].shape, PrimitiveType::Cylinder);
    EXPECT_EQ(model->parts[0].offset, Vector3(0, 1, 0));
    EXPECT_EQ(model->parts[0].color, Color::Red());
    EXPECT_EQ(model->parts[1].shape, PrimitiveType::Cube);
    EXPECT_TRUE(log->Contains("models/Chair.json: parts[1].shape: expected one of Cube, Sphere"));
    EXPECT_TRUE(log->Contains("models/Chair.json: parts[2].colour: unknown field of model part"));
    EXPECT_EQ(log->Errors().size(), 2u);
    EXPECT_EQ(AssetStore::Global().Load<Model>("models/Chair.json"), model);
    EXPECT_EQ(log->Errors().size(), 2u);
}

TEST_F(AssetTest, ProjectSettingsGiveLayersMatrixBuildListAndStep) {
    Write("project.json", R"({
        "layers": {"Default": 0, "House/Block": 8, "Item/Core": 10, "Player": 12, "Bad": 40},
        "tags": ["Untagged", "Wall"],
        "collisionMatrix": {"ignore": [["Item/Core", "Player"], ["Player", "Nowhere"]]},
        "buildList": ["scenes/A.json", "scenes/B.json"],
        "fixedTimeStep": 0.01,
        "defaultEase": "Linear",
        "gravity": 9})");
    ASSERT_TRUE(ProjectSettings::Load());
    const ProjectSettings& settings = ProjectSettings::Current();
    EXPECT_EQ(LayerMask::NameToLayer("Item/Core"), 10);
    EXPECT_EQ(LayerMask::GetMask({"Item/Core", "House/Block"}), (1u << 10) | (1u << 8));
    EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
    EXPECT_FALSE(settings.LayersCollide(10, 12));
    EXPECT_FALSE(settings.LayersCollide(12, 10));
    EXPECT_TRUE(settings.LayersCollide(10, 8));
    EXPECT_TRUE(settings.LayersCollide(12, 12));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.01f);
    EXPECT_EQ(settings.defaultEase, "Linear");
    EXPECT_TRUE(settings.HasTag("Wall"));
    auto scenes = MakeBuildList(settings);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]->Name(), "B");
    EXPECT_TRUE(
        log->Contains("project.json: layers.Bad: expected a layer number from 0 to 31, got the number 40"));
    EXPECT_TRUE(
        log->Contains("project.json: collisionMatrix.ignore[1]: expected two layer names of the project"));
    EXPECT_TRUE(log->Contains("project.json: gravity: unknown setting"));
    EXPECT_EQ(log->Errors().size(), 3u);

    Write("project.json", "{");
    EXPECT_FALSE(ProjectSettings::Load());
    EXPECT_TRUE(log->Contains("project.json: line 1, column 1: expected valid JSON"));
    EXPECT_EQ(ProjectSettings::Current().buildList.size(), 2u);
}

// A step outside the range hangs or stalls the game (1e-9 s asks for billions of steps a frame).
TEST_F(AssetTest, AFixedStepOutsideTheSaneRangeIsOneLineAndKeepsTheDefault) {
    for (const char* step : {"1e-9", "0", "-0.02", "0.5"}) {
        log->Clear();
        Write("project.json", fmt::format(R"({{"fixedTimeStep": {}}})", step));
        ProjectSettings::Load();
        EXPECT_TRUE(
            log->Contains("project.json: fixedTimeStep: expected a time step from 0.001 to 0.1 seconds"))
            << step;
        EXPECT_EQ(log->Errors().size(), 1u) << step;
        EXPECT_FLOAT_EQ(ProjectSettings::Current().fixedTimeStep, 0.02f) << step;
    }
}

}  // namespace
