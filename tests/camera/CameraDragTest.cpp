#include <gtest/gtest.h>

#include "camera/CameraDrag.h"
#include "framework/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class CameraDragTest : public test::TestWorld {
protected:
    CameraDrag* MakeDrag(float leftX, float rightX) {
        GameObject* object = GameObject::Create("Drag Camera");
        object->transform().SetPosition({0, 20, 0});
        auto* drag = object->AddComponent<CameraDrag>();
        drag->leftX = leftX;
        drag->rightX = rightX;
        return drag;
    }

    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }
};

TEST_F(CameraDragTest, PansWithTheDragOnlyWhileTheRoundRunsWithOneFinger) {
    struct Case {
        const char* name;
        bool started;
        bool over;
        bool secondFinger;
        bool pans;
    };
    const Case cases[] = {
        {"running", true, false, false, true},
        {"before the start", false, false, false, false},
        {"after the end", true, true, false, false},
        {"two fingers", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameplayManager& round = GameplayManager::Instance();
        round.gameStarted = c.started;
        round.gameIsOver = c.over;
        CameraDrag* drag = MakeDrag(50, -50);
        StepFrames(1);
        EXPECT_EQ(drag->cameraDragSpeed, 1);
        // 100 pixels right and 50 up over half a second: "Mouse X" 10 and "Mouse Y" 5 in all.
        Script().MouseMove({100, 100});
        if (c.secondFinger) Script().FingerDown(1, {400, 400}, 0.1f);
        Script().Drag({100, 100}, {200, 150}, 0.5f, 0.1f);
        StepSeconds(1.5f);
        Vector3 p = drag->transform().Position();
        if (c.pans) {
            // Each held frame aims one frame's pointer move d ahead and closes t = 1/6 of it; the
            // last aim is reached after the release: 30 d t + d (1 - t) with d = 1/3.
            EXPECT_NEAR(p.x, 10.0f / 6 + 5.0f / 18, 0.15f);
            EXPECT_NEAR(p.z / p.x, 0.5f, 0.02f);
        } else {
            EXPECT_EQ(p, Vector3(0, 20, 0));
        }
        EXPECT_FLOAT_EQ(p.y, 20);
    }
}

TEST_F(CameraDragTest, BoundsKeepXAndZJustInsideWithTheUpperBoundWinning) {
    struct Case {
        float leftX, rightX, startX, startZ;
        float x, z;
    };
    const Case cases[] = {
        {0, 0, 5, 0, -0.01f, 0},           // the defaults pin x just below 0
        {10, -10, 30, 60, 9.99f, 39.99f},  // beyond the upper bounds
        {10, -10, -30, -200, -9.99f, -99.99f},
        {-10, 10, 0, 0, -10.01f, 0},  // crossed bounds: the upper one wins
    };
    GameplayManager::Instance().gameStarted = true;
    for (const Case& c : cases) {
        CameraDrag* drag = MakeDrag(c.leftX, c.rightX);
        drag->transform().SetPosition({c.startX, 20, c.startZ});
        StepFrames(1);
        Vector3 p = drag->transform().Position();
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.leftX << " " << c.rightX << " " << c.startX;
        EXPECT_NEAR(p.z, c.z, 1e-4) << c.startZ;
        GameObject* object = &drag->gameObject();
        Destroy(object);
        StepFrames(1);
    }
}

}  // namespace
