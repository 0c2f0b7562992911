#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(8, "Item/Core");
        LayerMask::SetLayerName(9, "House/Block");
    }
    static BoxCollider& OnLayer(BoxCollider& box, int layer) {
        box.gameObject().layer = layer;
        return box;
    }
};

TEST_F(QueryTest, RaycastStopsAtTheFirstColliderOfTheMask) {
    OnLayer(Box("Near", {2, 0, 0}, {0.5f, 2, 2}), 8);
    OnLayer(Box("Middle", {4, 0, 0}, {0.5f, 2, 2}), 9);
    OnLayer(Box("Far", {6, 0, 0}, {0.5f, 2, 2}), 8);
    struct Case {
        LayerMask mask;
        float maxDistance;
        const char* expected;
        float distance;
    };
    std::vector<Case> cases = {
        {Physics::DefaultRaycastLayers, Physics::Infinity, "Near", 1.75f},
        {LayerMask::GetMask("House/Block"), Physics::Infinity, "Middle", 3.75f},
        {LayerMask::GetMask("Item/Core", "House/Block"), Physics::Infinity, "Near", 1.75f},
        {LayerMask::GetMask("Default"), Physics::Infinity, nullptr, 0},
        {LayerMask::GetMask("House/Block"), 3.5f, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask.value;
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_EQ(hit.transform->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
}

// Where a ray first enters an axis-aligned box, worked out on its own; infinity when it misses.
float SlabDistance(const Vector3& origin, const Vector3& direction, const Bounds& box) {
    float enter = 0, leave = INFINITY;
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0) {
            if (origin[i] < box.Min()[i] || origin[i] > box.Max()[i]) return INFINITY;
            continue;
        }
        float t1 = (box.Min()[i] - origin[i]) / direction[i], t2 = (box.Max()[i] - origin[i]) / direction[i];
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    return enter <= leave ? enter : INFINITY;
}

// Among boxes scattered through both broadphase trees (static ones and kinematic bodies), every
// ray reports the box it meets first, whatever lies behind it, and misses when nothing is within
// its length.
TEST_F(QueryTest, RaycastReportsTheNearestOfManyScatteredBoxes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-12, 12), size(0.2f, 2.5f), unit(-1, 1);
    std::vector<std::pair<Collider*, Bounds>> boxes;
    for (int k = 0; k < 160; ++k) {
        Vector3 centre{coord(rng), coord(rng) * 0.25f, coord(rng)}, extent{size(rng), size(rng), size(rng)};
        BoxCollider& box = Box("Box " + std::to_string(k), centre, extent);
        if (k % 3 == 0) box.gameObject().AddComponent<Rigidbody>()->isKinematic = true;
        boxes.emplace_back(&box, Bounds{centre, extent * 0.5f});
    }
    // Boxes that keep still move from Bullet's tree of moving proxies into its tree of still ones.
    Steps(3);
    int hits = 0;
    for (int ray = 0; ray < 300; ++ray) {
        Vector3 origin{coord(rng), coord(rng) * 0.25f, coord(rng)};
        Vector3 direction = math::Normalized(Vector3{unit(rng), unit(rng) * 0.3f, unit(rng)});
        bool inside =
            std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) { return b.second.Contains(origin); });
        if (inside || glm::length(direction) == 0) continue;
        const std::pair<Collider*, Bounds>* nearest = nullptr;
        float best = INFINITY;
        for (const auto& b : boxes) {
            float d = SlabDistance(origin, direction, b.second);
            if (d < best) best = d, nearest = &b;
        }
        const float length = 15;
        RaycastHit hit;
        bool found = Physics::Raycast(origin, direction, hit, length);
        SCOPED_TRACE(::testing::Message() << "ray " << ray);
        ASSERT_EQ(found, best <= length);
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, best, 1e-3f);
        // Boxes touching where the ray enters may both be right; the distance says which is met.
        auto met = std::find_if(boxes.begin(), boxes.end(),
                                [&](const auto& b) { return b.first == hit.collider.Get(); });
        ASSERT_NE(met, boxes.end());
        if (met->first != nearest->first) {
            EXPECT_NEAR(SlabDistance(origin, direction, met->second), best, 1e-3f);
        }
    }
    EXPECT_GT(hits, 100);
}

// Colliders added in a row, as a level's are, leave Bullet's broadphase trees shallow after a few
// steps, so a ray walks a few levels down to its first hit rather than along a list.
TEST_F(QueryTest, CollidersAddedInARowLeaveTheBroadphaseTreesShallow) {
    constexpr int count = 600;
    for (int k = 0; k < count; ++k) Box("Box", {1.5f * static_cast<float>(k), 0.5f, 0}, Vector3(1));
    Steps(3);
    auto& trees = static_cast<btDbvtBroadphase*>(PhysicsSystem::Current()->World().getBroadphase())->m_sets;
    for (const btDbvt& tree : trees) {
        const int depth = tree.m_root ? btDbvt::maxdepth(tree.m_root) : 0;
        EXPECT_LE(depth, 2 * 10 + 4) << tree.m_leaves << " leaves";
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2, 0.5f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(QueryTest, TriggersAreHitUnlessSwitchedOffAndStartingInsideIsNoHit) {
    Box("Volume", {2, 0, 0}, {0.5f, 2, 2}).isTrigger = true;
    Box("Wall", {4, 0, 0}, {0.5f, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Volume");
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, Physics::DefaultRaycastLayers, false));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    ASSERT_TRUE(Physics::Raycast({4, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Volume");
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
}

TEST_F(QueryTest, MasksApplyToEachColliderOfACompoundBody) {
    GameObject& item = Object("Item", {0, 0, 0});
    item.AddComponent<Rigidbody>()->isKinematic = true;
    const char* names[] = {"Body", "Core"};
    for (int i = 0; i < 2; ++i) {
        GameObject& part = Object(names[i], {2.0f + 2.0f * i, 0, 0});
        part.layer = 8 + i;
        part.transform().SetParent(&item.transform());
        part.AddComponent<BoxCollider>()->size = {0.5f, 2, 2};
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, LayerMask(1u << 9)));
    EXPECT_EQ(hit.collider->gameObject().name, "Core");
    EXPECT_EQ(hit.transform->gameObject().name, "Item");
    EXPECT_EQ(hit.rigidbody->gameObject().name, "Item");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, LayerMask(1u << 8)));
    EXPECT_EQ(hit.collider->gameObject().name, "Body");
}

TEST_F(QueryTest, RaysMeetEachShapeOnItsSurface) {
    auto* capsule = Object("Capsule", {0, 1, 0}).AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    auto* lying = Object("Lying", {10, 0, 0}).AddComponent<CapsuleCollider>();
    lying->direction = 2;
    auto* ball = Object("Ball", {-10, 0, 0}).AddComponent<SphereCollider>();
    ball->radius = 2;
    BoxCollider& box = Box("Box", {0, 0, 10}, {2, 2, 2});
    box.transform().SetEulerAngles({0, 45, 0});
    struct Case {
        Vector3 origin, direction;
        const char* expected;
        float distance;
        Vector3 normal;
    };
    std::vector<Case> cases = {
        {{-5, 1, 0}, {1, 0, 0}, "Capsule", 4.5f, {-1, 0, 0}},
        {{0, 6, 0}, {0, -1, 0}, "Capsule", 3.5f, {0, 1, 0}},  // along the axis onto the top cap
        {{-5, 5, 0}, {1, -1, 0}, "Capsule", 4.5f * std::sqrt(2.0f), {-1, 0, 0}},  // the side, slanting
        {{0, 0, 0}, {1, 0, 0}, "Lying", 9.5f, {-1, 0, 0}},  // starts inside the upright one
        {{10, 0, -5}, {0, 0, 1}, "Lying", 4, {0, 0, -1}},
        {{-10, 0, 5}, {0, 0, -1}, "Ball", 3, {0, 0, 1}},
        {{0.3f, 0, 5}, {0, 0, 1}, "Box", 5.3f - std::sqrt(2.0f), glm::normalize(Vector3(1, 0, -1))},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 20)) << c.expected;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.expected;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 0.05f) << c.expected;
    }
}

TEST_F(QueryTest, SphereCastIsBlockedByAnItemInACorridor) {
    Box("Left wall", {0, 0, -1}, {20, 2, 0.2f});
    Box("Right wall", {0, 0, 1}, {20, 2, 0.2f});
    Box("End", {10, 0, 0}, {0.2f, 2, 2});
    auto& item = OnLayer(Box("Item", {4, 0, 0.5f}, {0.4f, 0.4f, 0.4f}), 8);
    RaycastHit hit;
    // A ray down the middle passes the item; the sphere does not.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "End");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.4f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), &item);
    EXPECT_NEAR(hit.point.x, 3.8f, 0.05f);
    EXPECT_NEAR(hit.distance, 3.8f - std::sqrt(0.4f * 0.4f - 0.3f * 0.3f), 0.05f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.4f, {1, 0, 0}, hit, 20, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->gameObject().name, "End");
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.4f, {1, 0, 0}, hit, 3));
    // Starting over the item it goes on to the end wall.
    ASSERT_TRUE(Physics::SphereCast({4, 0, 0.3f}, 0.4f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "End");
    // A trigger stops it only while triggers count.
    Box("Curtain", {6, 0, 0}, {0.1f, 2, 2}).isTrigger = true;
    ASSERT_TRUE(Physics::SphereCast({4.5f, 0, 0}, 0.4f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Curtain");
    ASSERT_TRUE(
        Physics::SphereCast({4.5f, 0, 0}, 0.4f, {1, 0, 0}, hit, 20, Physics::DefaultRaycastLayers, false));
    EXPECT_EQ(hit.collider->gameObject().name, "End");
}

TEST_F(QueryTest, OverlapFillsAtMostTheArrayWithoutAllocating) {
    for (int i = 0; i < 5; ++i) {
        auto* ball = Object("Ball", {i * 0.5f, 0, 0}).AddComponent<SphereCollider>();
        ball->radius = 0.2f;
        ball->gameObject().layer = 8;
    }
    Box("Volume", {0, 0, 1}, {1, 1, 1}).isTrigger = true;
    Box("Far", {0, 0, 10}, {1, 1, 1});
    std::array<Ref<Collider>, 3> three;
    std::array<Ref<Collider>, 10> ten;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 3, ten), 6);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 3, ten, LayerMask::Everything, false), 5);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 3, ten, LayerMask::GetMask("Default")), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, ten), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 0}, 0.5f, ten), 0);

    Physics::OverlapSphereNonAlloc({1, 0, 0}, 3, three);  // warm Bullet's pools
    int64_t allocations = 0;
    int found = 0;
    {
        AllocationCount count;
        found = Physics::OverlapSphereNonAlloc({1, 0, 0}, 3, three);
        allocations = count.Count();
    }
    EXPECT_EQ(found, 3);
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(three[0] && three[1] && three[2]);
    EXPECT_NE(three[0], three[1]);
    EXPECT_NE(three[1], three[2]);
    EXPECT_NE(three[0], three[2]);
}

// A turned box meets what its corners reach and misses what only its unturned bounds would.
TEST_F(QueryTest, ABoxOverlapFollowsItsRotation) {
    Box("Post", {0.9f, 0, 0}, {0.2f, 2, 0.2f});
    std::array<Ref<Collider>, 4> found;
    const Vector3 half{1, 0.5f, 0.2f};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, Quaternion(1, 0, 0, 0), found), 1);
    EXPECT_EQ(found[0]->gameObject().name, "Post");
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, math::Euler({0, 90, 0}), found), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, Quaternion(1, 0, 0, 0), found,
                                          LayerMask::GetMask("Water")),
              0);
}

TEST_F(QueryTest, IgnoredPairsPassThroughEachOtherUntilRestored) {
    auto launch = [&](float gap) {
        Rigidbody& a = DynamicBox("A", {-gap, 0, 0});
        Rigidbody& b = DynamicBox("B", {gap, 0, 0});
        for (Rigidbody* r : {&a, &b}) r->useGravity = false;
        Steps(1);
        a.SetVelocity({4, 0, 0});
        b.SetVelocity({-4, 0, 0});
        return std::pair<Rigidbody*, Rigidbody*>(&a, &b);
    };
    auto [a, b] = launch(2);
    auto* logA = a->gameObject().AddComponent<EventLog>();
    Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*b->GetComponent<Collider>(), *a->GetComponent<Collider>()));
    Steps(50);
    EXPECT_GT(a->transform().Position().x, b->transform().Position().x + 2);
    EXPECT_TRUE(logA->events.empty());

    // Restored while they overlap, they push apart.
    a->transform().SetPosition({0.1f, 0, 0});
    b->transform().SetPosition({-0.1f, 0, 0});
    a->SetVelocity({0, 0, 0});
    b->SetVelocity({0, 0, 0});
    Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>(), false);
    Steps(30);
    EXPECT_GT(a->transform().Position().x - b->transform().Position().x, 0.9f);
    EXPECT_EQ(logA->Count("CollisionEnter B"), 1);
}

TEST_F(QueryTest, ColliderFieldsAndMovesReachQueriesAfterASync) {
    BoxCollider& box = Box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box.transform().SetPosition({3, 0, 5});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box.size = {7, 1, 1};
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
}

// Rays walk a copy of Bullet's tree of still proxies, made at a ray; whatever enters or leaves that
// tree after the copy was made is seen by the next ray. Before each change every collider settles
// into that tree and a ray, which makes the copy, must still meet what the last change left.
TEST_F(QueryTest, RaysSeeStillCollidersThatMovedCameOrWentSinceTheLastRay) {
    Floor();
    BoxCollider& wall = Box("Wall", {0, 1, 6}, {4, 2, 0.5f});
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 3});
    const auto& still = static_cast<btDbvtBroadphase*>(PhysicsSystem::Current()->World().getBroadphase())
                            ->m_sets[btDbvtBroadphase::FIXED_SET];
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::string hit;
        float distance;
    };
    auto moved = [](Component& component, const Vector3& position) {
        return [&component, position] {
            component.transform().SetPosition(position);
            Physics::SyncTransforms();
        };
    };
    // A copy left stale would miss what settled into the tree since, and meet what left it.
    const std::vector<Case> cases = {
        {"none", [] {}, "Crate", 2.5f},
        {"the sleeping crate moved aside by hand", moved(crate, {5, 0.5f, 3}), "Wall", 5.75f},
        // A body moved by hand has its broadphase box once the transforms are synced.
        {"the sleeping crate moved back across the ray by hand", moved(crate, {0, 0.5f, 3}), "Crate", 2.5f},
        {"the sleeping crate moved back across the ray, a step on",
         [&] {
             crate.transform().SetPosition({0, 0.5f, 3});
             Steps(1);
         },
         "Crate", 2.5f},
        {"the wall moved across the ray, nearer", moved(wall, {0, 1, 1.5f}), "Wall", 1.25f},
        {"the wall disabled", [&] { wall.SetEnabled(false); }, "Crate", 2.5f},
        // The body the copy held, out of the still tree since the step, is freed.
        {"the crate moved away by a step, then deactivated",
         [&] {
             crate.transform().SetPosition({0, 0.5f, 12});
             Steps(1);
             crate.gameObject().SetActive(false);
         },
         "", 0},
        {"a box added, the wall back",
         [&] {
             Box("Box", {0, 0.5f, 1}, {1, 1, 1});
             wall.SetEnabled(true);
         },
         "Box", 0.5f},
    };
    auto expectHit = [](const std::string& name, float distance) {
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 30), !name.empty());
        if (name.empty()) return;
        EXPECT_EQ(hit.collider->gameObject().name, name);
        // The crate settles by a few millimetres.
        EXPECT_NEAR(hit.distance, distance, 0.01f);
    };
    const Case* last = &cases.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Long enough for the crate to fall asleep and every box to settle into the still tree.
        Steps(150);
        ASSERT_EQ(still.m_leaves, PhysicsSystem::Current()->World().getNumCollisionObjects());
        expectHit(last->hit, last->distance);
        c.apply();
        expectHit(c.hit, c.distance);
        last = &c;
    }
}

// A room as a level builds one: a floor and walls that never move, crates settling into Bullet's
// tree of still proxies (some stacked, so some are still falling when the rays start), a compound
// body, a ramp as a triangle mesh, a trigger and a kinematic capsule walking through it all.
class RayRoomTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        Floor();
        OnLayer(Box("Wall", {0, 1.5f, -10}, {20, 3, 0.3f}), 9);
        OnLayer(Box("Wall", {-10, 1.5f, 0}, {0.3f, 3, 20}), 9);
        for (int k = 0; k < 60; ++k) {
            float x = -8 + 2.1f * static_cast<float>(k % 8), z = -8 + 2.3f * static_cast<float>(k / 8 % 7);
            float y = k < 56 ? 0.5f : 1.6f + static_cast<float>(k - 56);
            Rigidbody& crate = DynamicBox("Crate " + std::to_string(k), {x, y, z});
            crate.transform().SetEulerAngles({0, 7.0f * static_cast<float>(k), 0});
            if (k % 5 == 0) crate.gameObject().layer = 8;
        }
        Rigidbody& pair = DynamicBox("Pair", {6, 0.5f, 6});
        Box("Pair arm", {7, 0.5f, 6}, {1, 0.4f, 0.4f}).transform().SetParent(&pair.transform(), true);
        auto* ramp = Object("Ramp", {4, 0, -6}).AddComponent<MeshCollider>();
        ramp->SetMesh({{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {0, 0, 3}, {3, 0, 3}, {0, 2, 3}},
                      {0, 1, 2, 3, 5, 4, 0, 3, 1, 1, 3, 4, 0, 2, 3, 2, 5, 3, 1, 4, 2, 2, 4, 5});
        Box("Zone", {0, 1, 0}, {3, 2, 3}).isTrigger = true;
        walker = &Object("Walker", {-6, 0.9f, 7});
        auto* capsule = walker->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        walker->AddComponent<Rigidbody>()->isKinematic = true;
    }
    // One step with the walker a little further along.
    void Walk(int step) {
        walker->transform().SetPosition({-6 + 0.05f * static_cast<float>(step), 0.9f, 7 - 0.04f * step});
        Steps(1);
    }
    static bool Inside(const Vector3& point) {
        std::array<Ref<Collider>, 1> touching;
        return Physics::OverlapSphereNonAlloc(point, 0.01f, touching) > 0;
    }

    GameObject* walker = nullptr;
};

// Each ray of a fan gets exactly what Raycast gives it alone, bit for bit, whatever the fan's
// spread, length, mask and trigger switch, as bodies fall asleep, wake and move between fans.
TEST_F(RayRoomTest, AFanGivesEachRayWhatRaycastGivesIt) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-9, 9), height(0.05f, 2.5f), unit(-1, 1), length(0.5f, 25);
    const LayerMask masks[] = {Physics::DefaultRaycastLayers, LayerMask::GetMask("Item/Core"),
                               LayerMask::GetMask("Default", "House/Block")};
    std::array<Vector3, 12> directions;
    std::array<RaycastHit, 12> hits;
    int compared = 0, hit = 0;
    for (int step = 0; step < 150; ++step) {
        Walk(step);
        if (step % 5 != 0) continue;
        for (int fan = 0; fan < 6; ++fan) {
            const Vector3 origin{coord(rng), height(rng), coord(rng)};
            const Vector3 ahead{unit(rng), unit(rng) * 0.5f, unit(rng)};
            // From a narrow cone to every way at once; one ray of no direction and one of no finite
            // one, which miss and leave the others as they are.
            const float spread = fan % 3 == 0 ? 2.0f : 0.2f;
            for (Vector3& direction : directions)
                direction = ahead + spread * Vector3{unit(rng), unit(rng) * 0.3f, unit(rng)};
            directions[5] = Vector3(0);
            directions[7] = {Physics::Infinity, 0, 1};
            const float maxDistance = fan == 5 ? Physics::Infinity : length(rng);
            const LayerMask mask = masks[fan % 3];
            const bool triggers = fan % 2 == 0;
            int found = Physics::RaycastFan(origin, directions, hits, maxDistance, mask, triggers);
            int expectedFound = 0;
            for (size_t i = 0; i < directions.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << "step " << step << " fan " << fan << " ray " << i);
                RaycastHit alone;
                bool one = Physics::Raycast(origin, directions[i], alone, maxDistance, mask, triggers);
                ASSERT_EQ(hits[i].collider.Get() != nullptr, one);
                ++compared;
                if (!one) continue;
                ++expectedFound;
                EXPECT_EQ(hits[i].collider.Get(), alone.collider.Get());
                EXPECT_EQ(hits[i].rigidbody.Get(), alone.rigidbody.Get());
                EXPECT_EQ(hits[i].transform.Get(), alone.transform.Get());
                EXPECT_EQ(hits[i].distance, alone.distance);
                EXPECT_EQ(hits[i].point, alone.point);
                EXPECT_EQ(hits[i].normal, alone.normal);
            }
            EXPECT_EQ(found, expectedFound);
            hit += found;
        }
    }
    EXPECT_GT(hit, compared / 4);
    // A fan of more directions than hits fills the hits it has; one of fewer leaves the rest empty.
    const Vector3 down[] = {{0, -1, 0}, {0, -1, 0.1f}};
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(Physics::RaycastFan({3, 4, 3}, down, one, 10), 1);
    EXPECT_EQ(Physics::RaycastFan({3, 4, 3}, std::span(down, 1), hits, 10), 1);
    EXPECT_FALSE(hits[1].collider);
    EXPECT_EQ(Physics::RaycastFan({3, 4, 3}, down, hits, 0), 0);
    EXPECT_FALSE(hits[0].collider);
    EXPECT_EQ(Physics::RaycastFan({NAN, 4, 3}, down, hits, 10), 0);
    EXPECT_FALSE(Physics::Raycast({NAN, 4, 3}, down[0], 10));
    // Once warm a fan allocates nothing.
    AllocationCount count;
    Physics::RaycastFan({0, 1, 5}, directions, hits, 20);
    EXPECT_EQ(count.Count(), 0);
}

// Our rays against Bullet's own ray test in the same world. Bullet's test is approximate: its boxes
// have edges rounded by their margin (4 cm), it stops up to about a centimetre short of a face, and
// now and then it reports a point on nothing, well before the collider it names. So: every hit of
// ours lies on the collider it names (within the rounding); where Bullet's test meets a point within
// 2 cm of ours, that is the check; where it does not, its point must lie on nothing, which would not
// be so if ours had passed the first collider.
// Rays run level at heights where no face lies along them (Bullet counts a ray grazing a face as a
// hit, ours does not) and start outside every collider (Bullet meets the collider a ray starts in).
TEST_F(RayRoomTest, RaysMeetWhatBulletsOwnRayTestMeets) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-9.5f, 9.5f), angle(0, 6.2831853f), low(0.1f, 0.9f);
    const btCollisionWorld& world = PhysicsSystem::Current()->World();
    std::array<Vector3, 10> directions;
    std::array<RaycastHit, 10> hits;
    std::array<Ref<Collider>, 8> touching;
    auto touches = [&](const Vector3& point, const Collider* collider, float within) {
        int n = Physics::OverlapSphereNonAlloc(point, within, touching, LayerMask::Everything, false);
        return std::any_of(touching.begin(), touching.begin() + n,
                           [&](const Ref<Collider>& c) { return !collider || c.Get() == collider; });
    };
    int agreed = 0, compared = 0;
    for (int step = 0; step < 120; ++step) {
        Walk(step);
        if (step % 4 != 0) continue;
        for (int fan = 0; fan < 5; ++fan) {
            const Vector3 origin{coord(rng), low(rng), coord(rng)};
            if (touches(origin, nullptr, 5e-3f)) continue;
            const float yaw = angle(rng);
            for (size_t k = 0; k < directions.size(); ++k) {
                float t = yaw + 0.08f * static_cast<float>(k);
                directions[k] = {std::sin(t), 0, std::cos(t)};
            }
            // Triggers are left out on both sides.
            Physics::RaycastFan(origin, directions, hits, 12, Physics::DefaultRaycastLayers, false);
            for (size_t k = 0; k < directions.size(); ++k) {
                SCOPED_TRACE(::testing::Message() << "step " << step << " fan " << fan << " ray " << k);
                const RaycastHit& ours = hits[k];
                if (ours.collider) {
                    EXPECT_TRUE(touches(ours.point, ours.collider.Get(), 0.025f))
                        << ours.collider->gameObject().name;
                }
                btVector3 from(origin.x, origin.y, origin.z);
                btVector3 to = from + btVector3(directions[k].x, 0, directions[k].z) * 12;
                btCollisionWorld::ClosestRayResultCallback bullet(from, to);
                world.rayTest(from, to, bullet);
                while (bullet.hasHit() && !bullet.m_collisionObject->hasContactResponse()) {
                    btVector3 past = bullet.m_hitPointWorld + (to - from).normalized() * 1e-3f;
                    bullet = btCollisionWorld::ClosestRayResultCallback(past, to);
                    world.rayTest(past, to, bullet);
                }
                ++compared;
                const Vector3 point{bullet.m_hitPointWorld.x(), bullet.m_hitPointWorld.y(),
                                    bullet.m_hitPointWorld.z()};
                const bool same = bullet.hasHit() == (ours.collider.Get() != nullptr) &&
                                  (!bullet.hasHit() || glm::length(ours.point - point) < 0.02f);
                if (same) {
                    ++agreed;
                    continue;
                }
                // Bullet's test stopping farther along is a collider it passed; ours lies on it.
                const float bulletDistance =
                    bullet.hasHit() ? glm::length(point - origin) : Physics::Infinity;
                if (ours.collider && ours.distance <= bulletDistance) continue;
                // Nearer: a collider we passed would be under its point.
                int n = Physics::OverlapSphereNonAlloc(point, 5e-3f, touching, LayerMask::Everything, false);
                for (int i = 0; i < n; ++i) {
                    EXPECT_EQ(touching[i].Get(), ours.collider.Get())
                        << "Bullet's test meets " << touching[i]->gameObject().name << " at "
                        << bulletDistance << ", ours " << ours.distance;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(agreed, compared * 9 / 10);
}

}  // namespace
}  // namespace hh::test
