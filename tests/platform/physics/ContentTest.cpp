/*
 * Checks that physics components described in JSON content behave as real bodies once loaded.
 * Scenes and prefabs are written as text, loaded through the content system, stepped for some
 * seconds and judged by where the objects come to rest, so a field that is read but not passed on
 * to physics shows up as a wrong height. Other tests load the project's own settings to check its
 * layer collision matrix, and feed in bad fields to check the error messages. Physics settings and
 * tags are static state shared by the tests, so the fixture resets them on both sides of each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/EngineTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonScene.h"
#include "platform/content/Prefab.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Tags.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

// Counts the colliders that enter its trigger.
class EnterCounter : public Behaviour {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

class PhysicsContentTest : public test::ContentWorld {
protected:
    void SetUp() override {
        // The resets come before the base SetUp so that the world starts from default settings,
        // whatever ran earlier in the process.
        Physics::ResetSettings();
        Tags::Reset();
        ContentWorld::SetUp();
        // Fixes the step at 50 per second, so StepSeconds(3) stands for 150 steps.
        Time::fixedDeltaTime = 0.02f;
        RegisterEngineTypes();
        // Registering the class under this name lets scene JSON create it through its "type"
        // field, just like an engine component.
        TypeRegistry::Global().Add<EnterCounter>("EnterCounter");
    }
    void TearDown() override {
        // The world goes down first and the shared settings are reset afterwards, so no live body
        // sees them change.
        ContentWorld::TearDown();
        Physics::ResetSettings();
        Tags::Reset();
    }

    // Gives the object's own origin, not the centre of its collider; the two differ for Ball. The
    // name must exist, since the result of Find is used unchecked.
    static float Height(const std::string& name) { return GameObject::Find(name)->transform().Position().y; }
};

TEST_F(PhysicsContentTest, SceneBodiesFallLandAndFireTheTriggerWithTheirContentFields) {
    Write("models/Drum.json", R"({"name": "Drum", "parts": [{"shape": "Cylinder", "size": [1, 2, 1]}]})");
    Write("models/Dome.json", R"({"name": "Dome", "parts": [{"shape": "Sphere", "size": [2, 2, 2]}]})");
    // The offset of -0.5 puts the top face of this 1-unit-thick part at the model's origin, so
    // things resting on the Slab object at y 0 stand on y 0.
    Write("models/Slab.json",
          R"({"name": "Slab", "parts": [{"shape": "Cube", "size": [4, 1, 4], "offset": [0, -0.5, 0]}]})");
    // Each group sits apart from the others so that they don't disturb one another: the Floor
    // covers x from -10 to 10, Slab with Crate and Drum is around x 30, and Dome with Pebble is at
    // x -30. Both Floor and Slab have their top at y 0, which makes the resting heights below easy
    // to derive.
    LoadSceneText(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 1}]},
      {"name": "Box", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                      {"type": "Rigidbody", "mass": 2, "constraints": ["FreezeRotation"], "interpolation": "Interpolate"}]},
      {"name": "Trigger", "transform": {"position": [0, 0.75, 0]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1.5, 2]}, {"type": "EnterCounter"}]},
      {"name": "Ball", "transform": {"position": [4, 2, 0]},
       "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]}, {"type": "Rigidbody"}]},
      {"name": "Log", "transform": {"position": [-4, 2, 0]},
       "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 0},
                      {"type": "Rigidbody", "constraints": "FreezeRotation"}]},
      {"name": "Floater", "transform": {"position": [0, 3, 4]},
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Slab", "transform": {"position": [30, 0, 0]},
       "components": [{"type": "MeshCollider", "model": "models/Slab.json"}]},
      {"name": "Crate", "transform": {"position": [30, 2, 0]},
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "constraints": 112}]},
      {"name": "Drum", "transform": {"position": [31, 3, 0]},
       "components": [{"type": "MeshCollider", "model": "models/Drum.json", "convex": true},
                      {"type": "Rigidbody", "constraints": "FreezeRotation"}]},
      {"name": "Dome", "transform": {"position": [-30, 0, 0]},
       "components": [{"type": "MeshCollider", "model": "models/Dome.json"}]},
      {"name": "Pebble", "transform": {"position": [-30, 3, 0]},
       "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
      {"name": "Anchor", "id": "anchor", "transform": {"position": [0, 4, -4]},
       "components": [{"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Hanging", "transform": {"position": [0, 3, -4]},
       "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody"},
                      {"type": "ConfigurableJoint", "connectedBody": "#anchor",
                       "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                       "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked",
                       "xDrive": {"positionSpring": 0, "positionDamper": 1}}]}
    ]})");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    auto* box = Find<Rigidbody>("Box");
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->mass, 2);
    EXPECT_EQ(box->constraints, FreezeRotation);
    EXPECT_EQ(box->interpolation, RigidbodyInterpolation::Interpolate);
    // Crate gives its constraints as the number 112, Box as a list of names and Drum as a single
    // string. All are accepted forms, and 112 must equal the FreezeRotation flags.
    EXPECT_EQ(Find<Rigidbody>("Crate")->constraints, FreezeRotation);
    // The "#anchor" reference is resolved by the object's id, not its name, and ends up as that
    // object's Rigidbody.
    EXPECT_EQ(Find<ConfigurableJoint>("Hanging")->connectedBody.Get(), Find<Rigidbody>("Anchor"));

    StepSeconds(3);
    // A cube with sides of 1 rests with its centre at half its height, 0.5.
    EXPECT_NEAR(Height("Box"), 0.5f, 0.05f);
    // The box falls into the trigger volume, which reaches from y 0 to 1.5, and comes to rest
    // inside it. A count of 1 shows that staying there does not enter again.
    EXPECT_EQ(Find<EnterCounter>("Trigger")->enters, 1);
    // The sphere's offset centre and the capsule's axis reach the Bullet shapes.
    EXPECT_NEAR(Height("Ball"), 0, 0.05f);
    // Direction 0 lays the capsule along x, so it rests at its radius of 0.25. Had the axis been
    // lost and the capsule stood upright, its height of 3 would hold the centre at 1.5.
    EXPECT_NEAR(Height("Log"), 0.25f, 0.05f);
    EXPECT_NEAR(Height("Floater"), 3, 1e-3f);
    EXPECT_NEAR(Height("Crate"), 0.5f, 0.05f);
    // The cylinder is 2 high, so its centre rests at 1 on the slab.
    EXPECT_NEAR(Height("Drum"), 1, 0.05f);
    // The dome is a sphere of diameter 2 centred at y 0, so its top is at 1; the pebble's radius
    // of 0.25 puts its centre at 1.25.
    EXPECT_NEAR(Height("Pebble"), 1.25f, 0.05f);
    // With all six axes locked to the kinematic anchor at y 4, the body keeps the offset of 1
    // below that it was loaded with, although gravity acts on it.
    EXPECT_NEAR(Height("Hanging"), 3, 0.05f);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(PhysicsContentTest, PrefabInstancesAndClonesAreIndependentBodies) {
    Write("prefabs/Crate.json", R"({"name": "Crate", "components": [
        {"type": "BoxCollider", "size": [2, 2, 2], "bounciness": 0},
        {"type": "Rigidbody", "drag": 0.5, "constraints": ["FreezeRotation"]}],
      "children": [{"name": "Lid", "transform": {"position": [0, 1.25, 0]},
                    "components": [{"type": "SphereCollider", "radius": 0.25}]}]})");
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    // The floor is 1 thick and centred at -0.5, so its top is at y 0.
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    auto prefab = AssetStore::Global().Load<Prefab>("prefabs/Crate.json");
    ASSERT_TRUE(prefab);
    GameObject* first = Instantiate(*prefab, Vector3(-5, 3, 0), Quaternion(1, 0, 0, 0));
    GameObject* second = Instantiate(*prefab, Vector3(5, 3, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(first && second);
    StepSeconds(2);
    // This clones a live object that has already fallen and settled, not the prefab. The copy must
    // start at the position given here and fall as a body of its own.
    GameObject* third = Instantiate(*second, Vector3(0, 3, 5), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(third);
    StepSeconds(2);
    for (GameObject* crate : {first, second, third}) {
        // The box is 2 high, so a resting crate has its centre at 1.
        EXPECT_NEAR(crate->transform().Position().y, 1, 0.05f) << crate->name;
        auto* body = crate->GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(body->drag, 0.5f);
        // Comparing with the crate's own body would catch a clone whose colliders still belonged
        // to the body it was copied from.
        EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), body);
        auto* lid = crate->transform().GetChild(0)->gameObject().GetComponent<SphereCollider>();
        // The lid has no Rigidbody, so its collider must attach to the one on its parent.
        EXPECT_EQ(lid->attachedRigidbody(), body) << crate->name;
    }
    EXPECT_NE(first->GetComponent<Rigidbody>(), second->GetComponent<Rigidbody>());

    // The lid sits on top of each crate's own body: a ray from above meets it at 2.5.
    RaycastHit hit;
    // The ray falls on the third crate, the clone at z 5. Its centre is at 1, the lid's centre
    // 1.25 higher and the lid's radius 0.25, which add up to 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 0.01f);

    // Pushing one crate along z must leave the others where they are. At x -5 its path runs clear
    // of the crates at x 5 and x 0, so a shift in those would mean shared state, not a collision.
    first->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
    StepSeconds(0.5f);
    EXPECT_GT(first->transform().Position().z, 0.5f);
    EXPECT_NEAR(second->transform().Position().z, 0, 1e-3f);
    EXPECT_NEAR(third->transform().Position().z, 5, 1e-3f);
}

// The shipped settings: a held item passes through its carrier, furniture lying in the world does not.
TEST_F(PhysicsContentTest, ShippedCollisionMatrixLetsHeldItemsPassThroughThePlayer) {
    // Points the content root at the source tree's content folder, so that the project's own
    // settings are loaded rather than files written by the test.
    Content::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content");
    ASSERT_TRUE(ProjectSettings::Load());
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    int player = LayerMask::NameToLayer("Player");
    int hold = LayerMask::NameToLayer("Item/Hold");
    int core = LayerMask::NameToLayer("Item/Core");
    // A negative result means the name is not a known layer. The check stops the test before such
    // a value is used as a layer below.
    ASSERT_TRUE(player >= 0 && hold >= 0 && core >= 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(hold, player));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(core, player));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(hold, LayerMask::NameToLayer("House/Block")));
    // The homeowner's pickup trigger takes a held item out of the player's hands.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(hold, LayerMask::NameToLayer("Enemy")));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Grid/Cell"), player));

    // The "player" is a wide slab with its top at y 0, so the layer matrix shows itself as falling
    // through or coming to rest.
    GameObject* body = GameObject::Create("Player");
    body->layer = player;
    body->transform().SetPosition({0, -0.5f, 0});
    body->AddComponent<BoxCollider>()->size = {20, 1, 20};
    auto drop = [](const std::string& name, int layer, float x) {
        GameObject* item = GameObject::Create(name);
        item->layer = layer;
        item->transform().SetPosition({x, 2, 0});
        item->AddComponent<BoxCollider>();
        item->AddComponent<Rigidbody>();
    };
    // Both items are the same 1-unit box dropped from y 2, four units apart. Only their layers
    // differ, so the layers must explain the different results.
    drop("Held", hold, -2);
    drop("Lying", core, 2);
    StepSeconds(1.5f);
    // The slab's underside is at -1, so a centre below that has gone right through.
    EXPECT_LT(Height("Held"), -1);
    EXPECT_NEAR(Height("Lying"), 0.5f, 0.05f);
}

// Each bad value is one error line (file, JSON path, what was expected); the field keeps its
// default and the rest of the scene loads.
TEST_F(PhysicsContentTest, BadPhysicsFieldsGiveOneContentErrorEach) {
    struct Case {
        // The component is JSON text placed into the scene as it stands, the path is where the
        // error must point inside that component, and the expected text need only be part of the
        // message.
        std::string component;
        std::string path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"type": "Rigidbody", "mass": "heavy"})", "mass", "expected a number, got the string \"heavy\""},
        {R"({"type": "Rigidbody", "constraints": ["FreezeSideways"]})", "constraints",
         "expected a list of None, FreezePositionX"},
        {R"({"type": "Rigidbody", "constraints": 1})", "constraints", "(or the flags as a number)"},
        {R"({"type": "Rigidbody", "interpolation": "Smooth"})", "interpolation",
         "expected one of None, Interpolate (or its number)"},
        {R"({"type": "Rigidbody", "isKinematic": 1})", "isKinematic", "expected true or false"},
        {R"({"type": "BoxCollider", "size": [1, 2]})", "size", "expected [x, y, z], got a list"},
        {R"({"type": "SphereCollider", "radius": [1]})", "radius", "expected a number"},
        {R"({"type": "CapsuleCollider", "direction": "Y"})", "direction", "expected a whole number"},
        {R"({"type": "BoxCollider", "isTrigger": "yes"})", "isTrigger", "expected true or false"},
        {R"({"type": "SphereCollider", "bounce": 1})", "bounce", "unknown field"},
        {R"({"type": "MeshCollider", "triangles": [0, 1, "2"]})", "triangles[2]", "expected a whole number"},
        {R"({"type": "MeshCollider", "model": 3})", "model", "expected a content path, or null"},
        {R"({"type": "ConfigurableJoint", "xMotion": "Stuck"})", "xMotion",
         "expected one of Locked, Limited, Free (or its number)"},
        {R"({"type": "ConfigurableJoint", "connectedBody": "#nobody"})", "connectedBody",
         "no object has id 'nobody'"},
        {R"({"type": "ConfigurableJoint", "connectedBody": "#plain"})", "connectedBody", "a Rigidbody"},
        {R"({"type": "ConfigurableJoint", "angularXDrive": {"spring": 3}})", "angularXDrive.spring",
         "unknown field"},
    };
    // This object takes index 0, so case i becomes objects[i + 1]. It has no Rigidbody on purpose,
    // as the target of the "#plain" case: the id resolves, but the needed component is not there.
    std::string objects = R"({"name": "Plain", "id": "plain"})";
    for (size_t i = 0; i < cases.size(); ++i) {
        // The leading comma is valid for every case because the plain object already opens the
        // list.
        objects +=
            ",\n{\"name\": \"Case" + std::to_string(i) + "\", \"components\": [" + cases[i].component + "]}";
    }
    LoadSceneText("{\"objects\": [" + objects + "]}");
    for (size_t i = 0; i < cases.size(); ++i) {
        // For case 0 this gives "scenes/Test.json: objects[1].components[0].mass: ". The closing
        // colon makes the path match in full, not as the start of a longer one.
        std::string line =
            "scenes/Test.json: objects[" + std::to_string(i + 1) + "].components[0]." + cases[i].path + ": ";
        bool found = false;
        for (const std::string& error : log->Errors()) {
            // Both parts must occur in the same error; finding them in two different lines would
            // prove nothing.
            found = found || (error.find(line) != std::string::npos &&
                              error.find(cases[i].expected) != std::string::npos);
        }
        EXPECT_TRUE(found) << line << cases[i].expected;
    }
    // Every case has its own object index and so matches a different line. With all of them found,
    // an equal count rules out a second error for any case.
    EXPECT_EQ(log->Errors().size(), cases.size());
    // The names follow positions in the case list: 0 is the mass, 1 the constraints, 5 the box
    // size and 12 the xMotion. Inserting a case earlier in the list shifts these numbers.
    EXPECT_FLOAT_EQ(Find<Rigidbody>("Case0")->mass, 1);
    EXPECT_EQ(Find<Rigidbody>("Case1")->constraints, RigidbodyConstraintsNone);
    EXPECT_EQ(Find<BoxCollider>("Case5")->size, Vector3(1));
    EXPECT_EQ(Find<ConfigurableJoint>("Case12")->xMotion, ConfigurableJointMotion::Free);
}

}  // namespace
