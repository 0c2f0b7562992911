#include <gtest/gtest.h>

#include <cmath>

#include "camera/PlayerMoveCameraZoom.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/VirtualCamera.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class PlayerMoveCameraZoomTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject* hero = GameObject::Create("Player");
        body = hero->AddComponent<Rigidbody>();
        body->useGravity = false;
        hero->AddComponent<PlayerData>();
        hero->AddComponent<Player>();
        GameObject* shot = GameObject::Create("Play Camera");
        lens = &shot->AddComponent<VirtualCamera>()->lens;
        lens->fieldOfView = 35;
        shot->AddComponent<PlayerMoveCameraZoom>();
    }

    // Runs `frames` frames with the body moving at `speed` along x.
    void Run(float speed, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            body->SetVelocity({speed, 0, 0});
            StepFrames(1);
        }
    }

    Rigidbody* body = nullptr;
    LensSettings* lens = nullptr;
};

TEST_F(PlayerMoveCameraZoomTest, EasesTowardTheRunningViewAboveATenthAndBackWhenStanding) {
    struct Case {
        float speed;
        float goal;
    };
    // Exactly 0.1 still counts as standing.
    const Case cases[] = {{0, 50}, {0.1f, 50}, {0.11f, 60}, {5, 60}, {0, 50}};
    Run(0, 1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50);  // the standing view from the first frame
    for (const Case& c : cases) {
        float from = lens->fieldOfView;
        Run(c.speed, 60);
        // Each frame closes 1/60 of the gap: after a second (1 - 1/60)^60 of it is left.
        float left = std::pow(1 - frameTime, 60.0f);
        EXPECT_NEAR(lens->fieldOfView, c.goal + (from - c.goal) * left, 1e-3) << c.speed;
    }
}

}  // namespace
