/*
 * Checks the order in which the engine calls behaviours and when changes to the world take effect.
 * Recorders write each callback into one shared list, the tests step frames, and the list is then
 * compared or counted. Waking happens when an object is built or activated, Start comes before the
 * first steps, and destruction and scene loads wait for a frame. The later tests cover references
 * to missing objects, which end a single callback and are logged at a limited rate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

// Shared by the recorders of a test and kept between tests, so the fixture clears it during
// set-up.
std::vector<std::string> calls;

// Writes each step it is given into `calls`, tagged with its label.
class Recorder : public Behaviour {
public:
    std::string label = "?";
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// The label is set only after AddComponent returns. On an active object outside a scene build, the
// first entries can therefore carry "?", and tests that compare exact lists clear `calls`
// afterwards. While a scene is being built, or on an inactive object, Awake comes later and
// already sees the label.
Recorder* AddRecorder(GameObject* object, std::string label) {
    // Awake runs inside AddComponent on an active object, so it sees "?" unless a scene is being built.
    auto* recorder = object->AddComponent<Recorder>();
    recorder->label = std::move(label);
    return recorder;
}

class LifecycleTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, SceneRunsEveryCreationStepBeforeAnyFirstFrame) {
    engine->SetBuildList({std::make_shared<CodeScene>("a", [] {
        AddRecorder(GameObject::Create("one"), "one");
        AddRecorder(GameObject::Create("two"), "two");
    })});
    LoadScene(0);
    // Awake and OnEnable run as a pair, object by object. From Start on, a whole phase finishes
    // for both objects before the next phase begins.
    std::vector<std::string> expected = {"one.Awake",      "one.OnEnable",  "two.Awake",  "two.OnEnable",
                                         "one.Start",      "two.Start",     "one.Update", "two.Update",
                                         "one.LateUpdate", "two.LateUpdate"};
    // The first frame at 60 fps runs no fixed step yet (the step is 0.02 s).
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    Time::fixedDeltaTime = 0.02f;
    auto* recorder = AddRecorder(GameObject::Create("r"), "r");
    (void)recorder;
    calls.clear();
    // 60 frames cover one second, and 1 / 0.02 makes 50 fixed steps. One step more or less is
    // allowed, because the time left over between frames is carried along in floating point.
    StepFrames(60);  // one second
    auto fixed = std::count(calls.begin(), calls.end(), "r.FixedUpdate");
    auto updates = std::count(calls.begin(), calls.end(), "r.Update");
    EXPECT_EQ(updates, 60);
    EXPECT_NEAR(fixed, 50, 1);
}

TEST_F(LifecycleTest, AFrameRunsAtMostTheBoundedNumberOfFixedSteps) {
    AddRecorder(GameObject::Create("r"), "r");
    StepFrames(1);
    // Taken in full, a one-second tick would need about 1000 steps of 0.001 s, and about a
    // thousand million of 1e-9 s. The limit must hold for both, and Update must still run once.
    for (float step : {1e-9f, 0.001f}) {
        Time::fixedDeltaTime = step;
        calls.clear();
        engine->Tick(1.0f);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), Engine::maxFixedStepsPerFrame)
            << step;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 1) << step;
    }
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateAndUpdate) {
    // A frame at 60 fps lasts about 0.0167 s, so a step of 0.01 s makes sure the first frame
    // already contains a fixed step to compare with Start.
    Time::fixedDeltaTime = 0.01f;
    AddRecorder(GameObject::Create("r"), "r");
    StepFrames(1);
    auto start = std::find(calls.begin(), calls.end(), "r.Start");
    auto fixed = std::find(calls.begin(), calls.end(), "r.FixedUpdate");
    ASSERT_NE(start, calls.end());
    ASSERT_NE(fixed, calls.end());
    EXPECT_LT(start, fixed);
}

TEST_F(LifecycleTest, InactiveObjectWaitsWithAwakeUntilActivated) {
    GameObject* object = GameObject::Create("sleeper");
    object->SetActive(false);
    // Added while the object is inactive, so nothing is recorded for two whole frames, and the
    // label is in place by the time Awake runs.
    AddRecorder(object, "s");
    StepFrames(2);
    EXPECT_TRUE(calls.empty());
    object->SetActive(true);
    StepFrames(1);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "s.Awake");
    EXPECT_EQ(calls[1], "s.OnEnable");
    EXPECT_EQ(calls[2], "s.Start");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* object = GameObject::Create("doomed");
    auto* recorder = AddRecorder(object, "d");
    // A Ref turns false once its target is gone, so it can be tested after the destruction, when
    // the raw pointers must no longer be used.
    Ref<Recorder> ref = recorder;
    Ref<GameObject> objectRef = object;
    StepFrames(1);
    calls.clear();
    Destroy(object);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // The first frame left about 0.0167 s over, and this one brings the total to 0.0333 s, enough
    // for one fixed step of 0.02 s. That is why FixedUpdate is in the expected list.
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // The frame it was destroyed in still runs its steps; the object goes when the frame ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"d.FixedUpdate", "d.Update", "d.LateUpdate", "d.OnDisable",
                                               "d.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsGameTime) {
    Ref<GameObject> object = GameObject::Create("later");
    // The two checks lie on either side of the delay: after 0.45 s the object is still there, and
    // after 0.55 s it is gone.
    Destroy(object.Get(), 0.5f);
    StepSeconds(0.45f);
    EXPECT_TRUE(object);
    StepSeconds(0.1f);
    EXPECT_FALSE(object);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = GameObject::Create("parent");
    Ref<GameObject> child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    Destroy(parent);
    StepFrames(1);
    EXPECT_FALSE(child);
}

TEST_F(LifecycleTest, ReferencesGoStaleAcrossASceneLoadButPersistentObjectsStay) {
    Ref<Recorder> local;
    Ref<Recorder> kept;
    engine->SetBuildList({std::make_shared<CodeScene>("a",
                                                      [&] {
                                                          local =
                                                              AddRecorder(GameObject::Create("local"), "l");
                                                          GameObject* root = GameObject::Create("root");
                                                          kept = AddRecorder(root, "k");
                                                          // Marking the root is enough to keep the component
                                                          // on it. The other object, built in the same scene,
                                                          // goes with the scene.
                                                          DontDestroyOnLoad(root);
                                                      }),
                          std::make_shared<CodeScene>("b", [] {})});
    LoadScene(0);
    ASSERT_TRUE(local);
    LoadScene(1);
    EXPECT_FALSE(local);
    ASSERT_TRUE(kept);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "b");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndAnnounced) {
    std::vector<std::string> loaded;
    engine->SetBuildList(
        {std::make_shared<CodeScene>("boot", [] {}), std::make_shared<CodeScene>("game", [] {})});
    SceneManager::SceneLoaded().AddListener([&](Scene& scene) { loaded.push_back(scene.name); });
    // The load is only requested here. The listener hears nothing until a frame has been stepped,
    // so code after this call still runs in the old scene.
    SceneManager::LoadScene("game");
    EXPECT_TRUE(loaded.empty());
    StepFrames(1);
    EXPECT_EQ(loaded, std::vector<std::string>{"game"});
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
}

TEST_F(LifecycleTest, FindObjectsOfTypeHonoursInactiveAndHierarchyOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* child = GameObject::Create("a-child");
    child->transform().SetParent(&a->transform());
    // Recorders are added in the order b, child, a, while the result must follow the hierarchy: a,
    // then its child. This rules out creation order of the components.
    AddRecorder(b, "b");
    AddRecorder(child, "child");
    AddRecorder(a, "a");
    b->SetActive(false);
    auto active = FindObjectsOfType<Recorder>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->label, "a");
    EXPECT_EQ(active[1]->label, "child");
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

TEST_F(LifecycleTest, AMissingReferenceEndsOneCallbackAndTheGameGoesOn) {
    struct Careless : public Behaviour {
        Ref<Transform> target;
        int updates = 0;
        void Update() override {
            // Counted before the reference is used, so the number shows that the callback was
            // entered, even though the next statement ends it.
            ++updates;
            target->SetPosition({1, 2, 3});
        }
    };
    auto* careless = GameObject::Create("careless")->AddComponent<Careless>();
    auto* other = AddRecorder(GameObject::Create("other"), "other");
    (void)other;
    // A second object with the same missing reference, to show that errors are tracked for each
    // place and not merged by type or message.
    auto* second = GameObject::Create("second")->AddComponent<Careless>();
    StepFrames(300);  // five seconds
    EXPECT_EQ(careless->updates, 300);
    EXPECT_EQ(second->updates, 300);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "other.Update"), 300);
    // Each place says its error once, then how often it came, at most once a second.
    for (const char* place : {"'careless'", "'second'"}) {
        SCOPED_TRACE(place);
        std::vector<std::string> lines;
        for (const std::string& error : log->Errors())
            if (error.find(place) != std::string::npos) lines.push_back(error);
        // Over five seconds that makes one full line at the start and then about one summary a
        // second, hence five or six lines. Each summary stands for about 60 frames.
        ASSERT_GE(lines.size(), 5u);
        ASSERT_LE(lines.size(), 6u);
        EXPECT_NE(lines[0].find("Update"), std::string::npos);
        EXPECT_NE(lines[0].find("Transform"), std::string::npos);
        EXPECT_EQ(lines[0].find("repeated"), std::string::npos);
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].starts_with(lines[0] + " ... repeated ")) << lines[i];
            // " ... repeated " has 14 characters. Skipping 13 leaves its last space in front of
            // the number, which stoi passes over.
            int times = std::stoi(lines[i].substr(lines[0].size() + 13));
            EXPECT_GE(times, 59) << lines[i];
            EXPECT_LE(times, 61) << lines[i];
        }
    }
}

// Registered, so its Ref field knows its name; it aims through a copy of the field.
class Aimer : public Behaviour {
public:
    Ref<Transform> target;
    void Update() override {
        Ref<Transform> aim = target;
        aim->SetPosition({1, 2, 3});
    }
    // Ties the name "target" to the member. This is where the "Aimer.target" in the error line
    // comes from.
    static void Describe(TypeBuilder<Aimer>& type) { type.Field("target", &Aimer::target); }
};

TEST_F(LifecycleTest, AMissingReferenceNamesTheTypeAndTheField) {
    TypeRegistry::Global().Add<Aimer>("Aimer");
    auto* aimer = GameObject::Create("aimer")->AddComponent<Aimer>();
    GameObject* gone = GameObject::Create("gone");
    aimer->target = &gone->transform();  // an assignment keeps the field's name
    Destroy(gone);
    // In the first frame the destroyed object still exists, so Update succeeds. In the second it
    // is gone, which gives exactly one error.
    StepFrames(2);
    ASSERT_EQ(log->Errors().size(), 1u);
    std::string line = log->Errors()[0];
    EXPECT_NE(line.find("aimer"), std::string::npos) << line;
    EXPECT_NE(line.find("Update"), std::string::npos) << line;
    EXPECT_NE(line.find("missing reference to Transform (field Aimer.target)"), std::string::npos) << line;
}

TEST_F(LifecycleTest, DisablingABehaviourPairsOnDisableWithOnEnable) {
    auto* recorder = AddRecorder(GameObject::Create("r"), "r");
    StepFrames(1);
    calls.clear();
    recorder->SetEnabled(false);
    recorder->SetEnabled(false);
    StepFrames(1);
    // No frame is stepped after this, so OnEnable must run inside the call. The repeated disabling
    // adds no second OnDisable, and the frame stepped while disabled adds no Update.
    recorder->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

}  // namespace
}  // namespace hh
