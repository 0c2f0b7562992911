/*
 * Raises the win event, or presses Space, and follows the main camera from the play shot through a
 * blend to the win shot and into an orbit around the house. Control changes hands two seconds
 * after the win: until then the brain moves the main camera, afterwards both shots are inactive
 * and the rotator moves it. Confetti starts with the orbit and is counted by looking for new
 * clones frame by frame. The checks rely on this timeline, so a changed step length shifts the
 * ones after it.
 */
#include <gtest/gtest.h>

#include "camera/CameraRotateAroundHome.h"
#include "camera/CameraTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "platform/app/EngineTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

// A house at (20, 0, 30) with the play camera over the player and a win camera, the main camera
// under a brain, and the round's events.
class CameraRotateAroundHomeTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterEngineTypes();
        RegisterFrameworkTypes(TypeRegistry::Global());
        RegisterCameraTypes(TypeRegistry::Global());
        // The uneven scale shows that a clone's size is doubled on each axis, to (2, 3, 2), and
        // not set to one fixed value.
        Write("prefabs/Burst.json", R"({"name": "Burst", "transform": {"scale": [1, 1.5, 1]}})");

        GameObject* flow = GameObject::Create("GameFlowService");
        events = flow->AddComponent<GameEvents>();
        flow->AddComponent<GameFlowService>()->gameEvents = events;

        GameObject* main = GameObject::Create("Main Camera");
        main->tag = "MainCamera";
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();

        play = GameObject::Create("Play")->AddComponent<VirtualCamera>();
        play->transform().SetPositionAndRotation({0, 12, -12}, math::Euler({45, 0, 0}));
        play->lens.fieldOfView = 50;
        win = GameObject::Create("Win")->AddComponent<VirtualCamera>();
        // Ranks below the play camera, so the win shot stays unused until the win raises it to
        // 100.
        win->priority = 5;
        win->followOffset = {0, 16, -18};
        win->lens.fieldOfView = 60;

        GameObject* house = GameObject::Create("House");
        house->transform().SetPosition(home);
        rotator = house->AddComponent<CameraRotateAroundHome>();
        rotator->defaultVC = play;
        rotator->winVC = win;
        rotator->rotationSpeed = 4;
        rotator->confettiTemplates = {AssetStore::Global().Load<Prefab>("prefabs/Burst.json")};
        // One frame lets the rotator find the main camera and the brain take up the play shot, the
        // state the tests start from.
        StepFrames(1);
    }

    Vector3 CameraPosition() const { return camera->transform().Position(); }

    // Counts the confetti clones that appear over `seconds`, checking where each one lands.
    int CountBursts(float seconds) {
        int appeared = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            StepFrames(1);
            for (Transform* found : FindObjectsOfType<Transform>()) {
                GameObject* object = &found->gameObject();
                if (object->name != "Burst(Clone)") continue;
                // A counted clone is renamed so that later frames, and later calls, do not count
                // it again.
                object->name = "Burst counted";
                if (!first) first = object;
                ++appeared;
                Vector3 p = object->transform().Position();
                // Bursts land within 10 units of the house on the ground plane; the extra 0.001
                // allows for rounding.
                EXPECT_LE(glm::length(Vector2(p.x - home.x, p.z - home.z)), 10.001f);
                EXPECT_FLOAT_EQ(p.y, home.y + 2);
                EXPECT_EQ(object->transform().LocalScale(), Vector3(2, 3, 2));
            }
        }
        return appeared;
    }

    const Vector3 home{20, 0, 30};
    GameEvents* events = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* play = nullptr;
    VirtualCamera* win = nullptr;
    CameraRotateAroundHome* rotator = nullptr;
    // Follows the first clone counted and turns empty once that clone is destroyed, which is how
    // its lifetime is checked.
    Ref<GameObject> first;
};

TEST_F(CameraRotateAroundHomeTest, AWinSwingsToTheHouseThenCirclesItUnderConfetti) {
    EXPECT_EQ(rotator->camera.Get(), camera);
    EXPECT_EQ(brain->ActiveVirtualCamera(), play);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(0, 12, -12)), 0, 1e-4);

    events->OnPlayerWon.Invoke();
    EXPECT_EQ(win->priority, 100);
    EXPECT_EQ(win->follow.Get(), &rotator->transform());
    EXPECT_EQ(win->lookAt.Get(), &rotator->transform());

    // The brain blends from the play shot to the house over two seconds.
    StepSeconds(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), win);
    EXPECT_TRUE(brain->IsBlending());
    // The win shot is at (20, 16, 12), so halfway through the blend the camera is near (10, 14,
    // 0).
    Vector3 shot = home + Vector3(0, 16, -18);
    EXPECT_NEAR(glm::distance(CameraPosition(), (Vector3(0, 12, -12) + shot) * 0.5f), 0, 0.5);
    EXPECT_FALSE(rotator->rotate);
    // Runs 58 whole frames, 118 since the win, which is just short of two seconds. The three
    // frames counted next cross frame 120, where the orbit and the first burst begin.
    EXPECT_EQ(CountBursts(0.98f), 0);

    // Two seconds after the win the shots go dark and the main camera orbits on its own.
    EXPECT_EQ(CountBursts(0.05f), 1);
    EXPECT_TRUE(rotator->rotate);
    EXPECT_FALSE(play->gameObject().ActiveSelf());
    EXPECT_FALSE(win->gameObject().ActiveSelf());
    // With no live shot the brain has nothing to apply, so the orbit's moves stand.
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);

    float radius = glm::length(Vector2(CameraPosition().x - home.x, CameraPosition().z - home.z));
    Vector3 before = CameraPosition();
    StepSeconds(3);
    Vector3 after = CameraPosition();
    Vector3 toHome = glm::normalize(home - after);
    EXPECT_NEAR(math::Angle(camera->transform().Forward(), toHome), 0, 0.5);
    EXPECT_NEAR(glm::length(Vector2(after.x - home.x, after.z - home.z)), radius, 0.1);
    EXPECT_NEAR(after.y, before.y, 0.2);
    // About 12 units of arc in three seconds at 4 units per second.
    EXPECT_NEAR(glm::distance(before, after), 12, 0.6);

    // Each clone lives seven seconds.
    StepSeconds(3.9f);
    // The first clone is now about 6.9 seconds old; the next 0.2 seconds take it past seven.
    EXPECT_TRUE(first);
    StepSeconds(0.2f);
    EXPECT_FALSE(first);
}

TEST_F(CameraRotateAroundHomeTest, EachStartAddsAnotherEndlessConfettiChain) {
    // A fixed seed makes the random gaps, and so the counts, repeatable.
    Random::InitState(99);
    events->OnPlayerWon.Invoke();
    StepSeconds(2.1f);
    int one = CountBursts(60);
    // A burst every 0.5 to 2 seconds.
    EXPECT_GE(one, 30);
    // 120 gaps of 0.5 seconds fit into 60 seconds, and the burst from before the count began is
    // still there to be found: 121.
    EXPECT_LE(one, 121);

    // Space starts the win sequence again while the first confetti chain is still running.
    engine->GetSystem<InputSystem>()->Script().Key(KeyCode::Space);
    StepSeconds(2.1f);
    EXPECT_FALSE(brain->IsBlending());  // no shot is live to blend to
    int two = CountBursts(60);
    // Two chains should give about twice the bursts; 1.6 leaves room for the random gaps.
    EXPECT_GT(two, one * 1.6);
}

TEST_F(CameraRotateAroundHomeTest, NoConfettiTemplateIsOneErrorAndTheOrbitGoesOn) {
    rotator->confettiTemplates.clear();
    events->OnPlayerWon.Invoke();
    // Six of the eight seconds are orbit, time for three bursts even at the longest gap, so a
    // count of 1 shows that the error is not repeated for each.
    StepSeconds(8);
    EXPECT_EQ(log->Count("has no confetti templates"), 1);
    EXPECT_TRUE(rotator->rotate);
}

}  // namespace
