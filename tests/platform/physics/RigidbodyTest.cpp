/*
 * Runs small physics scenes and checks where bodies and colliders end up. Each test builds objects
 * through the fixture, sets component fields, advances time with Steps, StepSeconds or StepFrames,
 * then reads the pose from the transform, the body or the Bullet object behind it. Data passes
 * both ways: a step writes simulated poses into transforms, and a pose set on a transform reaches
 * the body by the next step. The tests also cover what outlives a single body, namely pair filters
 * and the Bullet objects handed on to later bodies.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheFloorAndWritesItsPoseBack) {
    Floor();
    Rigidbody& body = DynamicBox("Crate", {0, 3, 0});
    StepSeconds(0.5f);
    // The box has 2.5 to fall before its underside meets the floor. With gravity near 9.8 that
    // takes about 0.7 seconds, so at half a second it must still be moving down.
    float midway = body.transform().Position().y;
    EXPECT_LT(midway, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    Steps(150);
    // A box of side 1 lying on a floor at height 0 has its centre at 0.5.
    EXPECT_NEAR(body.transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, GravityOffFrozenAxesAndTeleportByTransform) {
    Rigidbody& floating = DynamicBox("Floating", {0, 5, 0});
    floating.useGravity = false;
    Rigidbody& sliding = DynamicBox("Sliding", {10, 5, 0});
    sliding.useGravity = false;
    // With X and all rotation frozen and gravity off, Z is the only axis on which the velocity set
    // below can show.
    sliding.constraints = FreezePositionX | FreezeRotation;
    Steps(1);
    sliding.SetVelocity({3, 0, 2});
    sliding.SetAngularVelocity({0, 4, 0});
    // 50 steps are one second, so a velocity of 2 along Z gives a move of 2, while the 3 along X
    // and the spin of 4 must leave no trace.
    Steps(50);
    EXPECT_NEAR(floating.transform().Position().y, 5, 1e-4f);
    EXPECT_NEAR(sliding.transform().Position().x, 10, 1e-4f);
    EXPECT_NEAR(sliding.transform().Position().z, 2, 0.05f);
    EXPECT_NEAR(math::Angle(sliding.transform().Rotation(), Quaternion(1, 0, 0, 0)), 0, 1e-3f);

    // The pose is written to the transform but read back from the body, which shows that the step
    // carries an outside change into the simulation instead of overwriting it with the old pose.
    floating.transform().SetPosition({-3, 1, 2});
    Steps(1);
    EXPECT_NEAR(glm::length(floating.Position() - Vector3(-3, 1, 2)), 0, 1e-4f);
}

// 60 frames a second over 50 steps a second: without interpolation some frames show no move.
TEST_F(RigidbodyTest, InterpolationMovesTheTransformEveryFrame) {
    Rigidbody& stepped = DynamicBox("Stepped", {0, 5, 0});
    // The boxes are 3 apart on Z, so they travel side by side without touching and differ only in
    // interpolation.
    Rigidbody& smooth = DynamicBox("Smooth", {0, 5, 3});
    smooth.interpolation = RigidbodyInterpolation::Interpolate;
    for (Rigidbody* body : {&stepped, &smooth}) {
        body->useGravity = false;
        // Without drag the speed stays at 6, so the expected move per frame is a constant.
        body->drag = 0;
    }
    StepFrames(1);
    stepped.SetVelocity({6, 0, 0});
    smooth.SetVelocity({6, 0, 0});
    // A few frames pass before measuring, so that the interpolated motion is already running at
    // full speed when the first difference is taken.
    StepFrames(3);
    float lastStepped = stepped.transform().Position().x, lastSmooth = smooth.transform().Position().x;
    int still = 0;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        float x = stepped.transform().Position().x;
        // The exact comparison is intended: a frame in which no step ran leaves this transform
        // untouched. 30 frames last half a second and hold about 25 steps, so about 5 frames stand
        // still, and the check below asks for more than 3.
        still += x == lastStepped;
        lastStepped = x;
        float moved = smooth.transform().Position().x - lastSmooth;
        // At speed 6 and 60 frames a second each frame must show a move of 0.1.
        EXPECT_NEAR(moved, 6.0f / 60, 0.02f) << frame;
        lastSmooth += moved;
    }
    EXPECT_GT(still, 3);
    // The body itself is a step ahead of what the transform shows, and both move on.
    EXPECT_GE(smooth.Position().x, smooth.transform().Position().x);
    // Interpolation changes what the transform shows, not the simulation: both bodies took the
    // same steps at the same velocity and must agree on X.
    EXPECT_NEAR(smooth.Position().x, stepped.Position().x, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Floor();
    Rigidbody& pusher = DynamicBox("Pusher", {-3, 0.5f, 0});
    pusher.isKinematic = true;
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    Steps(10);
    for (int i = 0; i < 100; ++i) {
        // 100 moves of 0.04 carry the pusher from -3 to 1. One step follows each move, so the body
        // travels in small strokes and meets the crate instead of jumping over it.
        pusher.transform().Translate({0.04f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().Position().x, 1, 1e-4f);
    EXPECT_NEAR(pusher.Position().x, 1, 1e-4f);
    // The pusher's front face ends at 1.5, so a crate of side 1 that was pushed clear has its
    // centre near 2. The limit of 1.8 leaves room for slight overlap.
    EXPECT_GT(crate.transform().Position().x, 1.8f);

    // Here the order comes through the body, not the transform, and the step must write the new
    // pose back to the transform.
    pusher.MovePosition({1, 0.5f, 5});
    Steps(1);
    EXPECT_NEAR(pusher.transform().Position().z, 5, 1e-4f);
}

TEST_F(RigidbodyTest, ASleepingBodyFallsWhenTheStaticColliderUnderItMovesOrGoes) {
    Floor();
    BoxCollider& shelf = Box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    BoxCollider& stool = Box("Stool", {4, 2, 0}, {2, 0.2f, 2});
    // The shelf's top is at 2.1 and the box reaches 0.5 below its centre, so it starts just
    // touching and soon falls asleep.
    Rigidbody& onShelf = DynamicBox("On shelf", {0, 2.6f, 0});
    Rigidbody& onStool = DynamicBox("On stool", {4, 2.6f, 0});
    Steps(200);
    // Both must really be asleep here. A body still awake would fall anyway, and the test would
    // prove nothing about waking.
    ASSERT_TRUE(onShelf.IsSleeping());
    ASSERT_TRUE(onStool.IsSleeping());
    // Bullet does not move a sleeping body, so taking its support away has to wake it. The two
    // cases are a collider that moves off and one that is disabled.
    shelf.transform().SetPosition({10, 2, 0});
    stool.SetEnabled(false);
    Steps(60);
    EXPECT_NEAR(onShelf.transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(onStool.transform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, CollidersOfChildrenFormOneBody) {
    Floor();
    // A dumbbell: two spheres on children of one body, 2 apart; it lands on both.
    GameObject& bell = Object("Bell", {0, 2, 0});
    auto* body = bell.AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject& end = Object("End", {0, 0, 0});
        end.transform().SetParent(&bell.transform(), false);
        // Set after parenting, so x is an offset from the bell and not a place in the world.
        end.transform().SetLocalPosition({x, 0, 0});
        end.AddComponent<SphereCollider>()->radius = 0.25f;
    }
    Steps(150);
    EXPECT_NEAR(bell.transform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(bell.transform().Position().x, 0, 0.05f);
    ASSERT_NE(bell.transform().GetChild(0)->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(bell.transform().GetChild(0)->GetComponent<Collider>()->attachedRigidbody(), body);
    Bounds left = bell.transform().GetChild(0)->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(left.center.x, -1, 0.05f);
    EXPECT_NEAR(left.Size().x, 0.5f, 0.05f);

    // A static collider put under the body joins it.
    BoxCollider& handle = Box("Handle", {0, 2, 0}, {0.2f, 0.2f, 2});
    // A collider with no body above it is static and reports no attached body. Parenting it under
    // the bell below changes that.
    EXPECT_EQ(handle.attachedRigidbody(), nullptr);
    handle.transform().SetParent(&bell.transform(), false);
    handle.transform().SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(handle.bounds().center.y, bell.transform().Position().y, 1e-3f);
    bell.transform().SetPosition({0, 3, 0});
    Steps(1);
    EXPECT_NEAR(handle.bounds().center.y, bell.transform().Position().y, 1e-3f);
    Steps(150);
    // The handle reaches only 0.1 below the bell's centre and the spheres 0.25, so the bell still
    // rests on its spheres at the same height as before.
    EXPECT_NEAR(bell.transform().Position().y, 0.25f, 0.03f);

    // Without the body the children stay where they are, as static colliders.
    Destroy(body);
    Steps(20);
    EXPECT_EQ(bell.transform().GetChild(0)->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(bell.transform().Position().y, 0.25f, 0.03f);
    // The sphere's top is at 0.5, which is 4.5 below the start of the ray. The floor is 5 below
    // and so out of reach at length 4.9, which means a hit can only be the sphere.
    EXPECT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, 4.9f));
}

// One end of a dumbbell does not meet the floor: by an ignored pair, then by the layer matrix.
TEST_F(RigidbodyTest, PairFiltersApplyToEachColliderOfACompoundBody) {
    BoxCollider& floor = Floor();
    // Returns the two end spheres in order of x, so index 0 is the end at -1, the one each filter
    // below lets through the floor.
    auto dumbbell = [&](float z) {
        GameObject& bell = Object("Bell", {0, 1, z});
        bell.AddComponent<Rigidbody>();
        std::vector<SphereCollider*> ends;
        for (float x : {-1.0f, 1.0f}) {
            GameObject& end = Object("End", {x, 1, z});
            end.transform().SetParent(&bell.transform());
            ends.push_back(end.AddComponent<SphereCollider>());
            ends.back()->radius = 0.25f;
        }
        return ends;
    };
    auto ignored = dumbbell(-3);
    Physics::IgnoreCollision(floor, *ignored[0]);
    auto layered = dumbbell(3);
    layered[0]->gameObject().layer = 12;
    // Only the first sphere is on layer 12, so its partner keeps meeting the floor. The floor has
    // to be on layer 0 for this to have an effect.
    Physics::SetLayerCollision(12, 0, false);
    Steps(100);
    for (auto* ends : {&ignored, &layered}) {
        float sunk = (*ends)[0]->transform().Position().y;
        float resting = (*ends)[1]->transform().Position().y;
        EXPECT_NEAR(resting, 0.25f, 0.05f);
        // With the other end resting at 0.25, this puts the filtered end's centre below about
        // -0.05, under the floor's surface. A filter applied to the whole body would have treated
        // both ends alike.
        EXPECT_LT(sunk, resting - 0.3f);
    }
}

// Bodies that leave keep their Bullet objects for the next ones: a reused body starts exactly as a
// new one, whatever the one before it was (kinematic, weightless, frozen, spinning, a compound on
// another layer with a trigger, let through by the floor), and a reused collision object as a new
// static one.
TEST_F(RigidbodyTest, AReusedBodyStartsAsAFreshOne) {
    BoxCollider& floor = Floor();
    GameObject& used = Object("Used", {0, 3, 0});
    auto* usedBody = used.AddComponent<Rigidbody>();
    usedBody->mass = 7;
    usedBody->drag = 4;
    usedBody->angularDrag = 3;
    usedBody->useGravity = false;
    usedBody->constraints = FreezePositionY | FreezeRotation;
    used.layer = 9;
    for (float x : {-1.0f, 1.0f}) {
        GameObject& end = Object("End", {x, 3, 0});
        end.transform().SetParent(&used.transform());
        end.layer = 9;
        auto* sphere = end.AddComponent<SphereCollider>();
        sphere->friction = 0.1f;
        sphere->bounciness = 0.9f;
    }
    GameObject& sensor = Object("Sensor", {0, 3, 0});
    sensor.transform().SetParent(&used.transform());
    sensor.AddComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    usedBody->SetVelocity({3, 0, 1});
    usedBody->AddTorque({0, 5, 0}, ForceMode::Impulse);
    // Made kinematic after the velocity and the torque, so the body leaves with traces of both
    // kinds of motion.
    usedBody->isKinematic = true;
    Steps(3);
    PhysicsSystem& system = *PhysicsSystem::Current();
    // The addresses are taken while the colliders are still active. They are later compared with
    // those of the new objects and are not used to reach the old ones.
    const btCollisionObject* usedObject =
        system.CollisionObjectOf(*used.GetComponentInChildren<SphereCollider>());
    const btCollisionObject* usedTrigger = system.CollisionObjectOf(*sensor.GetComponent<BoxCollider>());
    // Something that let the old body through (as a puppet does with a carried item) meets the new one.
    system.CollisionObjectOf(floor)->setIgnoreCollisionCheck(usedObject, true);
    used.SetActive(false);
    Steps(1);

    // Made in the same step, one on the left storage and one on new storage.
    Rigidbody& reused = DynamicBox("Reused", {-4, 2, 0});
    BoxCollider& reusedStatic = Box("ReusedStatic", {-4, 0.2f, 4}, {1, 0.4f, 1});
    Rigidbody& fresh = DynamicBox("Fresh", {4, 2, 0});
    BoxCollider& freshStatic = Box("FreshStatic", {4, 0.2f, 4}, {1, 0.4f, 1});
    const auto* a = btRigidBody::upcast(system.CollisionObjectOf(*reused.GetComponent<Collider>()));
    const auto* b = btRigidBody::upcast(system.CollisionObjectOf(*fresh.GetComponent<Collider>()));
    // upcast gives null for a collision object that is not a rigid body.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a, usedObject) << "the body left by the one that went is reused";
    ASSERT_EQ(system.CollisionObjectOf(reusedStatic), usedTrigger) << "so is its trigger's object";
    auto same = [](const btVector3& x, const btVector3& y) { return x.distance(y) < 1e-6f; };
    EXPECT_EQ(a->getInvMass(), b->getInvMass());
    EXPECT_TRUE(same(a->getLocalInertia(), b->getLocalInertia()));
    EXPECT_TRUE(same(a->getLinearVelocity(), b->getLinearVelocity()));
    EXPECT_TRUE(same(a->getAngularVelocity(), b->getAngularVelocity()));
    EXPECT_TRUE(same(a->getLinearFactor(), b->getLinearFactor()));
    EXPECT_TRUE(same(a->getAngularFactor(), b->getAngularFactor()));
    EXPECT_TRUE(same(a->getGravity(), b->getGravity()));
    EXPECT_TRUE(same(a->getTotalForce(), b->getTotalForce()));
    EXPECT_TRUE(same(a->getTotalTorque(), b->getTotalTorque()));
    EXPECT_EQ(a->getLinearDamping(), b->getLinearDamping());
    EXPECT_EQ(a->getAngularDamping(), b->getAngularDamping());
    EXPECT_EQ(a->getFriction(), b->getFriction());
    EXPECT_EQ(a->getRestitution(), b->getRestitution());
    // These flags hold the kinematic and no-contact-response bits, so a leftover from the
    // kinematic body or, for the static pair below, from the trigger would show here.
    EXPECT_EQ(a->getCollisionFlags(), b->getCollisionFlags());
    EXPECT_EQ(a->getFlags(), b->getFlags());
    EXPECT_EQ(a->getActivationState(), b->getActivationState());
    EXPECT_EQ(a->getCollisionShape()->getShapeType(), b->getCollisionShape()->getShapeType());
    EXPECT_EQ(a->getBroadphaseHandle()->m_collisionFilterGroup,
              b->getBroadphaseHandle()->m_collisionFilterGroup);
    const btCollisionObject* s = system.CollisionObjectOf(reusedStatic);
    const btCollisionObject* t = system.CollisionObjectOf(freshStatic);
    EXPECT_EQ(s->getCollisionFlags(), t->getCollisionFlags());
    EXPECT_EQ(s->getActivationState(), t->getActivationState());

    // Both fall, land and come to rest alike; each static box stops a body dropped on it.
    Rigidbody& onReused = DynamicBox("OnReused", {-4, 2, 4}, Vector3(0.5f));
    Rigidbody& onFresh = DynamicBox("OnFresh", {4, 2, 4}, Vector3(0.5f));
    for (int step = 0; step < 120; ++step) {
        Steps(1);
        // Compared on every step and not just at the end, so a failure names the first step at
        // which the two bodies part.
        ASSERT_NEAR(reused.transform().Position().y, fresh.transform().Position().y, 1e-5f) << step;
        ASSERT_NEAR(reused.transform().Position().x + 8, fresh.transform().Position().x, 1e-5f) << step;
    }
    // Resting on the floor also shows that the floor no longer ignores the reused address.
    // Otherwise the box would have fallen through.
    EXPECT_NEAR(reused.transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(onReused.transform().Position().y, 0.65f, 0.05f);
    EXPECT_NEAR(onFresh.transform().Position().y, 0.65f, 0.05f);
}

TEST_F(RigidbodyTest, ShapesStopAFallWhereTheirSurfaceIs) {
    struct Case {
        const char* name;
        // The height of the transform, not of the shape's centre. The tetrahedron's lowest points
        // lie at its origin, so it rests at 0, while the box scaled to height 2 rests at 1.
        float restingHeight;
        std::function<void(GameObject&)> add;
    };
    std::vector<Vector3> tetra = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    std::vector<Case> cases = {
        {"sphere", 0.5f, [](GameObject& o) { o.AddComponent<SphereCollider>(); }},
        {"upright capsule", 1.0f,
         [](GameObject& o) {
             auto* capsule = o.AddComponent<CapsuleCollider>();
             capsule->radius = 0.3f;
         }},
        {"scaled box", 1.0f,
         [](GameObject& o) {
             o.transform().SetLocalScale({1, 2, 1});
             o.AddComponent<BoxCollider>();
         }},
        {"convex mesh", 0.0f,
         [&](GameObject& o) {
             auto* mesh = o.AddComponent<MeshCollider>();
             mesh->convex = true;
             // No triangles are passed, so the convex shape has to come from the points alone.
             mesh->SetMesh(tetra, {});
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Places the cases at x = -6, -2, 2 and 6, far enough apart not to touch.
        GameObject& o = Object(cases[i].name, {static_cast<float>(i) * 4 - 6, 3, 0});
        cases[i].add(o);
        // Rotation is frozen so that the capsule and the tetrahedron cannot tip over and rest at
        // another height. The body is added after the collider here, and the next test adds them
        // the other way round.
        o.AddComponent<Rigidbody>()->constraints = FreezeRotation;
    }
    Floor();
    Steps(150);
    for (size_t i = 0; i < cases.size(); ++i) {
        GameObject* o = GameObject::Find(cases[i].name);
        EXPECT_NEAR(o->transform().Position().y, cases[i].restingHeight, 0.06f) << cases[i].name;
    }
}

TEST_F(RigidbodyTest, TriangleMeshIsAStaticSurface) {
    auto* ramp = Object("Ground", {0, 0, 0}).AddComponent<MeshCollider>();
    // Two triangles form a 10 by 10 square at height 0. Both are wound so that the cross product
    // of their edges points up, towards the ball.
    ramp->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Rigidbody& ball = *Object("Ball", {0, 2, 0}).AddComponent<Rigidbody>();
    ball.gameObject().AddComponent<SphereCollider>();
    Steps(100);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
}

// World values cross into Bullet unchanged; a positive turn about +Y carries forward (+Z) to
// right (+X) in both, as Transform.Rotate does.
TEST_F(RigidbodyTest, SpinAndCastsAgreeWithTheTransformConvention) {
    Quaternion q = math::Euler(10, 70, 20);
    Quaternion back = bullet::FromBullet(bullet::ToBullet(q));
    EXPECT_NEAR(math::Angle(q, back), 0, 1e-3f);
    // The round trip above would also pass if both conversions made the same mistake. Turning a
    // vector inside Bullet checks the meaning of the converted rotation.
    btVector3 forward = btTransform(bullet::ToBullet(q)) * btVector3(0, 0, 1);
    EXPECT_NEAR(glm::length(bullet::FromBullet(forward) - q * math::Forward), 0, 1e-5f);

    Rigidbody& top = DynamicBox("Top", {0, 5, 0});
    top.useGravity = false;
    top.angularDrag = 0;
    Steps(1);
    // 90 degrees a second for 50 steps is a quarter turn, which must carry +Z onto +X. Angular
    // drag is off so that the turn is not cut short.
    top.SetAngularVelocity({0, math::Deg2Rad * 90, 0});
    Steps(50);
    EXPECT_NEAR(glm::length(top.transform().Forward() - math::Right), 0, 0.03f);

    // A thin wall yawed 90 degrees lies across the X axis: a ray along +X meets it.
    BoxCollider& wall = Box("Wall", {5, 0, 0}, {4, 4, 0.2f});
    wall.transform().SetEulerAngles({0, 90, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // After the yaw the wall's thickness of 0.2 lies along X, so its near face is at 5 - 0.1 =
    // 4.9. Without the yaw the ray would meet it at 3. No step runs in between, so the query
    // itself has to see the new rotation.
    EXPECT_NEAR(hit.distance, 4.9f, 0.01f);
    EXPECT_NEAR(glm::length(hit.normal - Vector3(-1, 0, 0)), 0, 1e-3f);
}

}  // namespace
}  // namespace hh::test
