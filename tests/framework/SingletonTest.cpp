/*
 * Tests how the framework's single-instance components come into being, replace or reject one
 * another and survive scene loads. Two styles appear: Instance() as a function creates its object
 * on demand, while the service roots expose a static reference that is filled when a placed
 * component is created and turns false once that object is destroyed. In both, the first component
 * wins and a later copy's object is removed at the end of the frame. Scene-based tests load small
 * code-built scenes by build index, then step frames to let destruction and delayed announcements
 * happen.
 */
#include <gtest/gtest.h>

#include "framework/BrovintelLogs.h"
#include "framework/BrovintelPersistentRoot.h"
#include "framework/BrovintelSdkEvents.h"
#include "framework/FrameworkTypes.h"
#include "framework/FxService.h"
#include "framework/GameFlowService.h"
#include "framework/GameSettings.h"
#include "framework/SaveData.h"
#include "framework/Singleton.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/vcam/CameraBrain.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

// A singleton kind whose creation step counts how often it runs, duplicates included.
class Counted : public TarvuUtility::Singleton<Counted> {
public:
    static inline int awakes = 0;
    // The base step returns normally for a duplicate as well, so code after it in an override
    // still runs on an object that is about to be destroyed.
    void Awake() override {
        Singleton::Awake();
        ++awakes;
    }
};

class SingletonTest : public test::TestWorld {
protected:
    // The world must exist before the types are registered. The counter is static and outlives a
    // test's world, so it is reset here or counts would carry over between tests.
    void SetUp() override {
        TestWorld::SetUp();
        RegisterEngineTypes();
        RegisterFrameworkTypes(TypeRegistry::Global());
        Counted::awakes = 0;
    }
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectOnceAndReturnsTheSameAfter) {
    SaveData& first = SaveData::Instance();
    EXPECT_EQ(first.gameObject().name, "SaveData");
    EXPECT_EQ(first.gameObject().Components().size(), 2u);  // Transform and SaveData
    EXPECT_EQ(&SaveData::Instance(), &first);
    EXPECT_EQ(FindObjectsOfType<SaveData>().size(), 1u);
}

TEST_F(SingletonTest, TheFirstOfTwoServesAndTheOthersObjectIsGoneAtTheEndOfTheFrame) {
    GameObject* firstObject = GameObject::Create("first");
    Counted* first = firstObject->AddComponent<Counted>();
    GameObject* secondObject = GameObject::Create("second");
    secondObject->AddComponent<Counted>();
    // A Ref turns false when its object is destroyed. The raw pointer could not be tested for that
    // after the frame.
    Ref<GameObject> second = secondObject;
    EXPECT_TRUE(second);            // destruction waits for the end of the frame
    EXPECT_EQ(Counted::awakes, 2);  // the duplicate still ran the rest of its creation step
    StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(&Counted::Instance(), first);
}

// Creation order alone decides which one serves: a component placed by hand gets no priority over
// one that Instance() made earlier.
TEST_F(SingletonTest, APlacedComponentCreatedAfterAnOnDemandInstanceIsTheDuplicate) {
    Counted& onDemand = Counted::Instance();
    Ref<GameObject> placed = GameObject::Create("placed");
    placed->AddComponent<Counted>();
    StepFrames(1);
    EXPECT_FALSE(placed);
    EXPECT_EQ(&Counted::Instance(), &onDemand);
}

TEST_F(SingletonTest, ServiceRootsGoStaleOnASceneLoadUntilTheNewRootRegisters) {
    engine->SetBuildList({std::make_shared<CodeScene>(
                              "a", [] { GameObject::Create("flow")->AddComponent<GameFlowService>(); }),
                          std::make_shared<CodeScene>("b", [] {})});
    LoadScene(0);
    Ref<GameFlowService> old = GameFlowService::Instance;
    ASSERT_TRUE(GameFlowService::Instance);
    // Scene 1 is empty, so the flow object dies with scene 0 and nothing registers in its place.
    // Both the static reference and the copy taken earlier turn false, and reading Instance does
    // not create a new service.
    LoadScene(1);
    EXPECT_FALSE(GameFlowService::Instance);
    EXPECT_FALSE(old);
    LoadScene(0);
    EXPECT_TRUE(GameFlowService::Instance);
}

TEST_F(SingletonTest, DuplicateServiceRootRemovesItselfSilently) {
    auto* first = GameObject::Create("one")->AddComponent<GameFlowService>();
    Ref<GameObject> second = GameObject::Create("two");
    second->AddComponent<GameFlowService>();
    StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameFlowService::Instance.Get(), first);
    // Dropping a duplicate is normal when scenes are reloaded, so it must not be reported as an
    // error.
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(SingletonTest, FxServiceFindsTheMainCameraOrSaysItIsMissing) {
    GameObject::Create("fx")->AddComponent<FxService>();
    EXPECT_TRUE(FxService::Instance);
    EXPECT_FALSE(FxService::Instance->mainCamera);
    EXPECT_EQ(log->Errors(), std::vector<std::string>{"Main Camera was not found"});

    // Destruction takes effect at the end of the frame, so a frame is stepped before the next
    // service is created. Otherwise the old one would still hold Instance.
    Destroy(&FxService::Instance->gameObject());
    StepFrames(1);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The tag and the Camera must be in place before fx2 is added: the lookup happens while the
    // component is being added, and no frame is stepped before its result is read.
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    GameObject::Create("fx2")->AddComponent<FxService>();
    EXPECT_EQ(FxService::Instance->mainCamera.Get(), camera);
    EXPECT_EQ(log->Count("use the virtual-camera system"), 1u);

    // With a brain on the main camera there is nothing to ask for.
    Destroy(&FxService::Instance->gameObject());
    StepFrames(1);
    cameraObject->AddComponent<CameraBrain>();
    GameObject::Create("fx3")->AddComponent<FxService>();
    // The log is not cleared between the services, so a total still at 1 means that the third one
    // added no message.
    EXPECT_EQ(log->Count("use the virtual-camera system"), 1u);
}

TEST_F(SingletonTest, GameSettingsSetsSixtyFramesAndNoVerticalSync) {
    // The values are read with no frame stepped, so they have to be applied as the component is
    // created.
    GameObject::Create("settings")->AddComponent<GameSettings>();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Application::vSyncCount, 0);
}

TEST_F(SingletonTest, PersistentRootSurvivesLoadsOwnsTheSdkEventsAndDropsItsLaterCopy) {
    engine->SetBuildList(
        {std::make_shared<CodeScene>(
             "boot", [] { GameObject::Create("root")->AddComponent<BrovintelPersistentRoot>(); }),
         std::make_shared<CodeScene>("selector", [] {}), std::make_shared<CodeScene>("game", [] {
             GameObject::Create("flow")->AddComponent<GameFlowService>();
         })});
    LoadScene(0);
    Ref<BrovintelPersistentRoot> root = BrovintelPersistentRoot::BrovPersistentRoot;
    ASSERT_TRUE(root);
    ASSERT_TRUE(BrovintelPersistentRoot::BrovSdkEvents);
    // The events component sits on the root's own object, so it lives through scene loads together
    // with the root and listeners added once stay connected.
    EXPECT_EQ(BrovintelPersistentRoot::BrovSdkEvents->gameObject().name, "root");

    std::vector<int> announced;
    BrovintelPersistentRoot::BrovSdkEvents->OnLevelLoaded.AddListener(
        [&](int level) { announced.push_back(level); });
    // This stored level is the number that the announcement is expected to carry later, not the
    // build index of the scene.
    SaveData::Instance().SetLevel(3);
    LoadScene(0);  // the boot scene again: its copy of the root removes itself
    StepFrames(1);
    EXPECT_EQ(BrovintelPersistentRoot::BrovPersistentRoot.Get(), root.Get());
    EXPECT_EQ(FindObjectsOfType<BrovintelPersistentRoot>().size(), 1u);

    // Drops whatever the earlier loads may have announced, so that the checks below see just
    // scenes 1 and 2.
    announced.clear();
    LoadScene(1);
    // One frame is enough for an announcement, as scene 2 shows below. Waiting two makes the
    // silence here meaningful.
    StepFrames(2);
    EXPECT_TRUE(announced.empty());  // the level selector is not announced
    LoadScene(2);
    EXPECT_TRUE(announced.empty());  // one frame later
    StepFrames(1);
    EXPECT_EQ(announced, std::vector<int>{3});
}

// Scene 2 again, the index that is announced in the test above, but with no GameFlowService in it.
// The missing service costs one error and the listener is not called.
TEST_F(SingletonTest, SdkEventsWithoutGameFlowLogsAndAnnouncesNothing) {
    engine->SetBuildList(
        {std::make_shared<CodeScene>(
             "boot", [] { GameObject::Create("root")->AddComponent<BrovintelPersistentRoot>(); }),
         std::make_shared<CodeScene>("selector", [] {}), std::make_shared<CodeScene>("bare", [] {})});
    LoadScene(0);
    int announced = 0;
    // The listener can be added only after the boot scene has loaded, because that load creates
    // the events component.
    BrovintelPersistentRoot::BrovSdkEvents->OnLevelLoaded.AddListener([&](int) { ++announced; });
    LoadScene(2);
    StepFrames(2);
    EXPECT_EQ(announced, 0);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("GameFlowService"), std::string::npos);
}

TEST_F(SingletonTest, ColorLogLineIsSixPiecesWithoutSeparators) {
    // The capture still records lines while console printing is off.
    Debug::SetConsoleEnabled(false);
    TarvuUtility::BrovintelLogs::ShowColorLog("Id", 42, "green");
    TarvuUtility::BrovintelLogs::GameFlowMissing();
    ASSERT_EQ(log->Lines().size(), 2u);
    // Colour markup is stripped from the recorded text. The two spaces are both part of the
    // format: one ends "Id : " and the other comes before 42.
    EXPECT_EQ(log->Lines()[0].text, "Id :  42");
    // On a terminal the same markup becomes escape codes: green is 32, and the closing tag resets
    // with 0.
    EXPECT_EQ(MarkupToAnsi("<color=green>Id : </color> 42"), "\x1b[32mId : \x1b[0m 42");
    EXPECT_TRUE(log->Lines()[1].text.starts_with("Game flow service is missing  :  "));
}

}  // namespace
