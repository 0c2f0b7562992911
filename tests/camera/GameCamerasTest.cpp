#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "camera/CameraRotateAroundHome.h"
#include "camera/FollowCamera.h"
#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "tests/support/RenderTestSupport.h"

namespace {

using namespace hh;

std::string ShippedFile(const std::string& contentPath) {
    std::ifstream in(std::filesystem::path(HH_SOURCE_DIR) / "content" / contentPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A small house with a box character in it, framed by the shipped camera rig placed at the
// house's centre, in a content folder of its own that holds the shipped rig and confetti.
class GameCamerasTest : public test::RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        RegisterGameTypes();
        previousRoot = Content::Root();
        std::filesystem::path root = dataDir / "content";
        Content::SetRoot(root);
        ProjectSettings settings;
        settings.tags = {"Untagged", "MainCamera", "Player"};
        settings.Apply();
        for (const char* path : {"prefabs/GameCameras.json", "prefabs/Confetti.json"})
            Write(root, path, ShippedFile(path));
        Write(root, "models/House.json", R"({"name": "House", "parts": [
            {"shape": "Cube", "size": [10, 0.2, 10], "offset": [0, -0.1, 0], "color": [0.85, 0.78, 0.65]},
            {"shape": "Cube", "size": [10, 1.5, 0.2], "offset": [0, 0.75, 5], "color": [0.95, 0.95, 0.92]},
            {"shape": "Cube", "size": [0.2, 1.5, 10], "offset": [-5, 0.75, 0], "color": [0.95, 0.95, 0.92]},
            {"shape": "Cube", "size": [0.2, 1.5, 10], "offset": [5, 0.75, 0], "color": [0.95, 0.95, 0.92]},
            {"shape": "Cube", "size": [4, 1.5, 0.2], "offset": [-1, 0.75, 1], "color": [0.95, 0.95, 0.92]}]})");
        Write(root, "models/Hero.json", R"({"name": "Hero", "parts": [
            {"shape": "Cube", "size": [0.7, 1.2, 0.5], "offset": [0, 0.6, 0], "color": [0.9, 0.15, 0.15]},
            {"shape": "Cube", "size": [0.45, 0.45, 0.45], "offset": [0, 1.45, 0], "color": [1, 0.8, 0.65]}]})");
        JsonScene::Build("scenes/CameraTest.json", nlohmann::json::parse(R"({"objects": [
            {"name": "Sun", "transform": {"euler": [50, -30, 0]}, "components": [{"type": "Light"}]},
            {"name": "House", "components": [{"type": "MeshRenderer", "model": "models/House.json"}]},
            {"name": "Hero", "id": "hero", "transform": {"position": [1.5, 0, -2]},
             "components": [{"type": "MeshRenderer", "model": "models/Hero.json"},
                            {"type": "Rigidbody", "useGravity": false}, {"type": "PlayerData"},
                            {"type": "Player"}]},
            {"prefab": "prefabs/GameCameras.json", "overrides": {"#play/FollowCamera": {"target": "#hero"}}}]})"));
        hero = &GameObject::Find("Hero")->transform();
    }

    void TearDown() override {
        RenderWorld::TearDown();
        Content::SetRoot(previousRoot);
        ProjectSettings().Apply();
    }

    static void Write(const std::filesystem::path& root, const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }

    // Renders a frame and writes it into the data folder, and into HH_CAMERA_SHOTS when set.
    PixelImage Capture(const std::string& name) {
        PixelImage frame = Frame();
        EXPECT_FALSE(frame.Empty());
        EXPECT_TRUE(frame.WritePng((dataDir / name).string()));
        if (const char* keep = std::getenv("HH_CAMERA_SHOTS")) {
            std::filesystem::create_directories(keep);
            frame.WritePng((std::filesystem::path(keep) / name).string());
        }
        return frame;
    }

    Transform* hero = nullptr;
    std::filesystem::path previousRoot;
};

TEST_F(GameCamerasTest, TheShippedRigLoadsCleanlyAndFramesTheCharacter) {
    StepSeconds(3);
    EXPECT_EQ(log->Errors(), std::vector<std::string>{});
    Camera* main = Camera::Main();
    ASSERT_TRUE(main);
    auto* brain = main->GetComponent<CameraBrain>();
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject().name, "Play Camera");
    EXPECT_EQ(&FollowCamera::Instance(), brain->ActiveVirtualCamera()->GetComponent<FollowCamera>());
    EXPECT_NEAR(glm::distance(main->transform().Position(), hero->Position() + Vector3(0, 20, -7)), 0, 1e-3);
    EXPECT_FLOAT_EQ(main->fieldOfView, 50);
    auto* rotator = FindObjectsOfType<CameraRotateAroundHome>().front();
    EXPECT_EQ(rotator->confettiTemplates.size(), 1u);
    EXPECT_LT(rotator->winVC->priority, 100);
    EXPECT_LT(rotator->winVC->priority, rotator->defaultVC->priority);

    // The running character widens the play view, and the main camera takes it.
    auto* body = hero->GetComponent<Rigidbody>();
    for (int frame = 0; frame < 60; ++frame) {
        body->SetVelocity({2, 0, 0});
        StepFrames(1);
    }
    EXPECT_NEAR(main->fieldOfView, 60 - 10 * std::pow(1 - frameTime, 60.0f), 0.05);
    EXPECT_NEAR(main->transform().Position().x, hero->Position().x, 1);
}

// The target arrow stands 10 above its target: over a target near the standing character, from
// the yard in front of him to a little behind, it is in the portrait view under the heads-up
// display's top row (the top 7 %).
TEST_F(GameCamerasTest, TheArrowOverATargetNearTheCharacterIsInView) {
    StepSeconds(3);
    const Camera& main = *Camera::Main();
    ASSERT_FLOAT_EQ(main.fieldOfView, 50);
    for (float dz : {-7.0f, -4.0f, 0.0f, 2.0f}) {
        for (float dx : {-2.0f, 0.0f, 2.0f}) {
            for (float height : {9.5f, 10.5f}) {  // the bob, and the arrow's length above it
                SCOPED_TRACE(fmt::format("target at ({}, {}) from the character, height {}", dx, dz, height));
                Vector3 s = main.WorldToScreenPoint(hero->Position() + Vector3(dx, height, dz));
                EXPECT_GT(s.z, 0);
                EXPECT_GT(s.x, 0);
                EXPECT_LT(s.x, 540);
                EXPECT_GT(s.y, 0);
                EXPECT_LT(s.y, 960 * 0.93f);
            }
        }
    }
}

TEST_F(GameCamerasTest, TheCharacterStandsMidFrameInAPortraitCapture) {
    StartGpu(GraphicsContext::Api::OpenGL33, 270, 480);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine";
    StepSeconds(3);
    PixelImage frame = Capture("follow.png");

    Vector3 body = Camera::Main()->WorldToScreenPoint(hero->Position() + Vector3(0, 0.6f, 0));
    EXPECT_NEAR(body.x, 135, 10);
    EXPECT_NEAR(body.y, 240, 40);
    Color seen = frame.At(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(seen.r, 0.4f);
    EXPECT_LT(seen.g, seen.r * 0.5f);
    // A wall of the house shows too.
    Vector3 wall = Camera::Main()->WorldToScreenPoint({-1, 1.5f, 1});
    EXPECT_GT(test::Luminance(frame.At(static_cast<int>(wall.x), static_cast<int>(wall.y))), 0.5f);
}

TEST_F(GameCamerasTest, TheWinOrbitKeepsTheHouseMidFrameUnderConfetti) {
    StartGpu(GraphicsContext::Api::OpenGL33, 270, 480);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine";
    StepSeconds(1);
    engine->GetSystem<InputSystem>()->Script().Key(KeyCode::Space);
    StepSeconds(6);
    PixelImage frame = Capture("win.png");
    Vector3 house = Camera::Main()->WorldToScreenPoint({0, 0, 0});
    // The camera turns to the house before its sideways step, so it sees it a step's angle aside.
    EXPECT_NEAR(house.x, 135, 3);
    EXPECT_NEAR(house.y, 240, 1);
    // The floor of the house fills the middle of the frame.
    Color middle = frame.At(135, 240);
    EXPECT_GT(middle.r, middle.b);
}

}  // namespace
