/*
 * Edits scene files on disk, sends F5 to the inspector and checks what happens to the running
 * game. The first fixture uses a one-wall room and measures the wall with a physics ray, so a
 * reload has to reach the colliders and not just the transforms. The second works on a copy of the
 * real content folder and edits a level file there. In both, a file that does not parse must leave
 * the running objects alone, while a file that parses replaces them, so pointers taken before a
 * successful reload must be looked up again.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/EngineTypes.h"
#include "platform/core/Transform.h"
#include "platform/inspector/Inspector.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/Probe.h"
#include "tests/support/ShippedGame.h"

namespace {

using namespace hh;

// Built by hand and given straight to TakeEvent, so the tests do not go through SDL's event queue.
SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

// A room with one wall, and the inspector; F5 goes in as the host hands it over, between frames.
class SceneReloadTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        // Types are registered before the scene is loaded, because the scene names BoxCollider as
        // a string.
        RegisterEngineTypes();
        test::RegisterProbeTypes();
        inspector = &engine->AddSystem<Inspector>();
        LoadSceneText(Room("[0, 0.5, 5]"));
        ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    }

    // The position is pasted in as raw JSON, so a caller can pass a list or, to provoke an error,
    // a string that brings its own quotes.
    static std::string Room(const std::string& wallPosition) {
        return R"({"objects": [
          {"name": "Room", "children": [
            {"name": "Wall", "tag": "Wall", "transform": {"position": )" +
               wallPosition + R"(, "scale": [4, 1, 0.5]}, "components": [{"type": "BoxCollider"}]}]}]})";
    }
    // How far ahead a ray from `origin` along +Z meets a collider, or -1.
    static float WallDistance(const Vector3& origin) {
        // The ray reaches 20 units. The wall is 0.5 deep, so the distance is its z minus 0.25: at
        // z = 5 the result is 4.75.
        RaycastHit hit;
        return Physics::Raycast(origin, math::Forward, hit, 20) ? hit.distance : -1;
    }

    Inspector* inspector = nullptr;
};

TEST_F(SceneReloadTest, F5AfterMovingTheWallInTheFileMovesItInTheRunningGame) {
    // Marked to survive loads, so the reload must leave it alive. It must not count among the
    // scene's roots either, which is why the count at the end is 1.
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    inspector->Select(GameObject::Find("Wall"));
    StepFrames(1);
    EXPECT_NEAR(WallDistance({0, 0.5f, 0}), 4.75f, 1e-3);

    Write("scenes/Test.json", Room("[6, 0.5, 3]"));
    EXPECT_TRUE(inspector->TakeEvent(KeyDown(SDLK_F5)));
    StepFrames(1);

    const SceneReload::Report& report = inspector->LastReload();
    EXPECT_TRUE(report.reloaded);
    EXPECT_EQ(report.line, "Reloaded scenes/Test.json (0 error lines)");
    EXPECT_TRUE(log->Contains("Reloaded scenes/Test.json"));
    // Looked up after the reload, which builds new objects; the selection must point at this new
    // wall.
    GameObject* wall = GameObject::Find("Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->transform().Position(), Vector3(6, 0.5f, 3));
    // At x = 6 the 4-unit-wide wall spans x from 4 to 8, so the ray at x = 0 passes it.
    EXPECT_EQ(WallDistance({0, 0.5f, 0}), -1) << "the wall left its old place";
    EXPECT_NEAR(WallDistance({6, 0.5f, 0}), 2.75f, 1e-3);
    EXPECT_EQ(inspector->Selection(), wall) << "the selection follows the reloaded object";
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1u);
}

TEST_F(SceneReloadTest, F5OnABrokenFileLeavesTheSceneRunningAndShowsTheLoadersErrorLine) {
    GameObject* wall = GameObject::Find("Wall");
    // Cut off in the middle of a list, so parsing itself fails and nothing can be built from it.
    Write("scenes/Test.json", R"({"objects": [{"name": "Room", "children": [)");
    EXPECT_TRUE(inspector->TakeEvent(KeyDown(SDLK_F5)));
    StepFrames(2);

    const SceneReload::Report& report = inspector->LastReload();
    EXPECT_FALSE(report.reloaded);
    EXPECT_EQ(report.line, "Reload of scenes/Test.json failed: the running scene stays");
    ASSERT_FALSE(report.errors.empty());
    const std::string& line = report.errors.front();
    // rfind with position 0 tests for a prefix. The line and column numbers themselves are left
    // open.
    EXPECT_EQ(line.rfind("scenes/Test.json: line ", 0), 0u) << line;
    EXPECT_NE(line.find(", column "), std::string::npos) << line;
    EXPECT_TRUE(inspector->IsOpen()) << "the overlay opens to show the error";
    // The same address as before the reload shows that the scene was kept, not rebuilt with equal
    // values.
    EXPECT_EQ(GameObject::Find("Wall"), wall);
    EXPECT_NEAR(WallDistance({0, 0.5f, 0}), 4.75f, 1e-3);
}

TEST_F(SceneReloadTest, AWrongValueLoadsLikeAnyLoadAndItsErrorLineIsShown) {
    // The text parses but the position has the wrong type. Such an error is reported while the
    // reload still counts as done, unlike a file that does not parse.
    Write("scenes/Test.json", Room(R"("left")"));
    inspector->TakeEvent(KeyDown(SDLK_F5));

    // Read without stepping a frame: the reload has finished by the time TakeEvent returns.
    const SceneReload::Report& report = inspector->LastReload();
    EXPECT_TRUE(report.reloaded);
    EXPECT_EQ(report.line, "Reloaded scenes/Test.json (1 error lines)");
    EXPECT_EQ(report.errors,
              std::vector<std::string>{"scenes/Test.json: objects[0].children[0].transform.position: "
                                       "expected [x, y, z], got the string \"left\""});
}

TEST_F(SceneReloadTest, F1TogglesAndAClosedInspectorLeavesEveryOtherEventToTheGame) {
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // The return value says whether the inspector used the event; false leaves it to the game.
    EXPECT_FALSE(inspector->TakeEvent(click));
    EXPECT_FALSE(inspector->TakeEvent(KeyDown(SDLK_F2)));
    EXPECT_TRUE(inspector->TakeEvent(KeyDown(SDLK_F1)));
    EXPECT_TRUE(inspector->IsOpen());
    EXPECT_TRUE(inspector->TakeEvent(KeyDown(SDLK_F1)));
    EXPECT_FALSE(inspector->IsOpen());
}

// The shipped game scene, from a copy of the content folder that the test edits.
class ShippedSceneReloadTest : public test::ShippedGame {
protected:
    // The order matters: the base SetUp comes before dataDir is used, and the content root is
    // switched before the scene loads, so the game reads the copy that the tests edit.
    void SetUp() override {
        ShippedGame::SetUp();
        copy = dataDir / "content";
        std::filesystem::copy(HH_SOURCE_DIR "/content", copy, std::filesystem::copy_options::recursive);
        Content::SetRoot(copy);
        inspector = &engine->AddSystem<Inspector>();
        PlayerPrefs::SetInt("Level", 0);  // level 1 is next
        LoadScene(2);
        StepFrames(2);
    }
    void TearDown() override {
        ShippedGame::TearDown();
        // The content root is global and outlives the test, so it is pointed back at the source
        // folder; otherwise later tests would look in this test's copy.
        Content::SetRoot(HH_SOURCE_DIR "/content");
    }

    // Returns the first child of "Levels" whose own active flag is set, or an empty string when
    // there is no such object or no active child.
    static std::string ActiveLevel() {
        GameObject* levels = GameObject::Find("Levels");
        if (!levels) return "";
        for (Transform* level : levels->transform().Children()) {
            if (level->gameObject().ActiveSelf()) return level->gameObject().name;
        }
        return "";
    }
    // Replaces the first `from` in a content file of the copy.
    void Edit(const std::string& contentPath, const std::string& from, const std::string& to) {
        std::filesystem::path file = copy / contentPath;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string scene = text.str();
        size_t at = scene.find(from);
        // A fatal assertion in a helper leaves just the helper: the failure is recorded and the
        // file stays untouched, but the calling test goes on.
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, from.size(), to);
        // Binary mode writes the line breaks exactly as they are in the string.
        std::ofstream(file, std::ios::binary) << scene;
    }

    std::filesystem::path copy;
    Inspector* inspector = nullptr;
};

TEST_F(ShippedSceneReloadTest, F5MovesAWallEditedInTheLevelFileAndKeepsTheLevel) {
    ASSERT_EQ(ActiveLevel(), "Level_1");
    GameObject* wall = GameObject::Find("Wall South Middle");
    ASSERT_NE(wall, nullptr);
    // Copied by value, because the wall it came from is replaced by the reload.
    Vector3 before = wall->transform().Position();
    inspector->Select(GameObject::Find("Sofa"));

    // The search text includes the wall's name so that another object's position cannot match
    // first. Its line break and indentation must equal those in the level file.
    Edit("levels/Level_1.json", R"("name": "Wall South Middle",
          "transform": {"position": [0.0, 0.5, 0.0])",
         R"("name": "Wall South Middle",
          "transform": {"position": [1.5, 0.5, -2.0])");
    // Drops what the first load logged, so the error check below covers the reload alone.
    log->Clear();
    inspector->TakeEvent(KeyDown(SDLK_F5));
    StepFrames(2);

    EXPECT_TRUE(inspector->LastReload().reloaded);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    wall = GameObject::Find("Wall South Middle");
    ASSERT_NE(wall, nullptr);
    // The file moves the wall from (0, 0.5, 0) to (1.5, 0.5, -2), a change of (1.5, 0, -2). Taking
    // the difference cancels any offset from its parents.
    EXPECT_EQ(wall->transform().Position() - before, Vector3(1.5f, 0, -2));
    EXPECT_EQ(ActiveLevel(), "Level_1");
    // Without this check, a lost selection and a missing Sofa would both be null and compare
    // equal.
    ASSERT_NE(inspector->Selection(), nullptr);
    EXPECT_EQ(inspector->Selection(), GameObject::Find("Sofa"));
    // The saved level is still 0, so the reload did not count as progress.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), 0);
}

TEST_F(ShippedSceneReloadTest, ABrokenLevelFileLeavesTheRunningLevelInPlace) {
    GameObject* wall = GameObject::Find("Wall South Middle");
    // The doubled comma makes the level file invalid JSON.
    Edit("levels/Level_1.json", R"("name": "Wall South Middle",)", R"("name": "Wall South Middle",,)");
    inspector->TakeEvent(KeyDown(SDLK_F5));
    StepFrames(1);

    EXPECT_FALSE(inspector->LastReload().reloaded);
    ASSERT_FALSE(inspector->LastReload().errors.empty());
    // The error must name the level file, which is where the mistake is.
    EXPECT_EQ(inspector->LastReload().errors.front().rfind("levels/Level_1.json: ", 0), 0u)
        << inspector->LastReload().errors.front();
    EXPECT_EQ(GameObject::Find("Wall South Middle"), wall);
    EXPECT_EQ(ActiveLevel(), "Level_1");
}

}  // namespace
