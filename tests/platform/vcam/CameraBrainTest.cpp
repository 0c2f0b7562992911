/*
 * Checks how a camera brain picks one of several virtual cameras and drives the real camera from
 * it. The fixture puts the camera and the brain on one object and records the activation events.
 * The tests then add shots, change a priority or an enabled state, step frames, and read back the
 * pose, field of view and blend state. A change shows only once a frame has been stepped, so the
 * steps between a change and its checks matter.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

class CameraBrainTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject* main = GameObject::Create("Main Camera");
        main->tag = "MainCamera";
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // The incoming shot is the first argument and the outgoing one the second, so a pair in
        // `switches` reads (new, old).
        brain->cameraActivatedEvent +=
            [this](VirtualCamera* in, VirtualCamera* out) { switches.emplace_back(in, out); };
    }

    VirtualCamera* MakeShot(const char* name, int priority, Vector3 position, float fieldOfView) {
        auto* shot = GameObject::Create(name)->AddComponent<VirtualCamera>();
        shot->priority = priority;
        shot->transform().SetPosition(position);
        shot->lens.fieldOfView = fieldOfView;
        return shot;
    }

    Vector3 CameraPosition() const { return camera->transform().Position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> switches;
};

TEST_F(CameraBrainTest, FollowsTheHighestPriorityAndBlendsEaseInOutOnASwitch) {
    Transform& player = GameObject::Create("Player")->transform();
    VirtualCamera* play = MakeShot("Play", 10, {}, 50);
    play->follow = &player;
    // The followed target decides the position, not the origin passed to MakeShot: player (0, 0,
    // 0) plus the offset gives (0, 12, -12), and looking back at the player gives the direction
    // (0, -1, 1).
    play->followOffset = {0, 12, -12};
    play->lookAt = &player;
    VirtualCamera* win = MakeShot("Win", 5, {30, 10, 0}, 70);

    StepFrames(1);  // the first shot is cut to
    EXPECT_EQ(brain->ActiveVirtualCamera(), play);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(0, 12, -12)), 0, 1e-4);
    EXPECT_NEAR(math::Angle(camera->transform().Forward(), Vector3(0, -1, 1)), 0, 0.01);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50);

    // A single frame is enough to catch up, so following adds no lag: x moves by the same 2 units.
    player.SetPosition({2, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(2, 12, -12)), 0, 1e-4);

    win->priority = 100;
    StepSeconds(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), win);
    EXPECT_TRUE(brain->IsBlending());
    // Half way through a 2-second ease in-out is half way along.
    EXPECT_NEAR(glm::distance(CameraPosition(), (Vector3(2, 12, -12) + Vector3(30, 10, 0)) * 0.5f), 0, 0.3);
    EXPECT_NEAR(camera->fieldOfView, 60, 0.5);
    // Now 1.25 s into the blend, with 0.75 s to go. After the next 0.7 s only 0.05 s is left, and
    // a linear blend would still have 0.05 / 0.75 of this distance to cover, about 0.07.
    StepSeconds(0.25f);
    float quarterAfter = glm::distance(CameraPosition(), Vector3(30, 10, 0));
    StepSeconds(0.7f);
    EXPECT_LT(glm::distance(CameraPosition(), Vector3(30, 10, 0)),
              quarterAfter * 0.03f);  // easing in: linear would leave 0.07
    // 2.05 s in total, just past the end, so the pose must now be exactly the new shot's.
    StepSeconds(0.1f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), Vector3(30, 10, 0)), 0, 1e-4);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70);

    // One event per switch, not one per blended frame; the first has no outgoing shot.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0], std::make_pair(play, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(switches[1], std::make_pair(win, play));
}

TEST_F(CameraBrainTest, WithNoLiveShotTheCameraKeepsItsPose) {
    VirtualCamera* play = MakeShot("Play", 10, {0, 5, -5}, 60);
    VirtualCamera* win = MakeShot("Win", 100, {10, 5, 0}, 60);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), win);

    play->gameObject().SetActive(false);
    win->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    camera->transform().SetPosition({1, 2, 3});  // an orbit script moving the camera itself
    // Several frames, compared exactly: a brain still writing its last pose would overwrite the
    // position set by hand.
    StepFrames(5);
    EXPECT_EQ(CameraPosition(), Vector3(1, 2, 3));

    // A shot coming back after a gap is cut to, not blended from a shot that is gone.
    play->gameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), play);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(0, 5, -5));
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheLastLiveAndDisabledShotsDoNotCount) {
    VirtualCamera* first = MakeShot("First", 10, {1, 0, 0}, 60);
    VirtualCamera* second = MakeShot("Second", 10, {2, 0, 0}, 60);
    // Its priority of 50 would beat both others if a disabled shot counted.
    VirtualCamera* disabled = MakeShot("Disabled", 50, {3, 0, 0}, 60);
    disabled->SetEnabled(false);
    // Without a cut, the position one frame after the switch would still lie between the two
    // shots.
    brain->defaultBlend.style = CameraBlend::Style::Cut;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), second);
    second->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), first);
    EXPECT_FALSE(brain->IsBlending());  // a cut
    EXPECT_EQ(CameraPosition(), Vector3(1, 0, 0));
}

}  // namespace
}  // namespace hh
