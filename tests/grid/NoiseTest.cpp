/*
 * Checks the noise meter and the footstep puffs by stepping a small grid world frame by frame. The
 * meter test loads a bar image and a NoiseManager from JSON, opens and closes noise sources, and
 * compares the stored level with the bar's fill. The footstep test switches off the components
 * that write the walk speed and the joystick strength, so that the values it sets by hand reach
 * NoisePlayer unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/NoiseManager.h"
#include "grid/NoisePlayer.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "player/JoystickData.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerMove.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

class NoiseTest : public GridWorld {
protected:
    // The manager's bar is linked through the id "bar", while Bar() looks the object up by the
    // name "Bar", so the JSON has to keep both.
    NoiseManager& Meter() {
        LoadObjects(
            R"({"name": "Bar", "id": "bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Noise", "components": [{"type": "NoiseManager", "noiseBarImage": "#bar"}]})");
        return NoiseManager::Instance();
    }
    static float Bar() { return GameObject::Find("Bar")->GetComponent<Image>()->fillAmount; }
};

// The Part's rates: +10 a second for each open source, -5 a second always; frames of 1/60 s.
TEST_F(NoiseTest, TheMeterRisesWithOpenSourcesAndDrains) {
    NoiseManager& meter = Meter();
    StepSeconds(1);
    EXPECT_EQ(meter.noiseCurrent, 0) << "no open source: it stays empty";

    // Despite its name, RestrictNoises(true) adds an open source and false takes one away. One
    // source nets 10 - 5 = 5 a second, so 0.1 s gives 0.5.
    meter.RestrictNoises(true);
    StepSeconds(0.1f);
    EXPECT_NEAR(meter.noiseCurrent, 0.5f, 1e-4f);
    EXPECT_NEAR(Bar(), 0.5f, 1e-4f);
    meter.RestrictNoises(false);
    StepSeconds(0.05f);
    EXPECT_NEAR(meter.noiseCurrent, 0.25f, 1e-4f);
    StepSeconds(0.05f);
    EXPECT_NEAR(meter.noiseCurrent, 0, 1e-4f);

    // Calls add up: two sources net 20 - 5 = 15 a second, so three frames reach 0.75 and the
    // following second runs into the limit of 1.
    meter.RestrictNoises(true);
    meter.RestrictNoises(true);
    StepFrames(3);
    EXPECT_NEAR(meter.noiseCurrent, 15.0f * 3 / 60, 1e-4f) << "two sources: 15 a second";
    StepSeconds(1);
    EXPECT_EQ(meter.noiseCurrent, 1) << "full, and no further";
    EXPECT_EQ(Bar(), 1);
}

// The footstep puffs take their size and colour from the speed fraction, between the limits.
TEST_F(NoiseTest, FootstepPuffsGrowAndDarkenWithSpeed) {
    LoadObjects(Player(0, 0) + R"(, {"name": "Joystick", "components": [{"type": "JoystickData"}]})");
    StepFrames(1);
    NoisePlayer& steps = *GameObject::Find("Player")->GetComponent<NoisePlayer>();
    PlayerMove& move = *GameObject::Find("Player")->GetComponent<PlayerMove>();
    JoystickData& joystick = *GameObject::Find("Joystick")->GetComponent<JoystickData>();
    // Held at a chosen speed: the movement and the widget stop writing it.
    move.SetEnabled(false);
    joystick.SetEnabled(false);
    joystick.strength = 1;
    struct Case {
        float walkSpeed;
        float size;
        Color color;
    };
    const float low = move.heavyItemSpeed * 0.1f;
    const std::vector<Case> cases = {
        {0, steps.minSize, steps.lightColor},
        {low, steps.minSize, steps.lightColor},
        {move.normalspeed, steps.maxSize, steps.intenseColor},
        {move.normalspeed * 3, steps.maxSize, steps.intenseColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("walk speed " + std::to_string(c.walkSpeed));
        Player::Instance().data->walkSpeed = c.walkSpeed;
        StepFrames(1);
        for (ParticleSystem* foot : {steps.leftFootNoise.Get(), steps.rightFootNoise.Get()}) {
            EXPECT_FLOAT_EQ(foot->startSize, c.size);
            EXPECT_EQ(foot->startColor, c.color);
        }
    }
    // Halfway between low and normalspeed the fraction is 0.5, so the size must be the mean of its
    // limits. This pins low, not zero, as the speed where growth begins.
    Player::Instance().data->walkSpeed = (low + move.normalspeed) / 2;
    StepFrames(1);
    EXPECT_NEAR(steps.currentSize, (steps.minSize + steps.maxSize) / 2, 1e-4f);
    steps.PlayLeftFootNoise();
    StepFrames(1);
    EXPECT_GT(steps.leftFootNoise->ParticleCount(), 0) << "a footfall puffs";
    EXPECT_EQ(steps.rightFootNoise->ParticleCount(), 0);
}

}  // namespace
}  // namespace hh::test
