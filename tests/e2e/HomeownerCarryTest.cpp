#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

// Every homeowner of every shipped level, handed each of his items where the player would leave
// it, on its target outside: he carries it back across the house, through its doorways, and puts
// it down in its place.
class HomeownerCarryTest : public ShippedGame {
protected:
    void LoadLevel(int number) {
        PlayerPrefs::SetInt(PrefKeys::LEVEL, number - 1);
        LoadScene(2);
        StepFrames(2);
    }
    static ItemData* Find(const std::string& name) {
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (item->model->gameObject().name == name) return item;
        }
        return nullptr;
    }
    // Hands `item` to `enemy` on its first target, as his chase would end there.
    void HandOver(EnemyData& enemy, Item& item) {
        ItemTarget& target = *item.data->targets.front();
        enemy.agent->Warp(target.transform().Position());
        item.data->model->SetPosition(target.transform().Position() + Vector3(0, 0, 1.5f));
        StepFrames(1);
        item.Pickup(*enemy.taker);
        EnemySight& sight = *enemy.sight;
        sight.StartCoroutine(enemy.enemy->AttackToItem(&item, 8));
    }
};

TEST_F(HomeownerCarryTest, HeCarriesEachOfHisItemsBackFromItsTargetOutside) {
    LoadLevel(1);
    const int levels = static_cast<int>(FindObjectsOfType<LevelManager>().front()->levels.size());
    for (int level = 1; level <= levels; ++level) {
        LoadLevel(level);
        // One after another, each handed over half a second after the last put-back, when the
        // walk that the put-back starts comes due: it must not lead him off with the next one.
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (!item->owner || item->targets.empty()) continue;
            SCOPED_TRACE(fmt::format("level {}, {}", level, item->model->gameObject().name));
            EnemyData& enemy = *item->owner->data;
            HandOver(enemy, *item->GetComponent<Item>());
            ASSERT_TRUE(enemy.taker->pickedUp);
            bool back = StepUntil([&] { return !enemy.taker->pickedUp; }, 30);
            ASSERT_TRUE(back) << "stuck at " << enemy.transform().Position().x << ", "
                              << enemy.transform().Position().z << " on the way to "
                              << item->releasePosition.x << ", " << item->releasePosition.z;
            StepSeconds(0.5f);
            EXPECT_LT(glm::distance(item->model->Position(), item->startPosition), 1e-3f);
        }
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// Where he cannot stand on an item's release point, he puts it back from the nearest point he
// can reach, rather than carrying it about for ever.
TEST_F(HomeownerCarryTest, AReleasePointOutOfHisReachDoesNotStrandHim) {
    struct Case {
        const char* what;
        bool sofaOnIt;
        Vector3 releasePosition;  // zero: the level's own
    };
    const Case cases[] = {
        {"the sofa lies on it", true, {}},
        {"within a wall's reach", false, {-0.5f, 0, 5.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLevel(1);
        ItemData* bed = Find("Bed");
        ItemData* sofa = Find("Sofa");
        ASSERT_TRUE(bed && sofa);
        if (c.releasePosition != Vector3(0)) bed->releasePosition = c.releasePosition;
        if (c.sofaOnIt) {
            // Dropped there by the player, and not his to mind.
            sofa->owner = nullptr;
            sofa->model->SetPosition(bed->releasePosition);
        }
        StepFrames(2);
        EnemyData& enemy = *bed->owner->data;
        HandOver(enemy, *bed->GetComponent<Item>());
        ASSERT_TRUE(StepUntil([&] { return !enemy.taker->pickedUp; }, 20))
            << "stranded at " << enemy.transform().Position().x << ", " << enemy.transform().Position().z;
        Vector3 at = enemy.transform().Position();
        EXPECT_LT(glm::distance(Vector2(at.x, at.z), Vector2(bed->releasePosition.x, bed->releasePosition.z)),
                  1.2f)
            << "as near as he can get";
        StepSeconds(0.5f);
        EXPECT_LT(glm::distance(bed->model->Position(), bed->startPosition), 1e-3f);
        EXPECT_TRUE(enemy.sightEnable);
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
