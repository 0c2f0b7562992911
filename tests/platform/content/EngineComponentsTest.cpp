/*
 * Checks that engine components described in JSON content come to life with the right values and
 * behave over simulated time. A typical test writes assets into a test content tree, loads a scene
 * from inline text, asserts that the log holds no errors, then looks components up by object name
 * and steps the clock. Navigation, animation, rigs, puppets, prefabs, virtual cameras, audio and
 * project settings are covered, along with the error lines that bad values produce. Registered
 * types, the asset store, the tween default and the current navigation system are reached through
 * global access, so assets and project settings have to be in place before the scene that relies
 * on them loads. A last test loads the sounds and the mixer from the shipped content.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/anim/Animator.h"
#include "platform/app/EngineTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonScene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Camera.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/Puppet.h"
#include "platform/tween/Tweens.h"
#include "platform/vcam/CameraBrain.h"
#include "tests/support/ContentWorld.h"

namespace hh {
namespace {

// Holds the shared mixer the way the game's mixer controller does.
class MixerProbe : public Behaviour {
public:
    std::shared_ptr<AudioMixer> mixer;

    // The registered name is the key a scene uses, so "mixer" here has to match the JSON in the
    // audio test.
    static void Describe(TypeBuilder<MixerProbe>& type) { type.Field("mixer", &MixerProbe::mixer); }
};

// Reads in binary mode so the bytes arrive unchanged. A file that can't be opened gives an empty
// string, not an error, so a wrong path only shows up when the asset is used.
std::string ShippedText(const std::string& contentPath) {
    std::ifstream in(std::filesystem::path(HH_SOURCE_DIR) / "content" / contentPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mono 16-bit WAV file of `frames` silent samples at `rate`.
std::string Wav(int frames, int rate) {
    // Both helpers append the value's bytes in host order. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto put32 = [](std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    std::string wav = "RIFF";
    // The RIFF size counts what follows this field: 36 header bytes plus two bytes per frame. For
    // 22050 frames that is 36 + 44100 = 44136.
    put32(wav, 36 + frames * 2);
    wav += "WAVEfmt ";
    // The length of the format block: the six fields below take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes,
    // so adding a field means changing this number.
    put32(wav, 16);
    // Format 1 is plain PCM; the next field is the channel count, one for mono.
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, rate);
    // Bytes per second: one channel of two-byte samples, so 44100 Hz gives 88200. The block size
    // of 2 and the 16 bits below must agree with it.
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, frames * 2);
    wav.append(static_cast<size_t>(frames) * 2, '\0');
    return wav;
}

// Gives each test a content tree with the shipped animator and mixer under their usual paths, so
// scenes can name them as the game does.
class EngineComponentsTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        // A scene can only name a type the registry knows, so the probe is added before any test
        // loads one.
        TypeRegistry::Global().Add<MixerProbe>("MixerProbe");
        Write("animators/Player.json", ShippedText("animators/Player.json"));
        Write("mixers/Master.json", ShippedText("mixers/Master.json"));
    }

    // Joins the logged errors, one per line, for streaming after an assertion; a failed load then
    // shows its causes and not just a false condition.
    std::string AllErrors() const {
        std::string all;
        for (const auto& line : log->Errors()) all += line + "\n";
        return all;
    }
};

TEST_F(EngineComponentsTest, NavigationFromContentBakesTheFloorAndWalksTheAgentRoundTheWall) {
    // The floor's top is at y = -0.1 + 0.1 = 0 and it spans z from -5 to 5. The wall spans z from
    // -5 to 3, so it closes one side and leaves a gap only beyond z = 3. Walker and its goal both
    // lie on z = -1, with the wall between them.
    LoadSceneText(R"({"objects": [
      {"name": "Floor", "components": [{"type": "NavMeshSource", "center": [0, -0.1, 0], "size": [10, 0.2, 10]}]},
      {"name": "Wall", "transform": {"position": [0, 1, -1]},
       "components": [{"type": "NavMeshSource", "size": [0.4, 2, 8], "walkable": false}]},
      {"name": "Crate", "transform": {"position": [3, 0.5, 3]},
       "components": [{"type": "NavMeshObstacle", "size": [1, 1, 1], "carving": false}]},
      {"name": "Box", "transform": {"position": [-3, 0.5, 3]},
       "components": [{"type": "NavMeshObstacle", "center": [0, 0, 0], "size": [1, 1, 1]}]},
      {"name": "Walker", "transform": {"position": [-3, 0.6, -1]},
       "components": [{"type": "NavMeshAgent", "speed": 2, "acceleration": 100, "stoppingDistance": 0.5,
                       "angularSpeed": 720, "baseOffset": 0.25, "autoBraking": false}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    auto* agent = Find<NavMeshAgent>("Walker");
    ASSERT_TRUE(agent);
    EXPECT_FALSE(Find<NavMeshObstacle>("Crate")->IsCarved());
    // Box leaves "carving" out, so this also pins the default: an obstacle carves unless told not
    // to.
    EXPECT_TRUE(Find<NavMeshObstacle>("Box")->IsCarved());

    // The path is ready when the call returns: its corners are read below before any frame is
    // stepped.
    ASSERT_TRUE(agent->SetDestination({3, 0, -1}));
    EXPECT_NEAR(agent->transform().Position().y, 0.25f, 1e-4f);  // placed too high: on its floor at once
    // An unobstructed path would have just two corners, its start and its end.
    EXPECT_GT(agent->Path().corners.size(), 2u);                 // round the end of the wall
    StepSeconds(0.5f);
    // With an acceleration of 100 the agent reaches speed 2 in about 0.02 s, so after half a
    // second it must be at full speed.
    EXPECT_NEAR(glm::length(agent->Velocity()), 2, 0.05f);
    EXPECT_NEAR(agent->transform().Position().y, 0.25f, 1e-4f);
    // Twelve seconds at speed 2 cover up to 24 units, well beyond the roughly 10 units round the
    // wall, so the agent has time to arrive and settle.
    StepSeconds(12);
    EXPECT_LE(agent->RemainingDistance(), 0.5f + 1e-3f);
    // The lower bound shows that the agent halted near its stopping distance of 0.5 and didn't run
    // on to the goal, even with autoBraking off.
    EXPECT_GT(agent->RemainingDistance(), 0.3f);
}

// Two rigs play the same controller, and only Fast sets a speed, so comparing them tests the speed
// without relying on the clip's length.
TEST_F(EngineComponentsTest, AnimatorPlaysTheControllerItsPathNamesAtItsSpeed) {
    LoadSceneText(R"({"objects": [
      {"name": "Slow", "components": [{"type": "HumanoidRig"},
        {"type": "Animator", "runtimeAnimatorController": "animators/Player.json"}]},
      {"name": "Fast", "transform": {"position": [3, 0, 0]}, "components": [{"type": "HumanoidRig"},
        {"type": "Animator", "runtimeAnimatorController": "animators/Player.json", "speed": 2}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    auto* slow = Find<Animator>("Slow");
    auto* fast = Find<Animator>("Fast");
    ASSERT_TRUE(slow && fast);
    // One file, one shared controller.
    EXPECT_EQ(slow->runtimeAnimatorController, fast->runtimeAnimatorController);
    EXPECT_EQ(slow->runtimeAnimatorController->path, "animators/Player.json");
    EXPECT_TRUE(slow->HasParameter(Animator::StringToHash("Speed")));
    // The layer is already in its first state after loading, before the test steps any time.
    EXPECT_TRUE(slow->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Taken before time is stepped; the pose is compared with this one at the end.
    Quaternion chestBefore =
        GameObject::Find("Slow")->GetComponent<HumanoidRig>()->Bone(HumanBone::Chest)->LocalRotation();
    StepSeconds(0.5f);
    float slowTime = slow->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GT(slowTime, 0);
    // Both animators started together, so at speed 2 the normalized time is twice that of the
    // default speed.
    EXPECT_NEAR(fast->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * slowTime, 1e-3f);
    Quaternion chestAfter =
        GameObject::Find("Slow")->GetComponent<HumanoidRig>()->Bone(HumanBone::Chest)->LocalRotation();
    // Sums the turn of two axes because a rotation about one of them leaves that axis where it
    // was; with both, a turn about either still counts.
    EXPECT_GT(math::Angle(chestBefore * math::Forward, chestAfter * math::Forward) +
                  math::Angle(chestBefore * math::Up, chestAfter * math::Up),
              0.01f);  // the idle breathing moves the chest
}

TEST_F(EngineComponentsTest, RigIKAndPuppetFieldsFromContentAndTheirClones) {
    // The muscle list names only two bones, and each entry sets only one weight. The loop below
    // checks that everything left out stays at 1.
    LoadSceneText(R"({"objects": [
      {"name": "Target", "id": "target"},
      {"name": "Hero", "components": [
        {"type": "HumanoidRig", "height": 1.2, "shirtColor": "#FF0000"},
        {"type": "LimbIK", "limb": "RightHand", "target": "#target"},
        {"type": "Puppet", "mode": "Kinematic", "mappingWeight": 0.25, "pinWeight": 0.5,
         "muscles": [{"bone": "LeftHand", "pinWeight": 0}, {"bone": "RightUpperArm", "muscleWeight": 0.3}]}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    GameObject* hero = GameObject::Find("Hero");
    auto* rig = hero->GetComponent<HumanoidRig>();
    auto* puppet = hero->GetComponent<Puppet>();
    EXPECT_EQ(rig->shirtColor, Color::Red());
    EXPECT_LT(rig->Bone(HumanBone::Head)->Position().y, 1.2f);
    // Together with the check above, this shows that the rig was built at the height of 1.2 from
    // content: the head bone sits below the top but above 0.9.
    EXPECT_GT(rig->Bone(HumanBone::Head)->Position().y, 0.9f);

    Transform& target = GameObject::Find("Target")->transform();
    // Placing the goal relative to the shoulder keeps it within the arm's reach: the offset is
    // about 0.32 long. A goal out of reach would fail the distance check however well the IK
    // worked.
    target.SetPosition(rig->Bone(HumanBone::RightUpperArm)->Position() + Vector3(0, -0.2f, 0.25f));
    StepFrames(2);
    EXPECT_LT(glm::distance(rig->Bone(HumanBone::RightHand)->Position(), target.Position()), 1e-3f);

    EXPECT_EQ(puppet->mode, PuppetMode::Kinematic);
    EXPECT_FLOAT_EQ(puppet->mappingWeight, 0.25f);
    EXPECT_FLOAT_EQ(puppet->pinWeight, 0.5f);
    // The list is always the full set in MuscleBones order, not just the entries in content. The
    // size is asserted first because the loop indexes both lists.
    ASSERT_EQ(puppet->muscles.size(), MuscleBones.size());
    for (size_t i = 0; i < MuscleBones.size(); ++i) {
        EXPECT_EQ(puppet->muscles[i].bone, MuscleBones[i]);
        EXPECT_FLOAT_EQ(puppet->muscles[i].pinWeight, MuscleBones[i] == HumanBone::LeftHand ? 0 : 1);
        EXPECT_FLOAT_EQ(puppet->muscles[i].muscleWeight,
                        MuscleBones[i] == HumanBone::RightUpperArm ? 0.3f : 1);
    }
    // Asserted because the next line dereferences a body, which is null until the puppet is built.
    ASSERT_TRUE(puppet->IsBuilt());
    EXPECT_TRUE(puppet->muscles[0].body->isKinematicObject());

    // A clone copies the weights and builds bodies of its own.
    auto* clone = Instantiate(*hero)->GetComponent<Puppet>();
    // In MuscleBones order index 10 is LeftHand and index 12 is RightUpperArm, the two entries set
    // in content.
    EXPECT_FLOAT_EQ(clone->muscles[10].pinWeight, 0);
    EXPECT_FLOAT_EQ(clone->muscles[12].muscleWeight, 0.3f);
    // Bodies are not made during Instantiate; the clone builds them in the frame stepped below.
    // Sharing the original's pointers would leave two puppets driving the same bodies.
    for (const Muscle& muscle : clone->muscles) EXPECT_EQ(muscle.body, nullptr);
    StepFrames(1);
    ASSERT_TRUE(clone->IsBuilt());
    EXPECT_NE(clone->muscles[0].body, puppet->muscles[0].body);
    EXPECT_TRUE(log->Errors().empty()) << AllErrors();
}

TEST_F(EngineComponentsTest, PrefabInstancesOverrideTheirComponentsFieldByField) {
    Write("prefabs/Guard.json", R"({"name": "Guard", "components": [
      {"type": "HumanoidRig", "height": 1.9},
      {"type": "Animator", "runtimeAnimatorController": "animators/Player.json"},
      {"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.4},
      {"type": "Puppet", "mappingWeight": 0.8, "muscles": [{"bone": "LeftHand", "pinWeight": 0}]}]})");
    // Overrides are keyed by component type and merge field by field, so Guard 2 states only what
    // differs from the prefab.
    LoadSceneText(R"({"objects": [
      {"prefab": "prefabs/Guard.json", "name": "Guard 1"},
      {"prefab": "prefabs/Guard.json", "name": "Guard 2", "transform": {"position": [3, 0, 0]},
       "overrides": {"NavMeshAgent": {"speed": 5}, "Animator": {"speed": 0.5},
                     "Puppet": {"muscles": [{"bone": "RightHand", "pinWeight": 0.5}]}}}]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    GameObject* first = GameObject::Find("Guard 1");
    GameObject* second = GameObject::Find("Guard 2");
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->GetComponent<NavMeshAgent>()->speed, 2);
    EXPECT_FLOAT_EQ(second->GetComponent<NavMeshAgent>()->speed, 5);
    // Not named in the override of NavMeshAgent, so the prefab's value must survive the change of
    // speed beside it.
    EXPECT_FLOAT_EQ(second->GetComponent<NavMeshAgent>()->stoppingDistance, 0.4f);
    EXPECT_FLOAT_EQ(second->GetComponent<Animator>()->speed, 0.5f);
    EXPECT_EQ(first->GetComponent<Animator>()->runtimeAnimatorController,
              second->GetComponent<Animator>()->runtimeAnimatorController);
    // An override of the muscles adds to the prefab's: both hands keep their own weights.
    const auto& firstMuscles = first->GetComponent<Puppet>()->muscles;
    const auto& secondMuscles = second->GetComponent<Puppet>()->muscles;
    EXPECT_FLOAT_EQ(firstMuscles[10].pinWeight, 0);
    // Index 14 is RightHand. It must still be 1 here, or the override for Guard 2 would have
    // leaked into the other instance.
    EXPECT_FLOAT_EQ(firstMuscles[14].pinWeight, 1);
    EXPECT_FLOAT_EQ(secondMuscles[10].pinWeight, 0);
    EXPECT_FLOAT_EQ(secondMuscles[14].pinWeight, 0.5f);
    // Overriding the muscles leaves the puppet's other fields as the prefab set them.
    EXPECT_FLOAT_EQ(second->GetComponent<Puppet>()->mappingWeight, 0.8f);
}

TEST_F(EngineComponentsTest, VirtualCamerasFromContentDriveTheMainCameraWithTheBrainsBlend) {
    // Win has the higher priority but starts disabled, so Play drives the camera at first. The
    // blend is linear so that a halfway value can be worked out by hand.
    LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
        {"type": "CameraBrain", "defaultBlend": {"style": "Linear", "time": 1}}]},
      {"name": "Player", "id": "player", "transform": {"position": [2, 0, 0]}},
      {"name": "Play", "components": [{"type": "VirtualCamera", "priority": 10, "follow": "#player",
        "lookAt": "#player", "followOffset": [0, 5, -5], "lens": {"fieldOfView": 40}}]},
      {"name": "Win", "transform": {"position": [2, 5, 15]},
       "components": [{"type": "VirtualCamera", "enabled": false, "priority": 20, "lens": {"fieldOfView": 80}}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    auto* camera = Find<Camera>("Main Camera");
    ASSERT_TRUE(camera);
    // The player at (2, 0, 0) plus the follow offset (0, 5, -5) gives (2, 5, -5). The brain has
    // placed the camera there before the test steps any time.
    EXPECT_NEAR(glm::distance(camera->transform().Position(), Vector3(2, 5, -5)), 0, 1e-4f);
    // From (2, 5, -5) to the player is (0, -5, 5), the same direction as (0, -1, 1).
    EXPECT_NEAR(math::Angle(camera->transform().Forward(), Vector3(0, -1, 1)), 0, 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

    // Enabling the camera with priority 20 over the one with 10 is what starts the blend.
    Find<VirtualCamera>("Win")->SetEnabled(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(Find<CameraBrain>("Main Camera")->IsBlending());
    EXPECT_NEAR(camera->transform().Position().z, 5, 0.25f);  // linear: halfway from -5 to 15
    // The lens blends along with the position: halfway from 40 to 80 is 60.
    EXPECT_NEAR(camera->fieldOfView, 60, 1.5f);
    // Makes 1.1 s in total, past the blend time of 1 s, so the camera must sit exactly on Win's
    // values.
    StepSeconds(0.6f);
    EXPECT_NEAR(glm::distance(camera->transform().Position(), Vector3(2, 5, 15)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

TEST_F(EngineComponentsTest, AudioSourcesPlayClipsByPathThroughTheSharedMixer) {
    Write("sounds/Beep.json", R"({"waveform": "Square", "frequency": 440, "duration": 0.5, "volume": 0.4})");
    // 22050 frames at 44100 Hz last 0.5 s, the length checked below.
    Write("sounds/Hum.wav", Wav(22050, 44100));
    // The two groups are named in different ways, Effects by its own name and Ambient by its full
    // path; both must resolve to the full path. Quiet alone turns playOnAwake off, so the other
    // sources test the default.
    LoadSceneText(R"({"objects": [
      {"name": "Sfx", "components": [
        {"type": "MixerProbe", "mixer": "mixers/Master.json"},
        {"type": "AudioSource", "clip": "sounds/Beep.json", "volume": 0.5, "pitch": 2,
         "outputAudioMixerGroup": "mixers/Master.json#Effects"}]},
      {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "sounds/Hum.wav", "loop": true,
        "outputAudioMixerGroup": "mixers/Master.json#Master/Ambient"}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/Beep.json", "mute": true,
        "playOnAwake": false}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    auto* beep = Find<AudioSource>("Sfx");
    auto* hum = Find<AudioSource>("Ambience");
    auto* quiet = Find<AudioSource>("Quiet");
    ASSERT_TRUE(beep && hum && quiet);
    // The same path gives the same clip object, so the two sources share one asset.
    EXPECT_EQ(beep->clip, quiet->clip);
    EXPECT_NEAR(beep->clip->Length(), 0.5f, 1e-3f);
    // The clip takes its name from the file name without the extension.
    EXPECT_EQ(beep->clip->name, "Beep");
    EXPECT_NEAR(hum->clip->Length(), 0.5f, 1e-3f);
    EXPECT_EQ(beep->outputAudioMixerGroup->Path(), "Master/Effects");
    EXPECT_EQ(hum->outputAudioMixerGroup->Path(), "Master/Ambient");
    EXPECT_TRUE(beep->IsPlaying());
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    // This is the source's own volume of 0.5; the clip's volume of 0.4 is not part of the gain.
    EXPECT_FLOAT_EQ(beep->EffectiveGain(), 0.5f);
    EXPECT_FLOAT_EQ(quiet->EffectiveGain(), 0);

    StepSeconds(0.35f);  // at pitch 2 the half-second beep is over; the hum loops on
    EXPECT_FALSE(beep->IsPlaying());
    EXPECT_TRUE(hum->IsPlaying());

    // The mixer a component holds is the one the sources are routed through.
    auto* probe = Find<MixerProbe>("Sfx");
    ASSERT_TRUE(probe->mixer);
    // Neither source is touched here. Their gain drops to 0 only if the probe and both groups
    // refer to the same mixer object.
    EXPECT_TRUE(probe->mixer->SetFloat("Volume", -80));
    EXPECT_FLOAT_EQ(beep->EffectiveGain(), 0);
    EXPECT_FLOAT_EQ(hum->EffectiveGain(), 0);
}

struct BadField {
    const char* components;  // the scene object's component list
    // A part of the expected log line, matched as a substring, so the location in front of it need
    // not be spelled out.
    const char* error;
};

TEST_F(EngineComponentsTest, BadValuesAreOneErrorLineAndKeepTheDefault) {
    // These assets can be read as files but hold values or data the loaders refuse. The scenes
    // below reach them by path, so an asset's error has to surface through the component that
    // names it.
    Write("sounds/Endless.json", R"({"waveform": "Sine", "duration": 100000})");
    Write("sounds/Garbage.wav", "not a sound at all");
    Write("sounds/Shriek.json", R"({"waveform": "Saw", "frequency": 1e30, "duration": 0.2})");
    Write("sounds/Backwards.json", R"({"waveform": "Sine", "duration": 0.2, "release": -5})");
    Write("animators/Broken.json",
          R"({"parameters": [], "layers": [{"name": "Base", "states": [{"name": "A", "clip": "dance"}]}]})");
    // Each first string is spliced into a component list, so it may hold several components, as
    // the Puppet cases do with their rig.
    const BadField cases[] = {
        {R"({"type": "AudioSource", "outputAudioMixerGroup": "mixers/Master.json#Drums"})",
         "expected a group of mixers/Master.json (Master, Master/Effects, Master/Ambient), got 'Drums'"},
        {R"({"type": "AudioSource", "outputAudioMixerGroup": "mixers/Master.json"})",
         "expected \"mixer path#group\""},
        {R"({"type": "AudioSource", "outputAudioMixerGroup": "mixers/None.json#Master"})",
         "missing asset 'mixers/None.json'"},
        {R"({"type": "AudioSource", "clip": "sounds/Endless.json"})",
         "expected a duration above 0 and up to 30 s"},
        {R"({"type": "AudioSource", "clip": "sounds/Garbage.wav"})", "neither WAV nor Ogg Vorbis"},
        {R"({"type": "AudioSource", "clip": "sounds/Shriek.json"})",
         "expected frequencies from 0 to 20000 Hz"},
        {R"({"type": "AudioSource", "clip": "sounds/Backwards.json"})",
         "an attack and release from 0 to 30 s"},
        {R"({"type": "Animator", "runtimeAnimatorController": "animators/Broken.json"})",
         "/layers/0/states/0/clip: expected one of"},
        {R"({"type": "LimbIK", "limb": "Tail"})", "expected one of Pelvis, Spine"},
        {R"({"type": "HumanoidRig"}, {"type": "Puppet", "muscles": [{"bone": "Chest", "pinWeight": 0}]})",
         "expected the bone of a muscle (Pelvis, LeftUpperLeg"},
        {R"({"type": "HumanoidRig"}, {"type": "Puppet", "muscles": {"bone": "LeftHand"}})",
         "expected a list of {\"bone\""},
        {R"({"type": "HumanoidRig"}, {"type": "Puppet", "mode": "Floppy"})",
         "expected one of Active, Kinematic"},
        {R"({"type": "CameraBrain", "defaultBlend": {"style": "Wobble"}})",
         "expected one of Cut, EaseInOut, Linear"},
        {R"({"type": "VirtualCamera", "lens": {"fov": 30}})", "fov"},
        {R"({"type": "NavMeshAgent", "speed": "fast"})", "expected a number"},
    };
    for (const BadField& c : cases) {
        // The log gathers errors across loads; without this the count below would include those of
        // earlier cases.
        log->Clear();
        LoadSceneText(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.components +
                      "]}]}");
        // Exactly one line: a bad value must be reported, and must not set off further errors.
        ASSERT_EQ(log->Errors().size(), 1u) << c.components << "\n" << AllErrors();
        EXPECT_NE(log->Errors()[0].find(c.error), std::string::npos) << log->Errors()[0];
    }
    // Loads two bad values at once, this time to look at what the components hold afterwards and
    // not at the log.
    LoadSceneText(
        R"({"objects": [{"name": "Thing", "components": [{"type": "Puppet", "muscles": [{"bone": "Tail"}]},
      {"type": "AudioSource", "outputAudioMixerGroup": "mixers/Master.json#Drums"}]}]})");
    GameObject* thing = GameObject::Find("Thing");
    // An entry with an unknown bone changes no muscle, so every pin weight is still the default of
    // 1.
    for (const Muscle& muscle : thing->GetComponent<Puppet>()->muscles) EXPECT_FLOAT_EQ(muscle.pinWeight, 1);
    EXPECT_EQ(thing->GetComponent<AudioSource>()->outputAudioMixerGroup, nullptr);
}

TEST_F(EngineComponentsTest, ProjectSettingsSetTheDefaultEaseAndTheNavigation) {
    // The layer map gives "House/Block" the number 8, which the scene uses by name and
    // IsWalkableLayer by number.
    Write("project.json", R"({
        "layers": {"Default": 0, "House/Block": 8},
        "defaultEase": "InOutSine",
        "navigation": {"walkableLayers": ["Default"], "cellSize": 0.25, "agentRadius": 0.3, "agentHeight": 1.5,
                       "sampleDistance": 1}})");
    ASSERT_TRUE(ProjectSettings::Load());
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    EXPECT_EQ(Tweens::defaultEaseType, Ease::InOutSine);
    float value = 0;
    // No ease is given, so the tween uses the project's default. At a quarter of its time
    // InOutSine is at about 0.146, while a linear tween would be at 0.25, well outside the
    // tolerance.
    Tweens::Float(0, 1, 1, [&](float v) { value = v; });
    StepSeconds(0.25f);
    EXPECT_NEAR(value, EaseValue(Ease::InOutSine, 0.25f), 0.02f);

    // The system that was already running has taken over the settings; it didn't need to be
    // rebuilt after Load.
    NavSystem& nav = *NavSystem::Current();
    EXPECT_FLOAT_EQ(nav.Settings().cellSize, 0.25f);
    EXPECT_FLOAT_EQ(nav.Settings().agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(nav.Settings().agentHeight, 1.5f);
    EXPECT_FLOAT_EQ(nav.Settings().sampleDistance, 1);
    // The wall is as deep as the floor, z from -5 to 5, so there is no way round it. Neither
    // source sets "walkable", which leaves the decision to the layers.
    LoadSceneText(R"({"objects": [
      {"name": "Floor", "components": [{"type": "NavMeshSource", "center": [0, -0.1, 0], "size": [10, 0.2, 10]}]},
      {"name": "Wall", "layer": "House/Block", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "NavMeshSource", "size": [1, 2, 10]}]}]})");
    EXPECT_TRUE(Find<NavMeshSource>("Floor")->BakeBox(nav).walkable);
    EXPECT_FALSE(Find<NavMeshSource>("Wall")->BakeBox(nav).walkable);  // a wall is no floor to walk on
    NavPath path;
    Navigation::CalculatePath({-3, 0, 0}, {3, 0, 0}, path);
    // The goal is cut off, so the path is reported as partial and not as complete.
    EXPECT_EQ(path.status, NavPathStatus::Partial);

    // A new engine starts with the project's navigation.
    engine.reset();
    // The reference `nav` was taken from the old engine, so the checks from here on ask
    // NavSystem::Current() again.
    engine = std::make_unique<Engine>();
    AddEngineSystems(*engine);
    // Load isn't called again for the new engine: the settings outlive the engine they were first
    // applied to.
    EXPECT_FLOAT_EQ(NavSystem::Current()->Settings().agentRadius, 0.3f);
    EXPECT_FALSE(NavSystem::Current()->IsWalkableLayer(8));

    Write("project.json", R"({"defaultEase": "Wobbly", "navigation": {"walkableLayers": ["Nowhere"],
        "cellSize": 0, "agentRadius": -1, "stepHeight": 0.3}})");
    // Load still succeeds, because bad values are logged one by one and don't reject the whole
    // file.
    ASSERT_TRUE(ProjectSettings::Load());
    // Refused values fall back to the built-in defaults and not to the previous project's: OutQuad
    // instead of InOutSine, and below a cell size of 0.2 instead of 0.25 and a radius of 0.5
    // instead of 0.3.
    EXPECT_EQ(Tweens::defaultEaseType, Ease::OutQuad);
    EXPECT_FLOAT_EQ(NavSystem::Current()->Settings().cellSize, 0.2f);
    EXPECT_FLOAT_EQ(NavSystem::Current()->Settings().agentRadius, 0.5f);
    EXPECT_TRUE(log->Contains("project.json: defaultEase: expected the name of an ease"));
    EXPECT_TRUE(
        log->Contains("project.json: navigation.walkableLayers[0]: expected a layer name of the project"));
    EXPECT_TRUE(log->Contains(
        "project.json: navigation.cellSize: expected a number of at least 0.01, got the number 0"));
    EXPECT_TRUE(log->Contains("project.json: navigation.agentRadius: expected a number of at least 0"));
    EXPECT_TRUE(log->Contains("project.json: navigation.stepHeight: unknown navigation setting"));
}

TEST_F(EngineComponentsTest, StaticCollidersOfAProjectBakeFloorsAndWallsByTheWalkableLayers) {
    Write("project.json", R"({"layers": {"Default": 0, "House/Block": 8},
        "navigation": {"walkableLayers": ["Default"]}})");
    ASSERT_TRUE(ProjectSettings::Load());
    // There is no NavMeshSource here; the colliders themselves are baked. The floor's top is at y
    // = -0.5 + 0.5 = 0, and the wall's layer is not in walkableLayers, so it only blocks.
    LoadSceneText(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [12, 1, 12]}]},
      {"name": "Wall", "layer": "House/Block", "transform": {"position": [0, 1, -1]},
       "components": [{"type": "BoxCollider", "size": [0.4, 2, 8]}]},
      {"name": "Walker", "transform": {"position": [-3, 0, -1]}, "components": [{"type": "NavMeshAgent"}]}
    ]})");
    ASSERT_TRUE(log->Errors().empty()) << AllErrors();
    auto* agent = Find<NavMeshAgent>("Walker");
    ASSERT_TRUE(agent->SetDestination({3, 0, -1}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    // Round the end of the wall, which is no floor to walk over.
    ASSERT_GT(agent->Path().corners.size(), 2u);
    // The wall's top is at y = 2, so a corner at that height would mean the path climbed over it.
    for (const Vector3& corner : agent->Path().corners) EXPECT_NEAR(corner.y, 0, 1e-3f);
    // Corner 1 is the first turn. The wall's ends at z = -5 and z = 3 both lie 4 units from the
    // agent's line at z = -1, and the floor goes on past both, so the absolute value accepts a way
    // round either end.
    EXPECT_GT(std::abs(agent->Path().corners[1].z + 1), 3.5f);
}

// Built on the plain TestWorld, so the store's paths lead to the shipped content and not to files
// written by a test.
class ShippedAudioTest : public test::TestWorld {};

TEST_F(ShippedAudioTest, EveryShippedSoundAndTheMasterMixerLoad) {
    int sounds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(HH_SOURCE_DIR) / "content/sounds")) {
        // The store takes paths relative to the content folder, while the iterator gives full
        // ones. Everything in the folder is tried, so a file that isn't a sound fails the test.
        std::string path = "sounds/" + entry.path().filename().string();
        auto clip = AssetStore::Global().Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_GT(clip->Length(), 0) << path;
        ++sounds;
    }
    // Without this an empty folder would pass, since the loop would have checked nothing.
    EXPECT_GT(sounds, 0);
    auto mixer = AssetStore::Global().Load<AudioMixer>("mixers/Master.json");
    ASSERT_TRUE(mixer);
    auto groups = mixer->FindMatchingGroups("Master");
    // Asserted before indexing: the match covers the master group and its children, with Effects
    // ahead of Ambient.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1]->Path(), "Master/Effects");
    EXPECT_EQ(groups[2]->Path(), "Master/Ambient");
    // Starts at 1 so that the 0 expected below can only have come from GetFloat.
    float volume = 1;
    EXPECT_TRUE(mixer->GetFloat("Volume", volume));
    EXPECT_EQ(volume, 0);
    EXPECT_TRUE(log->Errors().empty());
}

}  // namespace
}  // namespace hh
