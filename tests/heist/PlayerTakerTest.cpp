/*
 * Runs the player with its pickup volume, timer ring, puppet and hand IK against an oven standing
 * in reach. Staying near the item fills the ring, and a full ring puts the item in the hands; a
 * click then releases it, as a drop or onto a target. The tests drive this through scripted input
 * and stepped frames, and read the item's state to see how far the sequence has come. Those with
 * PlayerMove add walls or a floor edge to check how a loaded body moves, several of them also at
 * low frame rates.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/PlayerPickupTrigger.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DiscShape.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerMove.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class PlayerTakerTest : public HeistWorld {
protected:
    // The base set-up comes first, as the Make functions build into its world. The oven starts 1.2
    // ahead, inside the pickup volume, so a pickup begins without moving anything.
    void SetUp() override {
        HeistWorld::SetUp();
        MakeFloor();
        MakeArrow();
        taker = &MakePlayer({0, 0, 0});
        disc = taker->pickupTimerDisc.Get();
        item = &MakeItem(ItemTypeEnum::Oven, {0, 0.5f, 1.2f}, "Oven");
    }
    // Steps frames until the item's state is `state` (at most `limit` seconds); false if it never is.
    bool StepUntil(ItemStateEnum state, float limit = 2) {
        // The state is read before a step, so one already reached costs no frame, and once more
        // after the last step. The default of 2 s gives 120 frames.
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            if (item->data->state == state) return true;
            StepFrames(1);
        }
        return item->data->state == state;
    }
    // The ring's end in radians: 0 when empty, and 6.3, just over a full turn, when the fill
    // completes.
    float Angle() const { return disc->angRadiansEnd; }
    float Alpha() const { return disc->color.a; }

    PlayerTaker* taker = nullptr;
    DiscShape* disc = nullptr;
    Item* item = nullptr;
};

TEST_F(PlayerTakerTest, TheRingFillsInThePickupDurationThenTheItemIsInTheHands) {
    StepFrames(1);
    EXPECT_EQ(disc->color, (Color{1, 1, 1, 0}));
    ASSERT_TRUE(StepUntil(ItemStateEnum::PickingUp));
    StepFrames(1);
    // The fill began somewhere in the frames before, so its speed is measured from the angle
    // already reached.
    float before = Angle();
    // While the ring fills, alpha is half the angle, so it passes 1 at an angle of 2, long before
    // the ring is full.
    EXPECT_NEAR(Alpha(), 0.5f * before, 1e-5f);
    StepSeconds(0.5f);
    // Half a second adds 3.15, so the whole 6.3 takes one second.
    EXPECT_NEAR(Angle() - before, 3.15f, 1e-3f);
    EXPECT_NEAR(Alpha(), 0.5f * Angle(), 1e-5f);
    EXPECT_LT(Angle(), 6.3f);

    // Less than half of the fill is left, so 0.6 s is enough.
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold, 0.6f));
    EXPECT_EQ(Angle(), 0);
    EXPECT_TRUE(taker->pickedUp);
    EXPECT_EQ(taker->item.Get(), item);
    EXPECT_EQ(item->data->model->Parent(), taker->itemPlaceHolder.Get());
    EXPECT_TRUE(taker->leftHandIK->IsEnabled());
    EXPECT_TRUE(taker->rightHandIK->IsEnabled());
    Puppet& puppet = *taker->puppet;
    // With an item in the hands the puppet is kinematic with no mapping, and the held muscles are
    // pinned at 1. After a release the mapping is 0.8 and the pins are 0.
    EXPECT_EQ(puppet.mode, PuppetMode::Kinematic);
    EXPECT_EQ(puppet.mappingWeight, 0);
    for (int muscle : Taker::heldMuscles) EXPECT_EQ(puppet.muscles[muscle].pinWeight, 1) << muscle;
    // The trigger is off while the hands are full and on again after a release.
    EXPECT_FALSE(GameObject::Find("PickupTrigger")->GetComponent<PlayerPickupTrigger>()->IsEnabled());
    // The angle dropped to 0 at once, but alpha fades out separately and needs this time.
    StepSeconds(0.35f);
    EXPECT_NEAR(Alpha(), 0, 1e-5f);
}

TEST_F(PlayerTakerTest, LeavingTheVolumeMidFillShrinksTheRingAndLeavesTheItemPickingUp) {
    ASSERT_TRUE(StepUntil(ItemStateEnum::PickingUp));
    StepSeconds(0.6f);
    float reached = Angle();
    // 0.6 s at 6.3 per second is 3.78; the tolerance of 0.12 covers about one frame, 6.3 / 60 =
    // 0.105.
    EXPECT_NEAR(reached, 3.78f, 0.12f);
    item->data->model->SetPosition({10, 0.5f, 10});
    StepFrames(3);  // the exit arrives with the next physics step
    float shrinking = Angle();
    EXPECT_LT(shrinking, reached);
    EXPECT_GT(shrinking, 0);
    EXPECT_NEAR(Alpha(), shrinking, 1e-5f);  // the alpha follows the angle itself now
    // The ring shrinks at least as fast as it filled: from 3.78 it is empty within 3.78 / 6.3 =
    // 0.6 s.
    StepSeconds(reached / 6.3f);
    EXPECT_EQ(Angle(), 0);
    EXPECT_EQ(Alpha(), 0);
    StepSeconds(1);
    // Leaving cancels the fill but does not reset the item's state, so PickingUp alone does not
    // mean that a timer is running.
    EXPECT_EQ(item->data->state, ItemStateEnum::PickingUp);
    EXPECT_FALSE(taker->pickedUp);
    EXPECT_EQ(item->data->model->Parent(), nullptr);
}

TEST_F(PlayerTakerTest, AfterAReleaseTheItemIgnoresTheCarrierUntilItIs03Farther) {
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    StepSeconds(0.3f);
    Collider& capsule = *taker->GetComponent<CapsuleCollider>();
    Collider& box = *item->data->colliders[0];
    // Lifting the finger releases; with no target the item is dropped ahead.
    engine->GetSystem<InputSystem>()->Script().Click(0, {270, 480}, 0, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(item->data->state, ItemStateEnum::None);
    EXPECT_FALSE(taker->pickedUp);
    EXPECT_TRUE(Physics::GetIgnoreCollision(capsule, box));
    // While the item is ignored the puppet stays kinematic, with the held muscles unpinned; it
    // becomes active once the ignoring has ended.
    EXPECT_EQ(taker->puppet->mode, PuppetMode::Kinematic);
    EXPECT_EQ(taker->puppet->mappingWeight, 0.8f);
    for (int muscle : Taker::heldMuscles) EXPECT_EQ(taker->puppet->muscles[muscle].pinWeight, 0) << muscle;
    EXPECT_FALSE(taker->leftHandIK->IsEnabled());
    EXPECT_TRUE(GameObject::Find("PickupTrigger")->GetComponent<PlayerPickupTrigger>()->IsEnabled());

    Transform& player = taker->transform();
    Vector3 start = player.Position();
    Vector3 away = -glm::normalize(item->transform().Position() - start);
    // Cleared after normalizing, so the moves below come out a little shorter than their factors
    // when item and player differ in height.
    away.y = 0;
    player.SetPosition(start + away * 0.2f);
    StepSeconds(0.3f);
    EXPECT_TRUE(Physics::GetIgnoreCollision(capsule, box));
    EXPECT_EQ(taker->ignoredItem.Get(), item);
    // Both moves start from the same point and do not add up: 0.2 falls short of the 0.3 that ends
    // the ignoring, 0.4 goes past it.
    player.SetPosition(start + away * 0.4f);
    StepSeconds(0.3f);
    EXPECT_FALSE(Physics::GetIgnoreCollision(capsule, box));
    EXPECT_EQ(taker->puppet->mode, PuppetMode::Active);
    EXPECT_FALSE(taker->ignoredItem);
}

// Letting go must not shove the character, however many physics steps a frame runs: the item is
// never moved into its carrier.
TEST_F(PlayerTakerTest, LettingGoNeverShovesTheCarrierAtAnyFrameRate) {
    MakeRound();
    MakeJoystick();
    taker->gameObject().AddComponent<PlayerMove>();
    Player::Instance().data->speedMultiplier = 250;
    struct Case {
        const char* name;
        std::optional<Vector3> target;  // none: a drop
    };
    const Case cases[] = {
        {"delivered onto a target under the carrier", Vector3(0, 0, 0)},
        {"delivered onto a target just ahead", Vector3(0, 0, 0.6f)},
        {"dropped ahead", std::nullopt},
    };
    // The fixture's oven is switched off, or the carrier could take it instead of the one made for
    // the case.
    item->data->model->gameObject().SetActive(false);
    float x = -24;  // each case on its own stretch of floor
    // Three rates times three cases put x at -19 to 21 in steps of 5. A frame lasts about 0.017 s
    // at the first rate and 0.071 s at the last.
    for (float fps : {60.0f, 22.0f, 14.0f}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(fmt::format("{} at {} frames per second", k.name, fps));
            x += 5;
            taker->transform().SetPosition({x, 0, 0});
            StepFrames(3);  // the old case's items leave the pickup volume first
            item = &MakeItem(ItemTypeEnum::Oven, {x, 0.5f, 1.2f}, "Oven");
            ItemTarget* target = nullptr;
            if (k.target) {
                // Target positions are given relative to the carrier. With a target added the
                // click below delivers; without one the same click drops the item.
                target = &MakeTarget(ItemTypeEnum::Oven, *k.target + Vector3(x, 0, 0));
                item->AddTarget(*target);
            }
            ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
            StepSeconds(0.3f);
            Transform& player = taker->transform();
            Vector3 start = player.Position();
            Script().Click(0, {270, 900}, 0, 0.01f);
            float fastest = 0, highest = 0;
            // One second of game time at each rate: int(fps) ticks of 1 / fps.
            for (int frame = 0; frame < int(fps); ++frame) {
                Vector3 before = player.Position();
                engine->Tick(1 / fps);
                Vector3 step = player.Position() - before;
                // Distance in a frame times the rate gives the speed. At 60 frames per second the
                // limit of 0.2 allows about 0.0033 units a frame, so a brief shove shows even if
                // the carrier ends where it began.
                fastest = std::max(fastest, glm::length(Vector2(step.x, step.z)) * fps);
                highest = std::max(highest, player.Position().y - start.y);
            }
            Vector3 moved = player.Position() - start;
            EXPECT_LT(fastest, 0.2f) << "units per second";
            EXPECT_LT(highest, 0.02f);
            EXPECT_LT(glm::length(Vector2(moved.x, moved.z)), 0.02f);
            EXPECT_EQ(item->data->state, target ? ItemStateEnum::Done : ItemStateEnum::None);
            // Empties the input script so that this case's click cannot reach the next one.
            Script().Clear();
        }
    }
}

// A held item is part of its carrier's body: walking it into a wall stops the carrier at the wall.
TEST_F(PlayerTakerTest, ACarriedItemStopsAtAWall) {
    MakeJoystick();
    taker->gameObject().AddComponent<PlayerMove>();
    Player::Instance().data->speedMultiplier = 250;
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    wall->size = {6, 1, 0.3f};
    // The near face is at z 4 - 0.15 = 3.85, across the carrier's way.
    wall->transform().SetPosition({0, 0.5f, 4});
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    StepSeconds(0.2f);
    HoldJoystick({0, 1});
    float face = wall->bounds().Min().z;
    Collider& box = *item->data->colliders[0];
    // The slow pass goes on from where the first one left the carrier, with the joystick still
    // held forward.
    for (float fps : {60.0f, 14.0f}) {
        float farthest = 0;
        for (int frame = 0; frame < int(fps); ++frame) {
            engine->Tick(1 / fps);
            // Read after each tick, so a dip into the wall that is pushed out again later still
            // counts.
            farthest = std::max(farthest, box.bounds().Max().z);
        }
        EXPECT_LT(farthest, face + 0.05f) << fps << " frames per second";
    }
    // Without this check a carrier that hardly moved would pass too: the load has to end within
    // 0.1 of the wall's face or beyond.
    EXPECT_GT(box.bounds().Max().z, face - 0.1f) << "the carrier stopped short";
    EXPECT_EQ(item->data->state, ItemStateEnum::Hold);
}

// Facing a wall with the item beside it, the load would go into the hands through the wall: the
// character turns to where it fits first, and the load never meets the wall.
TEST_F(PlayerTakerTest, TakingAnItemWhileFacingAWallTurnsToWhereTheLoadFits) {
    item->data->model->SetPosition({1.2f, 0.5f, 0});
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    wall->size = {1.6f, 3, 0.3f};
    // The wall spans x -0.8 to 0.8 and begins at z 1.15, right ahead of the player, while the item
    // waits beside it at x 1.2.
    wall->transform().SetPosition({0, 1.5f, 1.3f});
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    const Bounds wallBox = wall->bounds();
    auto& load = dynamic_cast<BoxCollider&>(*item->data->colliders[0]);
    // No corner of the load's box in or behind the wall, within its width.
    auto throughTheWall = [&] {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the counter pick the signs: corner 5 is binary 101 and gives (1,
            // -1, 1).
            Vector3 sign{corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1};
            // Corners go through the load's transform so that its turn counts. The axis-aligned
            // bounds of a turned box are larger than the box and could report a hit that is not
            // there.
            Vector3 at = load.transform().TransformPoint(load.center + 0.5f * sign * load.size);
            bool within = at.x > wallBox.Min().x && at.x < wallBox.Max().x;
            // Beside the wall a corner may pass its front; within its width it may go no deeper
            // than z 1.15 + 0.05 = 1.2.
            if (within && at.z > wallBox.Min().z + 0.05f) return true;
        }
        return false;
    };
    // Checked after every frame for half a second, because a load that cut through the wall on its
    // way could still end in a clear place.
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        EXPECT_FALSE(throughTheWall()) << "the load went into the wall, frame " << frame;
    }
    // A dot product of 0.9 is about 26 degrees, so the character must have turned at least that
    // far from +z.
    EXPECT_LT(glm::dot(taker->transform().Forward(), Vector3(0, 0, 1)), 0.9f) << "still facing the wall";
    EXPECT_EQ(item->data->state, ItemStateEnum::Hold);
}

// Turning toward a wall beside the load would swing the load into it: the character turns only as
// far as the load fits, and is never pushed back, at any frame rate.
TEST_F(PlayerTakerTest, ALoadedCharacterDoesNotSwingItsLoadIntoAWall) {
    MakeJoystick();
    taker->gameObject().AddComponent<PlayerMove>();
    Player::Instance().data->speedMultiplier = 250;
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    wall->size = {0.3f, 3, 40};
    // The near face is at x 0.85 - 0.15 = 0.7, and the wall reaches from z -20 to 20 along the
    // character's way.
    wall->transform().SetPosition({0.85f, 1.5f, 0});
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    StepSeconds(0.2f);
    Transform& player = taker->transform();
    // The finger goes down at the centre and stays down, because a lift would let go of the item.
    // MoveJoystick() then changes the direction alone.
    HoldJoystick({0, 0}, 0, 0);
    StepFrames(2);
    for (float fps : {60.0f, 14.0f}) {
        SCOPED_TRACE(fmt::format("{} frames per second", fps));
        MoveJoystick({1, 0});  // toward the wall beside the load, at once
        float start = player.Position().x, pushedBack = 0;
        for (int frame = 0; frame < int(fps); ++frame) {
            engine->Tick(1 / fps);
            pushedBack = std::max(pushedBack, start - player.Position().x);
        }
        EXPECT_LT(pushedBack, 0.05f);
        // 0.5 is the cosine of 60 degrees: the character may turn toward the wall, but by less
        // than that.
        EXPECT_GT(glm::dot(player.Forward(), Vector3(0, 0, 1)), 0.5f) << "turned the load into the wall";
        MoveJoystick({0, 1});  // on along the wall, the finger never lifting
        // Walking along +z for a moment turns the character ahead again before the next rate is
        // tried.
        StepSeconds(0.2f);
        EXPECT_EQ(item->data->state, ItemStateEnum::Hold);
    }
}

// On the floor a loaded character keeps its height; walked off the floor's edge it falls, and comes
// back at its start with the load still in its hands.
TEST_F(PlayerTakerTest, ALoadedCharacterKeepsItsHeightOnTheFloorAndFallsOffItsEdge) {
    MakeJoystick();
    taker->gameObject().AddComponent<PlayerMove>();
    Player::Instance().data->speedMultiplier = 250;
    Rigidbody& body = *taker->GetComponent<Rigidbody>();
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    StepSeconds(0.1f);
    // The frozen y holds the loaded body at its height. It has to be lifted past the edge, or the
    // fall below could not happen.
    EXPECT_TRUE(body.constraints & FreezePositionY);
    HoldJoystick({0, 0}, 0, 0);
    StepFrames(2);
    // Set down near the edge to shorten the walk. It is also far from the start, so cameBack
    // cannot turn true too early.
    taker->transform().SetPosition({28.5f, 0, 0});
    MoveJoystick({1, 0});
    float lowest = 0;
    bool cameBack = false;
    // Up to 150 frames, 2.5 s, for the walk, the fall and the return. The lowest point is kept on
    // the way, since the character is back up by the end.
    for (int frame = 0; frame < 150 && !cameBack; ++frame) {
        StepFrames(1);
        lowest = std::min(lowest, taker->transform().Position().y);
        // The start is the origin, where SetUp() placed the player, so the distance to it is just
        // the length of the position.
        cameBack = glm::length(taker->transform().Position()) < 0.5f;
    }
    EXPECT_LT(lowest, -1) << "it never fell";
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(item->data->state, ItemStateEnum::Hold);
    MoveJoystick({0, 0});
    StepFrames(3);
    EXPECT_TRUE(body.constraints & FreezePositionY);
}

TEST_F(PlayerTakerTest, WithClickOnReleaseTheFingerLiftDoesNotLetGo) {
    taker->clickOnRelease = true;
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
    engine->GetSystem<InputSystem>()->Script().Click(0, {270, 480}, 0, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(item->data->state, ItemStateEnum::Hold);
    // This click differs from the first in its first argument, 1 instead of 0, and this one lets
    // the item go.
    engine->GetSystem<InputSystem>()->Script().Click(1, {270, 480}, 0, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(item->data->state, ItemStateEnum::None);
}

TEST_F(PlayerTakerTest, AnUnrelatedColliderLeavingCancelsThePendingPickup) {
    GameObject* passer = GameObject::Create("Passer");
    passer->transform().SetPosition({0.5f, 0.5f, -1});
    // The passer has a kinematic body and a collider but no item, and stands near the player from
    // the start.
    auto* body = passer->AddComponent<Rigidbody>();
    body->isKinematic = true;
    passer->AddComponent<BoxCollider>()->size = Vector3(0.3f);
    ASSERT_TRUE(StepUntil(ItemStateEnum::PickingUp));
    // 0.3 s into a fill of one second, well before it completes.
    StepSeconds(0.3f);
    passer->transform().SetPosition({20, 0.5f, 20});
    // Longer than a whole fill, so a pickup that had not been cancelled would be finished by now.
    StepSeconds(1.5f);
    EXPECT_EQ(item->data->state, ItemStateEnum::PickingUp);  // never completed
    EXPECT_FALSE(taker->pickedUp);
    EXPECT_EQ(Angle(), 0);
    // The oven stayed in place all this time and the timer did not start anew. It has to go out
    // and come back in, and then the pickup completes although the state was still PickingUp.
    item->data->model->SetPosition({10, 0.5f, 10});
    StepFrames(3);
    item->data->model->SetPosition({0, 0.5f, 1.2f});
    ASSERT_TRUE(StepUntil(ItemStateEnum::Hold));
}

TEST_F(PlayerTakerTest, SetItemLogsTheModelsNameOrNull) {
    taker->SetItem(item);
    // A null item is accepted and logged as Null; otherwise the log takes the model's name, here
    // the one given in SetUp().
    taker->SetItem(nullptr);
    EXPECT_TRUE(log->Contains("SetItem : Oven"));
    EXPECT_TRUE(log->Contains("SetItem : Null"));
}

}  // namespace
}  // namespace hh::test
