/*
 * Checks what a homeowner's cone of sight notices, how it is drawn, and how he reacts. The fixture
 * keeps him still at the origin, so angles and distances can be worked out by hand. Items are
 * placed, given a frame at their start and then moved; rays cast from his eyes find them, and the
 * result shows in his shared data, the cone's colour and his agent's speed. The drawing tests read
 * back the triangles handed to the renderer and compare them with rays of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemySightArea.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EnemyWorld.h"

namespace {

using namespace hh;

constexpr int blockLayer = 8;
constexpr int itemLayer = -2;

// One homeowner at the origin looking along +Z from 0.3 above the floor, standing still, with a
// cone material of his own.
class EnemySightTest : public test::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        LayerMask::SetLayerName(blockLayer, "House/Block");
        // His one home point is where he stands, and he may not move, so the cone keeps its place
        // and direction.
        data = SpawnEnemy({0, 0, 0}, SpawnHome({{0, 0, 0}}));
        data->moveEnemy = false;
        data->sightHeight = 0.3f;
        // The alpha of 0.4 is there to be kept: the tests expect the cone's colour to change with
        // its alpha unchanged.
        data->material = Material::Create(Color::White().WithAlpha(0.4f), "Cone");
    }

    // An item of `owner` (or of nobody) on the floor at `angle` degrees from forward, `distance` away.
    Item& PlaceItem(float angle, float distance, Enemy* owner) {
        float radians = glm::radians(angle);
        // Angle 0 is straight ahead on +Z and positive angles go to +X. For example -20 degrees at
        // 4 gives x -1.37 and z 3.76.
        Item& item =
            MakeItem(ItemTypeEnum::Bed, {distance * std::sin(radians), 0.5f, distance * std::cos(radians)});
        item.data->owner = owner;
        return item;
    }

    GameObject* Wall(float z, int layer) {
        GameObject* wall = GameObject::Create("Wall");
        wall->layer = layer;
        wall->transform().SetPosition({0, 1, z});
        // 6 wide, 2 high and 0.2 thick, centred 1 above the floor: it stands on the floor, blocks
        // rays from eye height, and its near face is 0.1 before z.
        wall->AddComponent<BoxCollider>()->size = {6, 2, 0.2f};
        return wall;
    }

    EnemyData* data = nullptr;
};

// One row of the table: where the item lies, what may hide it or rule it out, and whether he
// should see it.
struct SightCase {
    const char* name;
    float angle;
    float offset;  // how far the item is moved from its start
    // False leaves the item without an owner.
    bool own;
    bool enabled;
    bool sightOn;
    int wallLayer;  // -1: no wall between them
    int unmasked;   // a layer left out of the cone's layers (-1 none, itemLayer the item's)
    bool seen;
};

class EnemySightCaseTest : public EnemySightTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySightCaseTest, SeesOnlyHisOwnDisplacedItemsInTheFan) {
    const SightCase& c = GetParam();
    Item& item = PlaceItem(c.angle, 4, c.own ? data->enemy.Get() : nullptr);
    if (c.wallLayer >= 0) Wall(2, c.wallLayer);
    if (c.unmasked != -1) {
        int layer = c.unmasked == itemLayer ? item.gameObject().layer : c.unmasked;
        // A mask with all bits set but one; for layer 8 bit 8 is cleared.
        data->targetLayer = ~(1u << layer);
    }
    data->sightEnable = c.sightOn;
    // The item spends a frame where it was placed before it is moved, so that its start and its
    // new place differ by the offset alone.
    StepFrames(1);
    item.data->isEnable = c.enabled;
    Transform& model = *item.data->model;
    model.SetPosition(model.Position() + Vector3(c.offset, 0, 0));
    StepFrames(3);

    EXPECT_EQ(data->underSight, c.seen) << c.name;
    // For a displaced item of his own, seeing and chasing go together; a carried foreign item,
    // tested further down, is seen without a chase.
    EXPECT_EQ(data->attackingToItem, c.seen) << c.name;
    if (c.seen) {
        EXPECT_EQ(data->underAttackItem.Get(), &item);
        EXPECT_EQ(data->agent->speed, 8);
        EXPECT_FALSE(data->home->gameObject().ActiveSelf());
        EXPECT_EQ(data->material->color, EnemySight::seenColor.WithAlpha(0.4f));
    } else if (c.sightOn) {
        // With the sight off the colour is left unchecked, as no running cone has to set it.
        EXPECT_EQ(data->material->color, EnemySight::clearColor.WithAlpha(0.4f));
    }
}

// The fan reaches 22.5 degrees to either side. The edge case starts at -20 and its offset brings
// it to about -16, still inside; the one at 35 moves out to about 38. The wall cases differ only
// in the mask: a wall whose layer is left out does not stop the rays.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemySightCaseTest,
    ::testing::Values(SightCase{"moved a hundredth", 0, 0.01f, true, true, true, -1, -1, true},
                      SightCase{"at its start", 0, 0, true, true, true, -1, -1, false},
                      SightCase{"someone else's", 0, 0.5f, false, true, true, -1, -1, false},
                      SightCase{"delivered", 0, 0.5f, true, false, true, -1, -1, false},
                      SightCase{"sight off", 0, 0.5f, true, true, false, -1, -1, false},
                      SightCase{"edge of the fan", -20, 0.3f, true, true, true, -1, -1, true},
                      SightCase{"outside the fan", 35, 0.3f, true, true, true, -1, -1, false},
                      SightCase{"behind a wall", 0, 0.5f, true, true, true, blockLayer, -1, false},
                      SightCase{"wall off the mask", 0, 0.5f, true, true, true, blockLayer, blockLayer, true},
                      SightCase{"item off the mask", 0, 0.5f, true, true, true, -1, itemLayer, false}));

TEST_F(EnemySightTest, TheFanSpansTheOpeningAngle) {
    EXPECT_EQ(data->rayCount, 10);
    EXPECT_EQ(data->fovAngle, 45);
    StepFrames(1);
    EnemySight& sight = *data->sight;
    // Ten gaps share 45 degrees, so eleven rays lie 4.5 apart: ray 0 is at 22.5, ray 5 straight
    // ahead, and ray 9 at 4 x 4.5 = 18.
    Vector3 forward{0, 0, 1};
    for (auto [i, degrees] :
         {std::pair{0, 22.5f}, std::pair{5, 0.0f}, std::pair{9, 18.0f}, std::pair{10, 22.5f}}) {
        // Rounding can push the dot product just past 1, where acos gives no number, hence the
        // clamp.
        float between =
            glm::degrees(std::acos(std::clamp(glm::dot(sight.RayDirection(i), forward), -1.0f, 1.0f)));
        EXPECT_NEAR(between, degrees, 1e-3f) << "ray " << i;
    }
    // The angles above carry no sign, so this is what shows that the fan opens to both sides.
    EXPECT_LT(sight.RayDirection(0).x * sight.RayDirection(10).x, 0) << "the ends lie on either side";
    EXPECT_EQ(sight.Origin(), Vector3(0, 0.3f, 0));
}

TEST_F(EnemySightTest, PlayerCarryingAnythingIsSeenButOnlyHisItemIsChased) {
    PlayerTaker& carrier = MakePlayer({0, 0, 4});
    Item& foreign = MakeItem(ItemTypeEnum::Bed, {6, 0.5f, 6});
    Item& own = MakeItem(ItemTypeEnum::Sofa, {-6, 0.5f, 6});
    own.data->owner = data->enemy;
    StepFrames(1);

    // This bed has no owner: he notices the player with it, yet has nothing of his own to fetch.
    foreign.Pickup(carrier);
    StepFrames(5);
    EXPECT_TRUE(data->underSight);
    EXPECT_FALSE(data->attackingToItem);
    EXPECT_EQ(data->material->color, EnemySight::seenColor.WithAlpha(0.4f));

    carrier.Release();
    // The item's side of the hold is cleared by hand as well, so that neither end still says it is
    // carried.
    foreign.data->taker = nullptr;
    StepFrames(5);
    EXPECT_FALSE(data->underSight) << "an empty-handed player is nothing to see";

    own.Pickup(carrier);
    StepFrames(5);
    EXPECT_TRUE(data->attackingToItem);
    EXPECT_EQ(data->underAttackItem.Get(), &own);
    EXPECT_EQ(data->agent->speed, 12);
}

TEST_F(EnemySightTest, ASecondSightingDoesNotRestartTheChase) {
    Item& item = PlaceItem(0, 4, data->enemy.Get());
    StepFrames(1);
    item.data->model->SetPosition(item.data->model->Position() + Vector3(0.5f, 0, 0));
    StepFrames(3);
    ASSERT_TRUE(data->attackingToItem);
    // 5 is neither of the chase speeds, 8 and 12, so a chase that started again would overwrite it
    // and be noticed.
    data->agent->speed = 5;
    StepFrames(10);
    EXPECT_EQ(data->agent->speed, 5) << "the running chase keeps its speed";
    EXPECT_EQ(data->underAttackItem.Get(), &item);
}

class EnemyConeDrawingTest : public EnemySightTest {
protected:
    void SetUp() override {
        EnemySightTest::SetUp();
        GameObject::Create("Camera")->AddComponent<Camera>();
    }

    // The far corners of the drawn triangles that have an area.
    std::vector<Vector3> FarPoints() {
        std::vector<Vector3> corners;
        const std::vector<GL::Point>& points = engine->GetSystem<RenderSystem>()->LastImmediate().triangles;
        Vector3 origin = data->sight->Origin();
        // Three points in a row make a triangle.
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            Vector3 a = points[i].position, b = points[i + 1].position, c = points[i + 2].position;
            // The cross product's length is twice the area, so triangles collapsed to a line or a
            // point are passed over.
            if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) continue;
            for (Vector3 p : {a, b, c}) {
                // Corners at the origin are the cone's tip and are dropped. An end shared by two
                // neighbouring triangles is kept twice, so 10 triangles give 20 points from 11
                // rays.
                if (glm::distance(p, origin) > 1e-4f) corners.push_back(p);
            }
        }
        return corners;
    }
    // The same as distances from the origin.
    std::vector<float> FarCorners() {
        std::vector<float> distances;
        for (const Vector3& p : FarPoints()) distances.push_back(glm::distance(p, data->sight->Origin()));
        return distances;
    }
};

TEST_F(EnemyConeDrawingTest, DrawsOneTriangleBetweenNeighbouringRaysClippedByHits) {
    StepFrames(1);
    std::vector<float> open = FarCorners();
    EXPECT_EQ(open.size(), 20u) << "10 triangles with two far corners each";
    // With nothing in the way the rays run their full length of 10.
    for (float d : open) EXPECT_NEAR(d, 10, 1e-3f);

    Wall(3, blockLayer);
    StepFrames(1);
    std::vector<float> clipped = FarCorners();
    ASSERT_EQ(clipped.size(), 20u);
    // The wall's near face is at 2.9, and the outermost ray meets it after 2.9 / cos(22.5) = 3.14,
    // the longest of them.
    for (float d : clipped) EXPECT_LT(d, 3.5f);
}

// The cone is drawn from the rays of the last physics step; with the sight turned on since then it
// casts them itself. Either way its far corners are where rays cast now end, against a slanted
// wall that gives every ray a length of its own.
TEST_F(EnemyConeDrawingTest, TheDrawnConeEndsWhereItsRaysHit) {
    GameObject* wall = Wall(4, blockLayer);
    wall->transform().SetRotation(math::AngleAxis(30, math::Up));
    StepFrames(3);
    struct Case {
        const char* name;
        bool sightOffBefore;
    };
    for (const Case& c : {Case{"cast at the last step", false}, Case{"turned on since the step", true}}) {
        SCOPED_TRACE(c.name);
        if (c.sightOffBefore) {
            // The wall is turned the other way while the sight is off, so ends kept from the
            // earlier step would lie on the old slant and miss the new hits.
            data->sightEnable = false;
            wall->transform().SetRotation(math::AngleAxis(-30, math::Up));
            StepFrames(2);
            data->sightEnable = true;
            engine->Tick(0);  // a frame without a physics step
        } else {
            StepFrames(2);
        }
        EnemySight& sight = *data->sight;
        std::vector<Vector3> ends;
        // Up to and including rayCount, since that many triangles need one more ray.
        for (int i = 0; i <= data->rayCount; ++i) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(sight.Origin(), sight.RayDirection(i), hit, data->maxDistance,
                                         data->targetLayer, false));
            ends.push_back(hit.point);
        }
        std::vector<Vector3> corners = FarPoints();
        ASSERT_EQ(corners.size(), 20u);
        for (const Vector3& corner : corners) {
            // Corners are matched to the closest ray end, so the order in which the triangles are
            // drawn does not matter.
            float nearest = 1e9f;
            for (const Vector3& end : ends) nearest = std::min(nearest, glm::distance(corner, end));
            EXPECT_LT(nearest, 1e-3f) << "a corner at no ray's hit";
        }
        // Guards the test itself: with equal lengths a corner check would say little. At 30
        // degrees the edge rays are about 3.4 and 5.5 long.
        EXPECT_GT(std::abs(glm::distance(ends.front(), sight.Origin()) -
                           glm::distance(ends.back(), sight.Origin())),
                  0.5f)
            << "the wall's slant gives the edges different reaches";
    }
}

TEST_F(EnemyConeDrawingTest, NothingVisibleWithSightOffOrNoRays) {
    data->sightEnable = false;
    StepFrames(1);
    EXPECT_TRUE(FarCorners().empty());
    // The sight is turned on again, so that the missing rays alone account for the empty cone.
    data->sightEnable = true;
    data->rayCount = 0;
    StepFrames(1);
    EXPECT_TRUE(FarCorners().empty());
}

TEST_F(EnemySightTest, ChangeSightTakesEffectAfterItsDelay) {
    StepFrames(1);
    data->sight->DisableSight(0);
    // Even a delay of 0 does not act inside the call; the change comes with the next step.
    EXPECT_TRUE(data->sightEnable);
    StepFrames(1);
    EXPECT_FALSE(data->sightEnable);
    data->sight->EnableSight(0.5f);
    // 0.4 s is still short of the delay of 0.5, and the next 0.2 s carry it past.
    StepSeconds(0.4f);
    EXPECT_FALSE(data->sightEnable);
    StepSeconds(0.2f);
    EXPECT_TRUE(data->sightEnable);
}

// The player stands beside the enemy, inside his sight area, empty-handed or carrying a bed.
TEST_F(EnemySightTest, SightAreaTurnsHimOnlyTowardAPlayerWithAnItem) {
    data->home->gameObject().SetActive(false);  // no home point sends him on meanwhile
    for (bool carrying : {false, true}) {
        PlayerTaker& carrier = MakePlayer({3, 0, 0});
        Item& bed = MakeItem(ItemTypeEnum::Bed, {-6, 0.5f, -6});
        StepFrames(1);
        if (carrying) bed.Pickup(carrier);
        // The fixture holds him still, but his reaction here is a movement, so he is released.
        data->moveEnemy = true;
        // The identity rotation: he faces +Z again, at a right angle to the player at +X.
        data->transform().SetRotation(Quaternion(1, 0, 0, 0));
        Vector3 before = data->destination;
        GameObject* areaObject = GameObject::Create("Sight area");
        areaObject->transform().SetPosition({2, 0, 0});
        auto* box = areaObject->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Around x 2 this spans 0.5 to 3.5, which takes in the player at 3 and leaves out the
        // enemy's own position at 0.
        box->size = {3, 2, 3};
        box->center = {0, 1, 0};
        auto* area = areaObject->AddComponent<EnemySightArea>();
        area->enemy = data->enemy;
        StepSeconds(0.6f);

        EXPECT_TRUE(area->playerInArea) << carrying;
        Vector3 forward = data->transform().Forward();
        if (carrying) {
            EXPECT_NEAR(data->destination.x, 2, 1e-3f);
            EXPECT_GT(forward.x, 0.9f) << "he faces the player";
        } else {
            // The player is in the area in this pass too, so it is the empty hands that leave his
            // destination and facing alone.
            EXPECT_EQ(data->destination, before);
            EXPECT_GT(forward.z, 0.99f);
        }
        Destroy(areaObject);
        Destroy(&carrier.gameObject());
        Destroy(&bed.gameObject());
        // The model is an object apart from the item and is destroyed separately, or the first
        // pass's bed would stay for the second.
        Destroy(&bed.data->model->gameObject());
        StepFrames(1);
    }
}

}  // namespace
