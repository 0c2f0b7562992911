/*
 * Drives an Animator on a humanoid rig through a small inline controller and reads back
 * parameters, state info and bone rotations. The fixture builds the character before each test;
 * the tests then change the state, the speed or a layer weight and step frames so that the pose
 * follows. The controller tests at the end need no character: they feed JSON to the parser and the
 * loader and check the errors, the log lines and the names in the shipped controllers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/AssetStore.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/rig/HumanoidRig.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

// The tests count frames from these lengths at 60 frames a second: Idle lasts 120 frames and Carry
// 60. Changing a length here changes the expected progress and normalised times below.
const char* TestController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "Move", "type": "int"},
    {"name": "Grounded", "type": "bool", "default": 1},
    {"name": "Wave", "type": "trigger"}
  ],
  "layers": [
    {
      "name": "Base",
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": "idle", "length": 2,
         "transitions": [{"to": "Carry", "duration": 0, "conditions": [{"parameter": "Wave", "mode": "if"}]}]},
        {"name": "Move", "clip": "move", "blendParameter": "Speed"},
        {"name": "Carry", "clip": "carry", "length": 1},
        {"name": "Deform", "clip": "joystickDeform"},
        {"name": "Steps", "clip": "move", "length": 1, "blendParameter": "Speed",
         "events": [{"time": 0.25, "method": "LeftStep"}, {"time": 0.75, "method": "RightStep"},
                    {"time": 0.5, "method": "Nobody"}]}
      ]
    },
    {
      "name": "Arms",
      "mask": ["LeftUpperArm", "LeftLowerArm", "LeftHand"],
      "states": [{"name": "Hold", "clip": "carry"}]
    }
  ]
})";

// Counts the animation events it receives.
class Footsteps : public Behaviour {
public:
    int left = 0, right = 0;
    void LeftStep() { ++left; }
    void RightStep() { ++right; }
    // Animation events name their method as a string, so each handler is bound to its name here.
    // "Nobody" in the controller is deliberately bound to nothing.
    static void Describe(TypeBuilder<Footsteps>& type) {
        type.Method("LeftStep", &Footsteps::LeftStep).Method("RightStep", &Footsteps::RightStep);
    }
};

class AnimatorTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        character = GameObject::Create("Character");
        rig = character->AddComponent<HumanoidRig>();
        animator = character->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(TestController)));
    }

    // Rotation relative to the parent bone, so a turn further up the body does not show in it.
    Quaternion Local(HumanBone bone) const { return rig->Bone(bone)->LocalRotation(); }

    GameObject* character = nullptr;
    HumanoidRig* rig = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StringToHashIsCrc32AndNamesAndIdsReachTheSameParameter) {
    // This is the standard CRC-32 check value for these nine digits. Its top bit is set, so the
    // signed id is cast to unsigned before the comparison.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

    int speed = Animator::StringToHash("Speed");
    animator->SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), 2.5f);
    animator->SetFloat(speed, 0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.75f);

    animator->SetInteger(Animator::StringToHash("Move"), 3);
    EXPECT_EQ(animator->GetInteger("Move"), 3);
    animator->SetFloat("Move", 1.6f);  // an int parameter keeps whole numbers
    // 1.6 is rounded to the nearest whole number; cutting it off would give 1.
    EXPECT_EQ(animator->GetInteger("Move"), 2);

    EXPECT_TRUE(animator->GetBool("Grounded"));  // declared default
    animator->SetBool("Grounded", false);
    EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Grounded")));
}

TEST_F(AnimatorTest, UnknownParameterWarnsOnceAndChangesNothing) {
    for (int i = 0; i < 3; ++i) animator->SetFloat("Missing", 1);
    // Counted before the reads below, so the single line covers the three SetFloat calls alone.
    EXPECT_EQ(log->Count("no parameter with id"), 1u);
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Missing")));
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0);
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsUsedUp) {
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetTrigger("Wave");
    // The transition has a duration of 0, so Carry is already the current state after one frame,
    // with no fade to wait for.
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Carry"));
    // GetBool also reads a trigger: it is false again because the transition consumed it.
    EXPECT_FALSE(animator->GetBool("Wave"));
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoseOverTheNormalisedDuration) {
    animator->Play("Carry", 0, 0);
    StepFrames(1);
    // The reference pose for the Carry end of both fades; the frame before it is needed for the
    // bones to take the pose.
    Quaternion carry = Local(HumanBone::RightUpperArm);
    // 0.5 of the one-second carry clip: the fade takes 30 frames.
    animator->CrossFade("Idle", 0.5f);
    // Progress is the share of the 30 frames gone by: 6 / 30 = 0.2, 15 / 30 = 0.5 and 27 / 30 =
    // 0.9.
    struct Case {
        int frames;
        float progress;
    };
    int stepped = 0;
    for (Case c : {Case{6, 0.2f}, Case{15, 0.5f}, Case{27, 0.9f}}) {
        // The cases hold totals since the fade began, so only the difference is stepped: 6 frames,
        // then 9, then 12.
        StepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_TRUE(animator->IsInTransition(0));
        EXPECT_NEAR(animator->GetTransitionProgress(0), c.progress, 1e-3f);
        EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    }
    // The last 3 frames complete the fade, and only then does Idle become the current state
    // instead of the next one.
    StepFrames(30 - stepped);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Quaternion idle = Local(HumanBone::RightUpperArm);
    // The two poses must lie far apart, or the half-way check below would hold for nearly any arm
    // rotation.
    EXPECT_GT(math::Angle(carry, idle), 50.0f);

    // Half way through a second fade the arm is half way between the two poses.
    animator->CrossFade("Carry", 0.5f);  // half of the 2-second idle: 60 frames
    StepFrames(30);
    Quaternion middle = Local(HumanBone::RightUpperArm);
    // Equal angles to both ends put the arm midway between them.
    EXPECT_NEAR(math::Angle(middle, carry), math::Angle(middle, idle), 3.0f);
}

TEST_F(AnimatorTest, CrossFadeToThePlayingStateDoesNotRestartIt) {
    StepFrames(10);
    float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    animator->CrossFade("Idle", 0.1f);
    // Idle is the default state and already playing, so the fade is dropped instead of blending
    // the state with itself.
    EXPECT_FALSE(animator->IsInTransition(0));
    StepFrames(1);
    // Ten frames of the 2-second idle bring the time to about 0.083. A restart would leave about
    // 0.008 after this one frame, so a larger value proves that playback went on.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, LayerWeightBlendsOnlyTheMaskedBones) {
    animator->Play("Idle", 0, 0);
    // With time stopped the clips do not move, so any change in the arm comes from the layer
    // weight alone.
    animator->speed = 0;
    StepFrames(1);
    Quaternion baseArm = Local(HumanBone::LeftUpperArm);
    Quaternion baseRightArm = Local(HumanBone::RightUpperArm);

    int arms = animator->GetLayerIndex("Arms");
    ASSERT_EQ(arms, 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(arms), 0);  // later layers start at 0
    animator->SetLayerWeight(arms, 1);
    StepFrames(1);
    Quaternion held = Local(HumanBone::LeftUpperArm);
    EXPECT_GT(math::Angle(baseArm, held), 50.0f);
    EXPECT_LT(math::Angle(baseRightArm, Local(HumanBone::RightUpperArm)), 1e-3f);  // outside the mask

    animator->SetLayerWeight(arms, 0.5f);
    StepFrames(1);
    Quaternion half = Local(HumanBone::LeftUpperArm);
    // At half weight the arm is as far from the base pose as from the held one.
    EXPECT_NEAR(math::Angle(half, baseArm), math::Angle(half, held), 0.5f);

    animator->SetLayerWeight(0, 0);  // the base layer always counts fully
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

TEST_F(AnimatorTest, PlayAtNormalisedTimeHoldsThatFrameWhenStopped) {
    animator->speed = 0;
    struct Case {
        float time, stretch;
    };
    // The stretch is 1 + 0.35 times the clip time, which stops at 1: 0.95 gives 1.3325, while 2
    // gives 1.35 and not 1.7.
    for (Case c : {Case{0, 1}, Case{0.5f, 1.175f}, Case{0.95f, 1.3325f}, Case{2, 1.35f}}) {
        animator->Play("Deform", 0, c.time);
        // A second frame shows that the stopped animator keeps the time instead of moving on.
        StepFrames(2);
        EXPECT_NEAR(character->transform().LocalScale().x, c.stretch, 1e-4f) << c.time;
        // Only the pose is limited to the end of the clip; the reported time stays at 2 as asked.
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.time);
    }
    // Play without a time keeps the playing state where it is.
    animator->Play("Deform");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2);
    animator->Play("Carry");
    // Changing to another state without a time starts it at 0 rather than carrying over the 2.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimatorTest, MoveCycleBlendsInAndSpeedsUpWithItsParameter) {
    animator->Play("Move", 0, 0.25f);  // the legs at the peak of their swing
    // Stopped right after Play, so the legs stay at the peak while only the parameter changes.
    animator->speed = 0;
    struct Case {
        float speed, swing;
    };
    // The swing is 35 degrees times Speed up to a Speed of 1: 0.5 gives 17.5, and 2 still gives
    // 35.
    for (Case c : {Case{0, 0}, Case{0.5f, 17.5f}, Case{1, 35}, Case{2, 35}}) {
        animator->SetFloat("Speed", c.speed);
        StepFrames(1);
        // The first quaternion is the identity, so the angle is how far the leg has turned from no
        // rotation.
        EXPECT_NEAR(math::Angle(Quaternion(1, 0, 0, 0), Local(HumanBone::LeftUpperLeg)), c.swing, 0.1f)
            << c.speed;
    }
    animator->speed = 1;
    // Cycles gained in 60 frames, which is one second. The normalised time keeps counting past 1,
    // so a plain difference works even when the cycle wraps.
    auto cyclesPerSecond = [&](float speed) {
        animator->SetFloat("Speed", speed);
        float start = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        StepFrames(60);
        return animator->GetCurrentAnimatorStateInfo(0).normalizedTime - start;
    };
    float walk = cyclesPerSecond(0.5f), run = cyclesPerSecond(1), sprint = cyclesPerSecond(2);
    EXPECT_LT(walk, run);
    // Beyond a Speed of 1 the swing no longer grows, but the cycle still gets faster.
    EXPECT_LT(run, sprint);
    // A running cycle takes 0.7 seconds, so about 1.43 of them fit in the second.
    EXPECT_NEAR(run, 1 / 0.7f, 0.05f);
}

TEST_F(AnimatorTest, AnimatorSpeedScalesPlayback) {
    animator->Play("Carry", 0, 0);
    animator->speed = 0.5f;
    StepFrames(60);
    // 60 frames at half speed play 30 frames' worth of the one-second clip.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndKeepsPlaying) {
    animator->Play("Carry", 0, 0);
    animator->Play("Nope");
    animator->CrossFade("Nope", 0.2f, 0);
    // Play and CrossFade each log the same unknown id, unlike an unknown parameter, which is
    // logged only once.
    EXPECT_EQ(log->Count("no state with id"), 2u);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Carry"));
}

TEST_F(AnimatorTest, EventsCallTheirMethodOnceEachTimePlaybackPassesThem) {
    TypeRegistry::Global().Add<Footsteps>("Footsteps");
    auto* steps = character->AddComponent<Footsteps>();
    animator->Play("Steps", 0, 0);
    StepFrames(120);  // standing: the cycle runs slowly and no foot lands
    EXPECT_EQ(steps->left + steps->right, 0);
    animator->SetFloat("Speed", 1);
    // Restarting at 0 makes the count begin at the start of a cycle, so two cycles pass each event
    // exactly twice.
    animator->Play("Steps", 0, 0);
    StepFrames(120);  // two cycles of running
    EXPECT_EQ(steps->left, 2);
    EXPECT_EQ(steps->right, 2);
    // The event at 0.5 is passed twice as well, yet its missing receiver is logged once.
    EXPECT_EQ(log->Count("animation event 'Nobody' has no receiver"), 1u);

    // Scrubbing with the animator stopped fires nothing.
    animator->speed = 0;
    // The jumps from 0.1 to 0.3 and on to 0.8 skip over all three event times, so a call here
    // would mean that seeking counts as playback.
    for (float t : {0.1f, 0.3f, 0.8f}) {
        animator->Play("Steps", 0, t);
        StepFrames(1);
    }
    EXPECT_EQ(steps->left, 2);
    EXPECT_EQ(steps->right, 2);
}

TEST(AnimatorControllerTest, BadFilesNameThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each expected text begins with the JSON path of the bad value. Two parameter cases also have
    // an empty layer list, which is an error too, so they hold only while parameters are read
    // before layers.
    const Case cases[] = {
        {R"({"layers": []})", "/layers: expected at least one layer"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "dance"}]}]})",
         "/layers/0/states/0/clip: expected one of idle, move, carry, joystickDeform"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "move", "blendParameter": "Speed"}]}]})",
         "/layers/0/states/0/blendParameter: expected a declared parameter"},
        {R"({"parameters": [{"name": "S", "type": "vector"}], "layers": []})",
         "/parameters/0/type: expected one of float, int, bool, trigger"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "idle",
             "transitions": [{"to": "Z"}]}]}]})",
         "/layers/0/states/0/transitions/0/to: expected a state of the layer"},
        {R"({"layers": [{"name": "B", "mask": ["Tail"], "states": [{"name": "A", "clip": "idle"}]}]})",
         "/layers/0/mask/0: expected a bone name or Self"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "idle", "length": 0}]}]})",
         "/layers/0/states/0/length: expected a number from 0.001 to 3600"},
        // Numbers past a float's range would become infinity.
        {R"({"parameters": [{"name": "S", "type": "float", "default": 1e300}], "layers": []})",
         "/parameters/0/default: expected a number a float holds"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "idle", "speed": -1e39}]}]})",
         "/layers/0/states/0/speed: expected a number from -100 to 100"},
        {R"({"layers": [{"name": "B", "weight": 2, "states": [{"name": "A", "clip": "idle"}]}]})",
         "/layers/0/weight: expected a number from 0 to 1"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "idle",
             "transitions": [{"to": "A", "duration": 1e300}]}]}]})",
         "/layers/0/states/0/transitions/0/duration: expected a number from 0 to 3600"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "idle", "events": [{"time": 2, "method": "M"}]}]}]})",
         "/layers/0/states/0/events/0/time: expected a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        // Only runtime errors are expected. A syntax error from the JSON library is of another
        // type and would escape the catch, so the texts in the table must parse.
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(AnimatorControllerTest, LoadLogsOneLineForAMissingOrBrokenFile) {
    AssetStore::Global().AddLoader<AnimatorController>(AnimatorController::LoadAsset);
    LogCapture log;
    auto broken = std::filesystem::temp_directory_path() / "hh-broken-animator.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(broken) << "{\"layers\": [";
    EXPECT_EQ(AnimatorController::Load(broken, "animators/Broken.json"), nullptr);
    EXPECT_EQ(AnimatorController::LoadNamed("DoesNotExist"), nullptr);
    // Removed before the assertion below, which may leave the test early.
    std::filesystem::remove(broken);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("animators/Broken.json"), std::string::npos);
    // LoadNamed was given the bare name; the log shows the path it made from it.
    EXPECT_NE(log.Errors()[1].find("animators/DoesNotExist.json"), std::string::npos);
}

TEST(AnimatorControllerTest, ShippedControllersLoadWithTheNamesTheGameUses) {
    AssetStore::Global().AddLoader<AnimatorController>(AnimatorController::LoadAsset);
    struct Case {
        const char* file;
        std::vector<const char*> parameters, states;
    };
    const Case cases[] = {
        {"Player", {"Speed"}, {"Idle", "Move", "Carry"}},
        {"Enemy", {"Speed"}, {"Idle", "Move"}},
        {"GridPlayer", {"Move", "RunBlend", "WalkSpeed"}, {"Run", "Carry"}},
        {"JoystickDeform", {}, {"JoystickDeform"}},
    };
    for (const Case& c : cases) {
        auto controller = AnimatorController::LoadNamed(c.file);
        // The pointer is used below, so a missing file ends the test here.
        ASSERT_NE(controller, nullptr) << c.file;
        for (const char* name : c.parameters) {
            bool found = false;
            for (const auto& p : controller->parameters) found |= p.nameHash == Animator::StringToHash(name);
            EXPECT_TRUE(found) << c.file << " " << name;
        }
        for (const char* name : c.states) {
            bool found = false;
            // A state may sit in any layer, and FindState returns a negative index for a layer
            // without it.
            for (const auto& layer : controller->layers)
                found |= layer.FindState(Animator::StringToHash(name)) >= 0;
            EXPECT_TRUE(found) << c.file << " " << name;
        }
    }
}

}  // namespace
}  // namespace hh
