#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "game/GameTypes.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

// Plays the first heist level of the game scene the way a player does: through the on-screen
// joystick only. It reads where things are, as a player sees them, and steers with one finger;
// lifting the finger is the release button.
class HeistLevelTest : public TestWorld {
protected:
    static constexpr float radius = 82.5f;  // the joystick ring's radius in pixels on a 540 x 960 screen

    void SetUp() override {
        Screen::width = 540;
        Screen::height = 960;
        TestWorld::SetUp();
        RegisterGameTypes();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
        engine->SetBuildList(MakeBuildList(ProjectSettings::Current()));
        StartGpu();
        LoadScene(2);
        StepFrames(2);
        player = &GameObject::Find("Player")->transform();
    }
    void TearDown() override {
        if (context) engine->GetSystem<RenderSystem>()->Attach(nullptr);
        TestWorld::TearDown();
        context.reset();
        ProjectSettings().Apply();
    }

    // Draws offscreen when a GL context can be had.
    void StartGpu() {
        GraphicsContext::Settings settings;
        settings.width = Screen::width;
        settings.height = Screen::height;
        settings.offscreen = true;
        context = GraphicsContext::Create(settings);
        if (!context) return;
        engine->GetSystem<RenderSystem>()->Attach(context.get());
        engine->GetSystem<RenderSystem>()->drawOnlyCaptures = true;
    }
    // A picture of the next frame, kept in HH_SHOTS_DIR when it is set.
    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("HH_SHOTS_DIR");
        if (!context || !dir) return;
        std::filesystem::create_directories(dir);
        engine->GetSystem<RenderSystem>()->RequestCapture(
            (std::filesystem::path(dir) / (name + ".png")).string());
        StepFrames(1);
    }

    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }
    Vector2 Flat(const Vector3& v) const { return {v.x, v.z}; }

    // Steers through the points (x, z) one frame at a time, first putting a finger on the joystick
    // when `press`; the finger stays down at the end unless `lift`.
    bool Walk(const std::vector<Vector2>& points, bool press, bool lift) {
        const Vector2 centre{420, 160};
        if (press) {
            Script().FingerDown(0, centre);
            StepFrames(2);
        }
        for (const Vector2& point : points) {
            int frames = 0;
            while (glm::distance(Flat(player->Position()), point) > 0.3f) {
                if (++frames > 60 * 8) return false;  // stuck
                Vector2 direction = glm::normalize(point - Flat(player->Position()));
                Script().FingerMove(0, centre + direction * radius);
                StepFrames(1);
            }
        }
        if (lift) {
            Script().FingerUp(0, centre);
            StepFrames(2);
        }
        return true;
    }
    void Lift() {
        Script().FingerUp(0, {420, 160});
        StepFrames(2);
    }
    Item& ItemNamed(const std::string& name) {
        return *GameObject::Find(name)->GetComponentInChildren<Item>();
    }
    ItemTarget& TargetNamed(const std::string& name) {
        return *GameObject::Find(name)->GetComponent<ItemTarget>();
    }

    std::unique_ptr<GraphicsContext> context;
    Transform* player = nullptr;
};

TEST_F(HeistLevelTest, TheFirstLevelIsWonByCarryingEveryItemToItsTarget) {
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    Screenshot("01-start");
    Script().Tap({270, 760});  // a press on the start panel starts the round and shows the joystick
    StepFrames(3);
    ASSERT_TRUE(GameplayManager::Instance().gameStarted);
    struct Trip {
        const char* item;
        const char* target;
        std::vector<Vector2> toItem;
        std::vector<Vector2> toTarget;
    };
    const Trip trips[] = {
        {"Sofa",
         "Sofa Target",
         {{-3, -1}, {-3, 0.8f}, {-3.3f, 1.3f}},
         {{-3, 0.5f}, {-3, -1}, {-3.8f, -3.4f}}},
        {"Bed",
         "Bed Target",
         {{-3, -1}, {-3, 1}, {-3, 4}, {-3, 6}, {-2.5f, 6.1f}},
         {{-3, 5.5f}, {-3, 4}, {-3, 1}, {-3, -1}, {-0.5f, -4.8f}}},
        {"Oven", "Oven Target", {{3, -1}, {3, 1}, {3.5f, 2.2f}}, {{3, 1}, {3, -1}, {3.8f, -3.4f}}},
    };
    int trip = 0;
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.item);
        ++trip;
        Item& item = ItemNamed(t.item);
        ItemTarget& target = TargetNamed(t.target);
        ASSERT_TRUE(Walk(t.toItem, true, true)) << "could not reach the " << t.item;
        StepSeconds(0.5f);
        Screenshot(fmt::format("{:02}-ring-{}", trip * 10, t.item));
        StepSeconds(0.8f);  // the ring fills in one second
        ASSERT_EQ(item.data->state, ItemStateEnum::Hold) << "the " << t.item << " was not picked up";
        // Out of the room the guide line runs from the flashing target to the item in the hands.
        std::vector<Vector2> outside(t.toTarget.begin(), t.toTarget.end() - 1);
        ASSERT_TRUE(Walk(outside, true, false)) << "could not carry the " << t.item << " out";
        Screenshot(fmt::format("{:02}-carry-{}", trip * 10 + 1, t.item));
        ASSERT_TRUE(Walk({t.toTarget.back()}, false, false)) << "could not carry the " << t.item;
        Lift();
        StepSeconds(0.3f);
        EXPECT_EQ(item.data->state, ItemStateEnum::Done);
        EXPECT_TRUE(target.done);
        EXPECT_LT(glm::distance(item.data->model->Position(), target.position), 1e-3f);
    }
    EXPECT_TRUE(GameplayManager::Instance().gameIsOver);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 1);
    EXPECT_TRUE(log->Contains("End Game [win:True]"));
    StepSeconds(4);  // the win panel grows in after three seconds
    Screenshot("90-win");
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
