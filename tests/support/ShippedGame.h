#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// The shipped content on a 540 x 960 screen, pressed through scripted touches.
class ShippedGame : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::width = 540;
        Screen::height = 960;
        RegisterGameTypes();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
        engine->SetBuildList(MakeBuildList(ProjectSettings::Current()));
    }
    void TearDown() override {
        TestWorld::TearDown();
        ProjectSettings().Apply();
    }

    // From the first scene into the game scene.
    void Boot() {
        LoadScene(0);
        StepFrames(1);
    }

    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }

    // A short touch at a screen pixel, and the frames that read it.
    void Tap(const Vector2& pixel) {
        Script().Tap(pixel, 0, 0.05f);
        StepFrames(6);
    }
    // A short touch on the centre of the active element named `name`.
    void Press(const std::string& name) {
        GameObject* element = GameObject::Find(name);
        ASSERT_NE(element, nullptr) << name << " is not shown";
        Press(*element);
    }
    void Press(GameObject& element) {
        auto corners = RectTransform::Of(element).GetWorldCorners();
        Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    static bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }

    // Steps frames until `done`, at most `seconds` of real time: house proofs run in child
    // processes beside the frames, in real time.
    bool StepUntilInRealTime(const std::function<bool()>& done, int seconds = 90) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) StepFrames(1);
        return done();
    }
    // The game scene plays a generated house: the holder beside the hand-made levels holds it.
    static bool PlayingAHouse() {
        GameObject* holder = GameObject::Find("GeneratedLevel");
        return SceneManager::GetActiveScene().buildIndex == 2 && holder &&
               holder->transform().ChildCount() > 0;
    }
};

}  // namespace hh::test
