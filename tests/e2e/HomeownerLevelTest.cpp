#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyTaker.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerTaker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "tests/support/DrawnShippedGame.h"

namespace hh::test {
namespace {

// Level 1 of the shipped game scene with its homeowner, every field as the content sets it. The
// test only moves the player about, as a thumb on the joystick would, and watches.
class HomeownerLevelTest : public DrawnShippedGame {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        LoadScene(2);
        StepFrames(2);
        Tap({270, 480});  // the start panel
        enemy = FindObjectOfType<EnemyData>();
        carrier = Player::Instance().data->taker.Get();
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (item->model->gameObject().name == "Bed") bed = item;
        }
    }

    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            StepFrames(1);
            angry |= Playing("Angry");
            happy |= Playing("Happy");
        }
        return done();
    }
    void PutPlayer(const Vector3& position) {
        carrier->transform().SetPosition(position);
        StepFrames(1);
    }
    // Beside the bed's place, on the side the homeowner brings it back to.
    Vector3 BesideTheBed() const { return bed->startPosition * Vector3(1, 0, 1) + Vector3(0, 0, -1.3f); }
    // `distance` ahead of him, on open floor of his room (north of the middle wall, inside the house).
    bool AheadInHisRoom(float distance, Vector3& at) const {
        at = enemy->transform().Position() + enemy->transform().Forward() * distance;
        return at.x > -5.3f && at.x < 5.3f && at.z > 5.8f && at.z < 9.3f;
    }
    bool ConeIs(const Color& color) const {
        return glm::distance(
                   glm::vec3(enemy->material->color.r, enemy->material->color.g, enemy->material->color.b),
                   glm::vec3(color.r, color.g, color.b)) < 1e-3f;
    }
    static bool Playing(const std::string& emoji) {
        GameObject* element = GameObject::Find(emoji);
        return element && element->GetComponent<ParticleSystem>()->ParticleCount() > 0;
    }

    EnemyData* enemy = nullptr;
    // An emoji over his head was seen since the test began.
    bool angry = false;
    bool happy = false;
    PlayerTaker* carrier = nullptr;
    ItemData* bed = nullptr;
};

TEST_F(HomeownerLevelTest, HeSeesHisBedCarriedTakesItBackAndThePlayerFetchesItAgain) {
    ASSERT_TRUE(enemy && carrier && bed);
    for (ItemData* item : FindObjectsOfType<ItemData>()) {
        SCOPED_TRACE(item->model->gameObject().name);
        EXPECT_EQ(item->owner.Get(), enemy->enemy.Get()) << "every item is his";
        EXPECT_TRUE(item->releasePoint);
    }
    const Color white{1, 1, 1, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
    EXPECT_TRUE(ConeIs(white));
    EXPECT_GT(glm::distance(enemy->transform().Position(), carrier->transform().Position()), 8)
        << "he starts far from the player";
    Vector3 sightSpot;
    ASSERT_TRUE(StepUntil([&] { return AheadInHisRoom(4.5f, sightSpot); }, 20)) << "he looks into his room";
    Screenshot("homeowner-1-white-cone");

    PutPlayer(BesideTheBed());
    ASSERT_TRUE(
        StepUntil([&] { return carrier->pickedUp && carrier->GetItem() == bed->GetComponent<Item>(); }, 3));
    // Carrying his bed into his sight, where he looks across his room.
    ASSERT_TRUE(StepUntil([&] { return AheadInHisRoom(3.5f, sightSpot); }, 20));
    PutPlayer(sightSpot);
    EXPECT_TRUE(StepUntil([&] { return ConeIs(yellow); }, 1)) << "yellow while he sees it carried";
    Screenshot("homeowner-2-yellow-cone-running");
    ASSERT_TRUE(StepUntil([&] { return enemy->attackingToItem; }, 2)) << "he chases";
    ASSERT_TRUE(StepUntil([&] { return enemy->taker->pickedUp; }, 4)) << "he takes it";
    EXPECT_TRUE(angry) << "angry when the chase starts";
    EXPECT_FALSE(happy);
    EXPECT_FALSE(carrier->pickedUp) << "out of the player's hands";
    EXPECT_EQ(bed->taker.Get(), enemy->taker.Get());

    // The player waits by the bed's place; he brings it back and puts it down there.
    PutPlayer(BesideTheBed());
    if (StepUntil([&] { return glm::distance(enemy->transform().Position(), BesideTheBed()) < 3.5f; }, 10))
        Screenshot("homeowner-3-carrying");
    ASSERT_TRUE(StepUntil([&] { return !enemy->taker->pickedUp; }, 15)) << "he puts it back";
    ASSERT_TRUE(StepUntil([&] { return enemy->sightEnable; }, 1));
    EXPECT_LT(glm::distance(bed->model->Position(), bed->startPosition), 1e-3f);
    EXPECT_TRUE(StepUntil([&] { return happy; }, 0.5f)) << "happy when it is back";
    Screenshot("homeowner-4-happy-emoji");
    EXPECT_TRUE(ConeIs(white));
    EXPECT_TRUE(
        StepUntil([&] { return carrier->pickedUp && carrier->GetItem() == bed->GetComponent<Item>(); }, 3))
        << "the player picks it up again";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
