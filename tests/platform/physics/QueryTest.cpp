#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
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

}  // namespace
}  // namespace hh::test
