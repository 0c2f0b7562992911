/*
 * Checks how JSON content becomes models, materials, mixers and project settings, and what happens
 * to values that can't be used. Each test writes files into the content folder of its test world,
 * loads them and compares both the result and the log. The shared rule is that a bad value costs
 * one error line naming the file and field, while the rest of the file still loads and the field
 * keeps its default. Path and size limits are tested on Content directly, below the typed loaders.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioMixer.h"
#include "platform/content/AssetStore.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/ModelLoader.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

using AssetTest = test::ContentWorld;

TEST_F(AssetTest, ModelPartsLoadOnceAndBadValuesKeepDefaults) {
    // The second part has an unknown shape and the third an unknown key; both parts are kept, so
    // the model still has three.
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
    // The same pointer comes back and the error count stays at 2; parsing the file again would
    // have reported both bad fields again.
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
    // Load succeeds in spite of three bad entries, which are only reported; a file that isn't JSON
    // makes it fail, as at the end of this test.
    ASSERT_TRUE(ProjectSettings::Load());
    const ProjectSettings& settings = ProjectSettings::Current();
    EXPECT_EQ(LayerMask::NameToLayer("Item/Core"), 10);
    // The mask has one bit per layer number: 1024 for layer 10 plus 256 for layer 8 is 1280.
    EXPECT_EQ(LayerMask::GetMask({"Item/Core", "House/Block"}), (1u << 10) | (1u << 8));
    // Layer numbers must fit a 32-bit mask, so 40 is refused and the name stays unknown.
    EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
    EXPECT_FALSE(settings.LayersCollide(10, 12));
    // The pair is listed once in the file but has to hold in both orders. Pairs that aren't listed
    // collide, including a layer with itself.
    EXPECT_FALSE(settings.LayersCollide(12, 10));
    EXPECT_TRUE(settings.LayersCollide(10, 8));
    EXPECT_TRUE(settings.LayersCollide(12, 12));
    // Loading also sets the global physics step, not just the settings object.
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
    // A failed load leaves the earlier settings in force, so the two scenes are still there.
    EXPECT_EQ(ProjectSettings::Current().buildList.size(), 2u);
}

TEST_F(AssetTest, NumbersPastTheirRangeAreOneLineAndKeepTheDefault) {
    // 1e38 is valid JSON and fits a float, so it is the range check that refuses it. One bad
    // component discards the whole vector: [-1, 2, 2] becomes (1, 1, 1), not (1, 2, 2).
    Write("models/Huge.json",
          R"({"parts": [{"size": [1e38, 1, 1], "offset": [0, -1e9, 0]}, {"size": [-1, 2, 2]}]})");
    // The limits differ by field: a red of 2 is too much for color but would be allowed in
    // emission, which goes up to 16.
    Write("materials/Glare.json", R"({"color": [2, 0, 0, 1], "emission": [1e30, 0, 0, 1]})");
    Write("mixers/Loud.json",
          R"({"groups": [{"name": "Master", "volume": 1e30}, {"name": "Fx", "volume": -1e9}]})");
    auto model = AssetStore::Global().Load<Model>("models/Huge.json");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parts[0].size, Vector3(1));
    EXPECT_EQ(model->parts[0].offset, Vector3(0));
    EXPECT_EQ(model->parts[1].size, Vector3(1));
    auto material = AssetStore::Global().Load<Material>("materials/Glare.json");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color, Color::White());
    EXPECT_EQ(material->emission, Color::Black());
    auto mixer = AssetStore::Global().Load<AudioMixer>("mixers/Loud.json");
    ASSERT_TRUE(mixer);
    for (const auto& group : mixer->Groups()) EXPECT_EQ(group->volumeDb, 0) << group->name;
    for (const char* line : {"models/Huge.json: parts[0].size: expected values from 0 to 1000",
                             "models/Huge.json: parts[0].offset: expected values from -1000 to 1000",
                             "models/Huge.json: parts[1].size: expected values from 0 to 1000",
                             "materials/Glare.json: color: expected values from 0 to 1",
                             "materials/Glare.json: emission: expected values from 0 to 16",
                             "mixers/Loud.json: groups[0].volume: expected a number from -80 to 20",
                             "mixers/Loud.json: groups[1].volume: expected a number from -80 to 20"})
        EXPECT_EQ(log->Count(line), 1u) << line;
    // Seven bad values and seven lines in total, so nothing is reported twice or under another
    // wording.
    EXPECT_EQ(log->Errors().size(), 7u) << testing::PrintToString(log->Errors());
}

TEST_F(AssetTest, ContentPathsStayInsideTheContentFolderThroughLinksAndFilesStaySmall) {
    namespace fs = std::filesystem;
    Write("models/Real.json", R"({"parts": []})");
    const fs::path outside = dataDir / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "Secret.json") << R"({"parts": []})";
    // There are two ways out of the folder, a linked directory and a linked file. Alias.json is a
    // link as well but ends inside, so links as such are allowed.
    fs::create_directory_symlink(outside, contentDir / "linked");
    fs::create_symlink(outside / "Secret.json", contentDir / "models/Secret.json");
    fs::create_symlink(contentDir / "models/Real.json", contentDir / "models/Alias.json");
    Write("models/Vast.json", "");
    // 65 MB is just over the 64 MB limit.
    fs::resize_file(contentDir / "models/Vast.json", uintmax_t{65} << 20);  // sparse: no disk used
    struct Case {
        const char* path;
        const char* why;  // "" when it reads
    };
    for (const Case& c : {Case{"models/Alias.json", ""}, Case{"models/Secret.json", "a link leads out of it"},
                          Case{"linked/Secret.json", "a link leads out of it"},
                          Case{"models/../../outside/Secret.json", "no \"..\""},
                          Case{"/etc/passwd", "expected a path inside the content folder"},
                          Case{"models/Vast.json", "expected a content file of at most 64 MB"}}) {
        std::string text, why;
        // Reading must succeed exactly for the cases with an empty reason. For those the search
        // below matches any text, so only the refused paths have their message checked.
        EXPECT_EQ(Content::ReadText(c.path, text, why), *c.why == '\0') << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
}

// A step outside the range hangs or stalls the game (1e-9 s asks for billions of steps a frame).
TEST_F(AssetTest, AFixedStepOutsideTheSaneRangeIsOneLineAndKeepsTheDefault) {
    // Covers both sides of the range: too small, zero and negative below 0.001, and 0.5 above 0.1.
    for (const char* step : {"1e-9", "0", "-0.02", "0.5"}) {
        log->Clear();
        // Doubled braces are fmt's escape for single ones, and the step is inserted as text, so
        // the file reads {"fixedTimeStep": 1e-9} with the number exactly as listed.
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
