#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "autoplay/GridBot.h"
#include "grid/ControlWallsVisibilty.h"
#include "grid/GridGoal.h"
#include "grid/ItemBase.h"
#include "grid/NoiseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerBrain.h"
#include "tests/support/DrawnShippedGame.h"

namespace hh::test {
namespace {

// The grid house as the bot plays it, through the touch screen only: it takes the door piece
// away (its opening makes noise), carries the furniture onto the marked points, puts the door
// back (the noise stops), and the house is furnished.
class GridHouseTest : public DrawnShippedGame, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        GridBot::AttachOnLoad(*engine);
        LoadScene(SceneManager::GetBuildIndexByName("GridHouse"));
        StepFrames(2);
    }
    // Pictures of the 60 frames a second run only.
    void Shot(const std::string& name) {
        if (GetParam() == 60) Screenshot(name);
    }
    static float WallAlpha() {
        return ControlWallsVisibilty::Instance().walls.front()->GetMaterial()->color.a;
    }
};

// At 60 frames a second, and at 24 as a slow phone or a software renderer draws.
TEST_P(GridHouseTest, TheBotFurnishesTheHouseThroughTheTouchScreen) {
    const float frame = 1.0f / static_cast<float>(GetParam());
    ASSERT_EQ(FindObjectsOfType<GridBot>().size(), 1u) << "no bot joined the grid house";
    GridGoal& goal = *FindObjectsOfType<GridGoal>().front();
    PlayerBrain& brain = PlayerBrain::Instance();
    NoiseManager& noise = NoiseManager::Instance();
    EXPECT_EQ(brain.currentPhase, PlayerPhase::EmptyHands);
    EXPECT_EQ(noise.currentNoisesCount, 0);
    EXPECT_FLOAT_EQ(WallAlpha(), 1) << "the walls start opaque with the character outside";
    Shot("01-start");

    int mostNoise = 0, mostFilled = 0;
    float loudest = 0;
    bool fadedInside = false, heldOutside = false;
    std::string seen;
    for (float played = 0; played < 90 && !goal.finished; played += frame) {
        engine->Tick(frame);
        mostNoise = std::max(mostNoise, noise.currentNoisesCount);
        mostFilled = std::max(mostFilled, goal.FilledMarks());
        loudest = std::max(loudest, noise.noiseCurrent);
        bool inside = std::abs(brain.transform().Position().x) < 3.5f &&
                      std::abs(brain.transform().Position().z) < 3.5f;
        fadedInside = fadedInside || (inside && WallAlpha() == 0);
        heldOutside = heldOutside || (!inside && brain.currentPhase == PlayerPhase::Holding);
        // One picture of each moment the issue asks to see, the first time it happens.
        auto once = [&](bool when, const std::string& name) {
            if (!when || seen.find(name) != std::string::npos) return;
            seen += name + " ";
            Shot(name);
        };
        once(brain.currentPhase == PlayerPhase::Holding && noise.currentNoisesCount > 0,
             "02-door-held-grid-noise");
        once(noise.noiseCurrent > 0.3f, "03-noise-rising");
        once(inside && brain.currentPhase == PlayerPhase::Holding && WallAlpha() == 0,
             "04-inside-walls-faded");
        once(goal.FilledMarks() == 1, "05-first-piece-placed");
        auto* held = dynamic_cast<ItemBase*>(brain.currentPickedUpItem.Get());
        bool carried = held && held->onHold();
        once(carried && held->HasRedPlacement(), "07-red-tint");
        GameObject* preview = GameObject::Find("Preview");
        bool previewAhead =
            preview && glm::distance(preview->transform().Position(), brain.transform().Position()) > 0.7f;
        once(carried && held->category == ItemCategory::Common && previewAhead, "08-green-tint-hologram");
    }
    Shot("06-furnished");
    engine->Tick(frame);

    EXPECT_TRUE(goal.finished) << "filled " << goal.FilledMarks() << " of " << goal.marks.size();
    EXPECT_EQ(mostNoise, 1) << "taking the door away opens one noisy opening";
    EXPECT_EQ(noise.currentNoisesCount, 0) << "the door is back";
    EXPECT_GT(loudest, 0.3f) << "the meter rose while the door was open";
    EXPECT_EQ(mostFilled, static_cast<int>(goal.marks.size()));
    EXPECT_TRUE(fadedInside) << "the walls fade while the character is inside";
    EXPECT_TRUE(heldOutside);
    EXPECT_TRUE(log->Contains("Grid house furnished"));
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GridHouseTest, ::testing::Values(60, 24),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::to_string(rate.param) + "fps";
                         });

// The home screen and the level selector each have a way into the grid house; the back key leads
// out of it to the first scene.
using GridHouseReachTest = ShippedGame;

TEST_F(GridHouseReachTest, TheHomeScreenAndTheLevelSelectorLeadToTheGridHouse) {
    Boot();
    Tap({270, 480});
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    ASSERT_EQ(engine->ActiveScene().buildIndex, 0);
    Press("GridHouseButton");
    EXPECT_EQ(engine->ActiveScene().name, "GridHouse");
    EXPECT_EQ(PlayerBrain::Instance().currentPhase, PlayerPhase::EmptyHands);

    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    ASSERT_EQ(engine->ActiveScene().buildIndex, 0);
    Press("LevelsButton");
    ASSERT_EQ(engine->ActiveScene().buildIndex, 1);
    Press("GridHouseButton");
    EXPECT_EQ(engine->ActiveScene().name, "GridHouse");
}

}  // namespace
}  // namespace hh::test
