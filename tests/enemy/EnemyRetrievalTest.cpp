/*
 * Takes a homeowner through the retrieval of his bed: he sees it out of place, chases it, takes it
 * with his pickup trigger, carries it home and puts it back. The tests displace the bed, or let a
 * player carry it, and wait with a time limit for each stage to show in the shared enemy and item
 * data. Other tests break the chase off by delivering the item or destroying the taker. The
 * trigger's collider is expected to be live only during the chase, so its state is checked along
 * the way.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerPickupTrigger.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EnemyWorld.h"

namespace {

using namespace hh;

// A homeowner at the origin looking along +Z, his bed whose place is 5 ahead with its release
// point on the floor 1.5 before it, and two home points behind him.
class EnemyRetrievalTest : public test::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        data = SpawnEnemy({0, 0, 0}, SpawnHome({{-4, 0, -6}, {4, 0, -6}}));
        data->sightHeight = 0.3f;
        bed = &MakeItem(ItemTypeEnum::Bed, {0, 0.5f, 5}, "Bed");
        bed->data->owner = data->enemy;
        GameObject* releasePoint = GameObject::Create("Release point");
        releasePoint->transform().SetPosition({0, 0, 3.5f});
        bed->data->releasePoint = &releasePoint->transform();
        auto* obstacle = bed->gameObject().AddComponent<NavMeshObstacle>();
        obstacle->size = {1, 1, 1};
        bed->data->navMeshObstacle = obstacle;
        StepFrames(3);  // past the first patrol walk
    }

    // The collider of his pickup trigger, the one that touches an item to take it. It is looked up
    // on each call and must exist, as the result is dereferenced.
    Collider& Reach() { return *data->pickupTrigger->gameObject().GetComponent<Collider>(); }

    EnemyData* data = nullptr;
    Item* bed = nullptr;
};

TEST_F(EnemyRetrievalTest, ChasesTakesAndPutsBackADisplacedItem) {
    EXPECT_FALSE(Reach().IsEnabled()) << "off from creation";
    // Both place and rotation change, so the put-back has to restore both. Seen from the origin
    // the new place lies about 14 degrees off forward (1.5 across, 6 ahead), inside the cone.
    bed->data->model->SetPositionAndRotation({1.5f, 0.5f, 6}, math::Euler(0, 40, 0));

    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.2f));
    EXPECT_TRUE(Reach().IsEnabled()) << "live during the chase";
    ASSERT_TRUE(StepUntil([&] { return data->taker->pickedUp; }, 6));
    EXPECT_EQ(bed->data->state, ItemStateEnum::Hold);
    // The item and the enemy must agree on who holds it; the obstacle is off too while the bed is
    // carried.
    EXPECT_EQ(bed->data->taker.Get(), data->taker.Get());
    EXPECT_FALSE(bed->data->navMeshObstacle->IsEnabled());
    EXPECT_FALSE(Reach().IsEnabled());
    StepSeconds(0.15f);  // the chase notices at its next 0.1 s check
    EXPECT_FALSE(data->sightEnable) << "the cone is off while carrying";
    EXPECT_FALSE(data->attackingToItem);
    EXPECT_EQ(data->agent->speed, 8);

    ASSERT_TRUE(StepUntil([&] { return !data->taker->pickedUp; }, 8));
    // Taken in the frame he lets go, because the obstacle's return below is measured from this
    // spot.
    Vector3 letGoAt = data->transform().Position();
    ASSERT_TRUE(StepUntil([&] { return data->sightEnable; }, 1));
    EXPECT_EQ(log->Count("Enemy Released"), 1u) << "one put-back per carried item";
    EXPECT_LT(glm::distance(bed->data->model->Position(), bed->data->startPosition), 1e-4f);
    EXPECT_LT(math::Angle(bed->data->model->Rotation(), bed->data->startRotation), 0.1f);
    EXPECT_EQ(bed->data->state, ItemStateEnum::None);
    // Nothing of the hold may remain: no taker, no parent, the release layer and a working body.
    EXPECT_FALSE(bed->data->taker);
    EXPECT_EQ(bed->data->model->Parent(), nullptr);
    EXPECT_EQ(LayerMask::LayerToName(bed->gameObject().layer), bed->data->onReleaseLayer);
    EXPECT_TRUE(bed->data->model->GetComponent<Rigidbody>()->IsEnabled()) << "its own body again";
    EXPECT_TRUE(data->home->gameObject().ActiveSelf());
    EXPECT_FALSE(data->underSight);

    // The obstacle comes back once he is 0.3 farther from the bed than when he let go.
    float d0 = glm::distance(letGoAt, bed->transform().Position());
    ASSERT_TRUE(StepUntil([&] { return bed->data->navMeshObstacle->IsEnabled(); }, 8));
    // The 0.1 is slack, so the check passes from d0 + 0.2.
    EXPECT_GE(glm::distance(data->transform().Position(), bed->transform().Position()), d0 + 0.3f - 0.1f);
    EXPECT_FALSE(data->taker->GetIgnoredItem());
}

TEST_F(EnemyRetrievalTest, TakesTheItemOutOfThePlayersHands) {
    PlayerTaker& carrier = MakePlayer({0, 0, 4});
    StepFrames(1);
    // The test never moves the bed itself; being carried is enough to set off the chase.
    bed->Pickup(carrier);
    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.5f));
    // He runs at 12 after an item in a player's hands, against 8 for one lying out of place.
    EXPECT_EQ(data->agent->speed, 12);
    ASSERT_TRUE(StepUntil([&] { return data->taker->pickedUp; }, 6));
    // Both sides of the player's hold are cleared, or he would go on holding a bed that now has
    // another taker.
    EXPECT_FALSE(carrier.pickedUp);
    EXPECT_EQ(carrier.GetItem(), nullptr);
    EXPECT_EQ(bed->data->taker.Get(), data->taker.Get());
}

// Taken out of the player's hands and put back onto the spot where the player stands, inside the
// bed: the ring starts again and the player holds it once more.
TEST_F(EnemyRetrievalTest, APlayerStandingInsideThePutBackItemPicksItUpAgain) {
    constexpr int pickupLayer = 16;
    PlayerTaker& carrier = MakePlayer({0, 0, 4});
    // As the project's layers have it: the player's pickup trigger meets items only.
    carrier.GetComponentInChildren<PlayerPickupTrigger>()->gameObject().layer = pickupLayer;
    // Pairs of the trigger's layer with other layers are switched off and the pair with the bed's
    // layer is kept on. The bed's layer is read here, before the pickup.
    for (int other = 0; other < LayerMask::LayerCount; ++other)
        Physics::IgnoreLayerCollision(pickupLayer, other, other != bed->gameObject().layer);
    StepFrames(1);
    bed->Pickup(carrier);
    ASSERT_TRUE(StepUntil([&] { return data->taker->pickedUp; }, 6));
    // The factor drops the height, so (0, 0.5, 5) becomes (0, 0, 5) on the floor. He is moved
    // while the bed is still carried, and so already stands there when it comes down around him.
    carrier.transform().SetPosition(bed->data->startPosition * Vector3(1, 0, 1));
    ASSERT_TRUE(StepUntil([&] { return !data->taker->pickedUp; }, 8)) << "put back";
    EXPECT_TRUE(StepUntil([&] { return bed->data->state == ItemStateEnum::PickingUp; }, 2))
        << "the ring starts again";
    EXPECT_TRUE(StepUntil([&] { return carrier.pickedUp && carrier.GetItem() == bed; }, 3));
}

TEST_F(EnemyRetrievalTest, GivesUpWhenTheItemIsDeliveredFirst) {
    // Far enough that the six frames of chase below, about 0.8 at a speed of 8, cannot bring him
    // to it.
    bed->data->model->SetPosition({0, 0.5f, 9});
    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.2f));
    StepFrames(6);
    // Clearing this flag is what tells the chase that the item is no longer his to fetch.
    bed->data->isEnable = false;
    ASSERT_TRUE(StepUntil([&] { return !data->attackingToItem; }, 0.3f));
    EXPECT_FALSE(Reach().IsEnabled());
    EXPECT_FALSE(data->taker->pickedUp);
    EXPECT_EQ(data->agent->speed, 8);
    StepSeconds(0.4f);
    EXPECT_LT(data->agentSpeed, 1) << "he stops first";
    // Both home points lie at z -6, so a destination below -5 can only be one of them.
    ASSERT_TRUE(StepUntil([&] { return data->destination.z < -5; }, 0.3f)) << "then walks to a home point";
    EXPECT_GE(data->agent->speed, 3);
    EXPECT_LE(data->agent->speed, 4);
    EXPECT_FALSE(data->home->gameObject().ActiveSelf()) << "the home stays off until a put-back";
}

// Delivered between two of his checks and touching his live trigger: it stays delivered.
TEST_F(EnemyRetrievalTest, NeverTakesAnItemDeliveredBeforeHeGivesUp) {
    bed->data->model->SetPosition({0, 0.5f, 9});
    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.2f));
    ASSERT_TRUE(Reach().IsEnabled());
    bed->data->isEnable = false;
    bed->data->state = ItemStateEnum::Done;
    // The bed is put right onto the live trigger after being marked as delivered, so contact alone
    // must not be enough to take it.
    bed->data->model->SetPosition(Reach().transform().Position());
    // Three frames are 0.05 s, less than the 0.1 s between his checks.
    StepFrames(3);
    EXPECT_FALSE(data->taker->pickedUp);
    EXPECT_EQ(bed->data->state, ItemStateEnum::Done);
    ASSERT_TRUE(StepUntil([&] { return !data->attackingToItem; }, 0.3f)) << "he gives up";
}

TEST_F(EnemyRetrievalTest, ATakerDestroyedMidChaseEndsTheChaseWithOneErrorLine) {
    bed->data->model->SetPosition({0, 0.5f, 9});
    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.2f));
    Destroy(data->taker.Get());
    StepSeconds(0.5f);  // the chase wakes at its next check and finds no taker
    EXPECT_EQ(log->Count("Routine of EnemySight on 'Enemy': missing reference to EnemyTaker"), 1u);
    // The flag is cleared by the end of the chase, which a routine that stopped halfway does not
    // reach.
    EXPECT_TRUE(data->attackingToItem) << "the routine stopped where it failed";
}

TEST_F(EnemyRetrievalTest, LiveTriggerIgnoresOtherItemsDuringAChase) {
    // It stands 1.2 beside the line he runs along to z 9, at its start and without an owner.
    Item& sofa = MakeItem(ItemTypeEnum::Sofa, {1.2f, 0.5f, 4}, "Sofa");
    StepFrames(1);
    bed->data->model->SetPosition({0, 0.5f, 9});
    ASSERT_TRUE(StepUntil([&] { return data->attackingToItem; }, 0.2f));
    // Beyond the sofa's centre at z 4, so he has had his chance to touch it with the trigger live.
    ASSERT_TRUE(StepUntil([&] { return data->transform().Position().z > 4.5f; }, 3))
        << "he runs past the sofa";
    EXPECT_FALSE(data->taker->pickedUp);
    EXPECT_EQ(sofa.data->state, ItemStateEnum::None);
}

}  // namespace
