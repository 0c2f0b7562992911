/*
 * Runs a puppet inside the engine's shared physics world and checks how its muscle bodies meet
 * everything else there. The fixture puts a floor, a rigged and animated character, its puppet and
 * a walker in place; tests then advance physics in steps. The puppet is built during those steps,
 * so each test steps before it relies on the muscles. Muscles are raw Bullet bodies and not engine
 * colliders, which is why they can push things yet stay unseen by queries and callbacks.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/Puppet.h"
#include "tests/support/PhysicsFixture.h"

namespace hh {
namespace {

// Walks its object along `velocity` each physics step, as a character body would.
class Walker : public Behaviour {
public:
    Vector3 velocity{0};
    // Moving in world space keeps the path independent of the way the character faces.
    void FixedUpdate() override { transform().Translate(velocity * Time::deltaTime, Space::World); }
};

bool InWorld(btDiscreteDynamicsWorld& world, btCollisionObject* object) {
    // Bullet's linear search returns the array's size when it finds nothing, so an index below the
    // object count means the body is present.
    return world.getCollisionObjectArray().findLinearSearch(object) < world.getNumCollisionObjects();
}

// Puppets in the engine's physics world: their muscles meet the scene's bodies by the project's
// collision matrix and stay out of the physics callbacks and queries.
class PuppetPhysicsTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(10, "Item/Core");
        LayerMask::SetLayerName(14, "Player");
        Floor();
        character = GameObject::Create("Character");
        // The layer decides which bodies the muscles may touch, so it is set before the puppet is
        // added.
        character->layer = 14;
        character->AddComponent<HumanoidRig>();
        character->AddComponent<Animator>()->SetController(AnimatorController::LoadNamed("Player"));
        puppet = character->AddComponent<Puppet>();
        walker = character->AddComponent<Walker>();
    }

    GameObject* character = nullptr;
    Puppet* puppet = nullptr;
    Walker* walker = nullptr;
};

TEST_F(PuppetPhysicsTest, MusclesLiveInThePhysicsWorldAndStayOutOfQueries) {
    Steps(2);
    ASSERT_TRUE(puppet->IsBuilt());
    btDiscreteDynamicsWorld& world = PhysicsSystem::Current()->World();
    for (const Muscle& muscle : puppet->muscles) {
        ASSERT_NE(muscle.body, nullptr);
        EXPECT_TRUE(InWorld(world, muscle.body));
    }
    // The active puppet stands on its pose in the shared world.
    Steps(100);
    // Muscle 0 is the pelvis. After 100 more steps under gravity it must still be at standing
    // height.
    EXPECT_NEAR(puppet->MuscleBonePosition(0).y, 0.95f, 0.05f);
    // The ray crosses the character at a height of 1, and the sphere encloses its middle without
    // reaching the floor. Either would report the muscles if queries could see them.
    EXPECT_FALSE(Physics::Raycast({-2, 1, 0}, {1, 0, 0}));
    std::array<Ref<Collider>, 4> found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 0.5f, found), 0);

    // Disabled, the muscles leave the world.
    puppet->SetEnabled(false);
    EXPECT_FALSE(InWorld(world, puppet->muscles[0].body));
}

// One way of allowing or forbidding contact. The setUp function runs once the muscles and the box
// exist, and pushed says whether the walk should then move the box.
struct PushCase {
    const char* name;
    std::function<void(Puppet&, Collider&)> setUp;
    bool pushed;
};

TEST_F(PuppetPhysicsTest, KinematicMusclesPushBodiesTheMatrixAndIgnoresAllow) {
    const PushCase cases[] = {
        {"layers meet", [](Puppet&, Collider&) {}, true},
        {"matrix keeps the layers apart", [](Puppet&, Collider&) { Physics::IgnoreLayerCollision(14, 10); },
         false},
        {"collisions with the box ignored", [](Puppet& p, Collider& box) { p.IgnoreCollisions(box, true); },
         false},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The character is shared by the cases and has walked off in the previous one, so it
        // returns to the start while each case gets a new box.
        character->transform().SetPosition({0, 0, 0});
        Rigidbody& box = DynamicBox("Box", {0, 0.2f, 0.8f}, Vector3(0.4f));
        box.gameObject().layer = 10;
        auto* events = box.gameObject().AddComponent<test::EventLog>();
        puppet->mode = PuppetMode::Kinematic;
        // These steps let the puppet take up kinematic mode before the case changes its
        // collisions.
        Steps(3);
        ASSERT_TRUE(puppet->IsBuilt());
        c.setUp(*puppet, *box.GetComponent<Collider>());
        walker->velocity = {0, 0, 1.5f};
        Steps(75);
        walker->velocity = Vector3(0);
        // The box starts at z = 0.8, straight ahead of the walk along +Z.
        float moved = box.Position().z - 0.8f;
        if (c.pushed) {
            EXPECT_GT(moved, 0.5f);
        } else {
            EXPECT_LT(std::abs(moved), 0.02f);
        }
        // Muscles are not colliders: the box hears of nothing but the floor.
        for (const std::string& event : events->events) EXPECT_EQ(event.substr(event.find(' ')), " Floor");
        Destroy(&box.gameObject());
        // The matrix outlives the box. Left as it was, it would also keep the third case's box
        // still, hiding whether IgnoreCollisions works.
        Physics::IgnoreLayerCollision(14, 10, false);
        // The step lets the destroyed box go before the next one takes its place.
        Steps(1);
    }
}

TEST_F(PuppetPhysicsTest, TheCharactersOwnCapsuleIsNoObstacleToItsMuscles) {
    auto* body = character->AddComponent<Rigidbody>();
    // Without gravity the body has no reason to move unless something pushes it.
    body->useGravity = false;
    auto* capsule = character->AddComponent<CapsuleCollider>();
    // The capsule spans heights 0 to 1.8 and so overlaps the muscles from the start. If they
    // collided, the overlap would drive body and muscles apart, showing up as drift or speed.
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.35f;
    Steps(100);
    ASSERT_TRUE(puppet->IsBuilt());
    EXPECT_LT(glm::length(body->Position()), 0.01f);
    EXPECT_LT(glm::length(body->Velocity()), 0.01f);
    EXPECT_NEAR(puppet->MuscleBonePosition(0).y, 0.95f, 0.05f);
}

}  // namespace
}  // namespace hh
