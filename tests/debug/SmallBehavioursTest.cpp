/*
 * Drives small scene components and the screenshot key through simulated frames of a test world,
 * then compares transforms, flags, log lines and files with values worked out by hand. Most cases
 * build an object switched off, add the component and set its fields, then activate it, so that
 * its first step already sees those fields. StepSeconds and StepFrames move the time on between
 * set-up and checks. Two cases depend on random draws and therefore check counts within wide
 * bounds. The screenshot case has its own fixture with a real graphics context and looks at the
 * PNG files left in the data folder.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "debug/LookCamera.h"
#include "debug/NoRenderer.h"
#include "debug/ParentNULL.h"
#include "debug/Rotater.h"
#include "debug/Screenshot.h"
#include "debug/UpdateSiblingIndex.h"
#include "debug/VfxManager.h"
#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class SmallBehavioursTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
    }

    // An inactive object, so that fields are set before its creation step.
    static GameObject* Inactive(const std::string& name) {
        // The caller must activate the object itself once the fields are set; until then its
        // components do not start.
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        return object;
    }
};

// "screenshot " + an identifier in its 8-4-4-4-12 lowercase hex form + ".png".
bool IsShotName(const std::string& name) {
    const std::string prefix = "screenshot ", suffix = ".png";
    // A full name has 11 + 36 + 4 = 51 characters. Checking the length first keeps the indexing
    // below in range and stops prefix and suffix from overlapping in a short name.
    if (name.size() != prefix.size() + 36 + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    for (size_t i = 0; i < 36; ++i) {
        char c = name[prefix.size() + i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The whole || expression belongs to the non-dash branch. A dash position accepts a dash
        // alone; the other 32 positions accept 0-9 and a-f, with capitals refused by the isupper
        // test.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(c)) return false;
    }
    return true;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SmallBehavioursTest, RotaterSpinsAtItsSpeedsAndReversesOnlyWhenAsked) {
    std::vector<Rotater*> steady, random;
    // Thirty of each kind, because a reversal is drawn at random per object: one spinner could not
    // tell "sometimes" from "never" or "always".
    for (int i = 0; i < 30; ++i) {
        for (bool reverse : {false, true}) {
            GameObject* object = Inactive("Spinner");
            auto* rotater = object->AddComponent<Rotater>();
            rotater->randomReverse = reverse;
            rotater->y = 90;
            object->SetActive(true);
            (reverse ? random : steady).push_back(rotater);
        }
    }
    StepSeconds(0.5f);
    for (Rotater* rotater : steady) {
        EXPECT_EQ(rotater->y, 90);
        EXPECT_NEAR(rotater->transform().EulerAngles().y, 45, 0.01f);  // half a second at 90 per second
    }
    int reversed = 0;
    for (Rotater* rotater : random) {
        EXPECT_EQ(std::abs(rotater->y), 90);
        if (rotater->y < 0) {
            ++reversed;
            // A turn of -45 degrees reads back as 315, since the angles are reported from 0 up to
            // 360.
            EXPECT_NEAR(rotater->transform().EulerAngles().y, 360 - 45, 0.01f);
        }
    }
    // The expected count is 10; accepting 4 to 19 leaves room for the draw and still fails if none
    // or all of them reverse.
    EXPECT_GT(reversed, 3);  // about one in three of 30
    EXPECT_LT(reversed, 20);

    // Another transform spins when one is set, about its own axes.
    GameObject* wheel = GameObject::Create("Wheel");
    // The yaw is what tells own axes from world axes: it points the wheel's x axis along world -z.
    // A spin about that axis leaves Right() where it is, while one about world x would tilt it.
    // Half a second at 60 per second gives the 30 degrees checked below.
    wheel->transform().SetEulerAngles({0, 90, 0});
    GameObject* object = Inactive("Driver");
    auto* driver = object->AddComponent<Rotater>();
    driver->_transform = &wheel->transform();
    driver->x = 60;
    object->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_EQ(object->transform().EulerAngles(), Vector3(0));
    ExpectNear(wheel->transform().Right(), {0, 0, -1});  // the yawed wheel's own x axis
    EXPECT_NEAR(wheel->transform().LocalEulerAngles().x, 30, 0.01f);
}

TEST_F(SmallBehavioursTest, UpdateSiblingIndexReordersThreeSecondsInAndClampsPastTheEnd) {
    GameObject* parent = GameObject::Create("Panel");
    std::vector<GameObject*> children;
    for (int i = 0; i < 4; ++i) {
        children.push_back(Inactive("Child" + std::to_string(i)));
        children.back()->transform().SetParent(&parent->transform());
    }
    // Place 2 counts after the move: taking Child0 out leaves 1, 2, 3, and putting it back at 2
    // gives 1, 2, 0, 3. The 9 lies past the last place, 3, so Child3 stays at the end without an
    // error.
    children[0]->AddComponent<UpdateSiblingIndex>()->id = 2;
    children[3]->AddComponent<UpdateSiblingIndex>()->id = 9;
    for (GameObject* child : children) child->SetActive(true);
    // The two steps end at 2.9 and 3.1 seconds, one on each side of the three-second mark, so both
    // a move too early and a move too late fail.
    StepSeconds(2.9f);
    EXPECT_EQ(children[0]->transform().GetSiblingIndex(), 0);
    StepSeconds(0.2f);
    std::vector<std::string> order;
    for (Transform* child : parent->transform().Children()) order.push_back(child->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Child1", "Child2", "Child0", "Child3"}));
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(SmallBehavioursTest, ParentNullDetachesKeepingTheWorldPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* child = Inactive("Child");
    // With false the child keeps its local values instead of its world pose. The parent's yaw
    // turns the local offset (0, 0, 2) into (2, 0, 0), which added to (1, 2, 3) gives the world
    // position (3, 2, 3) expected below.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 2});
    child->AddComponent<ParentNULL>();
    child->SetActive(true);
    // The pose is read while the child still hangs on its parent, to be compared after the
    // detaching frame.
    Vector3 position = child->transform().Position();
    Vector3 forward = child->transform().Forward();
    StepFrames(1);
    EXPECT_EQ(child->transform().Parent(), nullptr);
    ExpectNear(child->transform().Position(), position);
    ExpectNear(position, {3, 2, 3});
    ExpectNear(child->transform().Forward(), forward);
}

TEST_F(SmallBehavioursTest, NoRendererSwitchesTheRendererOffUnlessDisabled) {
    for (bool disable : {false, true}) {
        GameObject* object = Inactive("Hidden");
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Primitive(PrimitiveType::Cube);
        object->AddComponent<NoRenderer>()->disable = disable;
        object->SetActive(true);
        // The flag turns the component itself off, so the renderer stays enabled exactly when
        // disable is true.
        EXPECT_EQ(renderer->IsEnabled(), disable);
    }
    EXPECT_TRUE(log->Errors().empty());
    // This object is active from the start, so the component runs as it is added, finds no
    // renderer and logs its one error without a frame being stepped.
    GameObject::Create("Bare")->AddComponent<NoRenderer>();
    EXPECT_EQ(log->Errors().size(), 1u);
}

TEST_F(SmallBehavioursTest, LookCameraFacesTheMainCameraTippedAndTurned) {
    GameObject* camera = GameObject::Create("Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
    GameObject* sign = GameObject::Create("Sign");
    auto* look = sign->AddComponent<LookCamera>();
    StepFrames(1);
    EXPECT_EQ(look->cam.Get(), &camera->transform());
    // Looking at the camera behind it is a half turn; the extra half turn undoes it and the
    // 45 degrees tip the face down toward the ground ahead.
    ExpectNear(sign->transform().Forward(), {0, -0.7071f, 0.7071f});

    // From the origin the camera now lies along +x; the half turn gives -x and the 45 degree tip
    // shares the length between -x and -y, 0.7071 each.
    camera->transform().SetPosition({10, 0, 0});
    StepFrames(1);
    ExpectNear(sign->transform().Forward(), {-0.7071f, -0.7071f, 0});

    Destroy(camera);
    StepFrames(2);
    EXPECT_TRUE(log->Errors().empty());  // a camera gone later is not an error every frame
    // With no camera left to find, three frames must still give a single error, not one per frame.
    GameObject::Create("Lonely")->AddComponent<LookCamera>();
    StepFrames(3);
    EXPECT_EQ(log->Errors().size(), 1u);
}

TEST_F(SmallBehavioursTest, VfxManagerPlaysEffectsWhereAsked) {
    Scripts_Vfx::VfxManager& vfx = Scripts_Vfx::VfxManager::Instance();
    EXPECT_EQ(vfx.gameObject().name, "Scripts_Vfx.VfxManager");
    auto effect = [](const char* name) {
        GameObject* object = GameObject::Create(name);
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->loop = false;
        return system;
    };
    vfx.directionalBlood = effect("Directional");
    vfx.criticalBloodSplash = effect("Critical");
    vfx.hugeBloodSplash = effect("Huge");
    vfx.DustPoof = effect("Dust");
    EXPECT_EQ(vfx.GetCameraTransform(), nullptr);

    int directional = 0;
    for (int i = 0; i < 40; ++i) {
        Vector3 at(static_cast<float>(i), 0, 1);
        // No frame passes between turns, so an effect started by the last call would still be
        // playing. Stopping both makes IsPlaying() show what this call chose.
        vfx.directionalBlood->Stop();
        vfx.criticalBloodSplash->Stop();
        vfx.PlayDirectionalBlood(at);
        bool sprayed = vfx.directionalBlood->IsPlaying();
        // Exactly one of the two may play: the check fails both when neither starts and when both
        // do.
        EXPECT_NE(sprayed, vfx.criticalBloodSplash->IsPlaying());
        ExpectNear((sprayed ? vfx.directionalBlood : vfx.criticalBloodSplash)->transform().Position(), at);
        directional += sprayed ? 1 : 0;
    }
    // Six in ten of 40 is 24; 16 to 35 is accepted, so that chance does not fail the test but a
    // fixed choice does.
    EXPECT_GT(directional, 15);  // six in ten
    EXPECT_LT(directional, 36);
    // A new object faces +z, so facing straight up shows that the manager turned the effect as
    // well as moving it.
    ExpectNear(vfx.directionalBlood->transform().Forward(), {0, 1, 0});

    vfx.PlayBloodHugeSplash({1, 2, 3});
    vfx.PlayDustPoof({4, 5, 6});
    EXPECT_TRUE(vfx.hugeBloodSplash->IsPlaying());
    EXPECT_TRUE(vfx.DustPoof->IsPlaying());
    ExpectNear(vfx.hugeBloodSplash->transform().Position(), {1, 2, 3});
    ExpectNear(vfx.DustPoof->transform().Position(), {4, 5, 6});
}

// Screenshots need the real renderer: an offscreen GL context.
class ScreenshotKeyTest : public test::RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        RegisterGameTypes();
        StartGpu(GraphicsContext::Api::OpenGL33, 64, 96);
        // A skip in SetUp also keeps the test body from running, so a machine without a graphics
        // context reports a skip and the lines below never work on a null context.
        if (!context) GTEST_SKIP() << "no offscreen GL context";
        GameObject* camera = GameObject::Create("Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
    }
    // Callers look at the folder straight afterwards, so the six frames have to cover both the key
    // press and the writing of the file.
    void PressL() {
        engine->GetSystem<InputSystem>()->Script().Key(KeyCode::L, 0, 0.05f);
        StepFrames(6);
    }
    std::set<std::string> Shots(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        // The iterator does not descend, so shots in a subfolder are not counted for its parent.
        // It throws if the folder does not exist.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(ScreenshotKeyTest, EachPressWritesANewlyNamedPngInTheDataFolder) {
    auto* shooter = GameObject::Create("Shooter")->AddComponent<Screenshot>();
    shooter->size = 2;
    PressL();
    PressL();
    std::set<std::string> shots = Shots(dataDir);
    // Two presses sharing one name would leave a single file, so the count of 2 also proves that
    // the names differ.
    ASSERT_EQ(shots.size(), 2u);
    for (const std::string& shot : shots) EXPECT_TRUE(IsShotName(shot)) << shot;
    EXPECT_TRUE(shots.contains(shooter->fileName));
    EXPECT_GT(std::filesystem::file_size(dataDir / shooter->fileName), 0u);

    // The same identifiers again (a repeated seed) never overwrite an earlier shot.
    Random::InitState(1234);
    PressL();
    EXPECT_EQ(Shots(dataDir).size(), 3u);

    shooter->path = "shots/";
    PressL();
    EXPECT_EQ(Shots(dataDir / "shots").size(), 1u);
    shooter->path = "../";
    PressL();
    // The refused path costs a log line but not the picture: it lands in the data folder itself,
    // raising the count there from 3 to 4. The shot in the subfolder is not part of that count.
    EXPECT_EQ(log->Count("leads out of the data folder"), 1u);
    EXPECT_EQ(Shots(dataDir).size(), 4u);
}

}  // namespace
