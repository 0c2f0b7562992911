#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "game/ContentCheck.h"
#include "heist/ItemData.h"
#include "heist/PlayerPickupTrigger.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseLayout.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

constexpr int seeds = 100;

// The game's own output for a seed, from a child process of the game: `--generate` to stdout.
std::string GeneratedByTheGame(unsigned long long seed, int difficulty) {
    std::string command =
        fmt::format("{} --generate {} --difficulty {}", HH_GAME_EXECUTABLE, seed, difficulty);
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
    return text;
}

TEST(HouseGenerator, TheSameSeedAndDifficultyGiveTheSameBytesAnotherSeedAnotherHouse) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        for (unsigned long long seed = 0; seed < seeds; ++seed) {
            std::string text = HouseGenerator::Generate(seed, difficulty);
            ASSERT_EQ(text, HouseGenerator::Generate(seed, difficulty))
                << "seed " << seed << " d" << difficulty;
            EXPECT_NE(text, HouseGenerator::Generate(seed + 1, difficulty))
                << "seed " << seed << " d" << difficulty;
        }
        // Another process, the game's command line: the same bytes.
        EXPECT_EQ(GeneratedByTheGame(41, difficulty), HouseGenerator::Generate(41, difficulty))
            << "d" << difficulty;
    }
}

// What grows with the difficulty, over many seeds: rooms, pieces, homeowners, and their watch.
TEST(HouseGenerator, HousesGrowWithTheDifficulty) {
    struct Totals {
        size_t rooms = 0, items = 0, homeowners = 0;
        double sight = 0;
    };
    Totals last;
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
        Totals totals;
        for (unsigned long long seed = 0; seed < 20; ++seed) {
            HousePlan plan = HouseGenerator::Plan(seed, difficulty);
            totals.rooms += plan.rooms.size();
            totals.items += plan.items.size();
            totals.homeowners += plan.homeowners.size();
            totals.sight = plan.homeowners.front().sightRange;
            EXPECT_GE(plan.homeowners.front().points.size(), 2u) << "seed " << seed << " d" << difficulty;
        }
        if (difficulty > 1) {
            EXPECT_GT(totals.rooms, last.rooms) << "d" << difficulty;
            EXPECT_GT(totals.items, last.items) << "d" << difficulty;
            EXPECT_GE(totals.homeowners, last.homeowners) << "d" << difficulty;
            EXPECT_GT(totals.sight, last.sight) << "d" << difficulty;
        }
        last = totals;
    }
}

// Every door of a house is at least 3 wide, and every furniture type shows up over the seeds.
TEST(HouseGenerator, DoorsAreWideAndEveryTypeIsUsed) {
    std::set<std::string> types;
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        for (unsigned long long seed = 0; seed < seeds; ++seed) {
            HousePlan plan = HouseGenerator::Plan(seed, difficulty);
            EXPECT_EQ(plan.doors.size(), plan.rooms.size()) << "one front door and one per split";
            for (const HouseDoor& door : plan.doors)
                EXPECT_GE(door.span.to - door.span.from, HouseLayout::doorWidth) << "seed " << seed;
            for (const HouseItem& item : plan.items) types.insert(item.type);
        }
    }
    EXPECT_EQ(types.size(), 29u);
}

// The generated houses as levels of a scene of their own: the level check needs their floors,
// walls, pieces and homeowners, not the game scene around them.
class GeneratedHouseStructure : public ShippedGame, public ::testing::WithParamInterface<int> {
protected:
    void Check(unsigned long long seed, int difficulty) {
        std::string why;
        auto document = Content::ParseJson(HouseGenerator::Generate(seed, difficulty), why);
        ASSERT_TRUE(document) << why;
        Prefab house;
        house.path = fmt::format("house {} d{}", seed, difficulty);
        house.root = std::move(*document);
        GameObject* level = Instantiate(house);
        ASSERT_NE(level, nullptr);
        ContentCheck::CheckLevel(*engine, level->transform(), house.path);
        CheckPickupReach(house.path);
        // The pieces left the level for the scene's root as they started.
        for (GameObject* root : engine->ActiveScene().GetRootGameObjects()) Destroy(root);
        StepFrames(1);
    }
    // The player standing against the middle of each piece's front, facing any way: his pickup
    // trigger touches that piece alone. With a second one in it, any item leaving the trigger ends
    // the fill, and the ring may never fill there.
    void CheckPickupReach(const std::string& where) {
        GameObject* player = GameObject::Find("Player");
        ASSERT_NE(player, nullptr) << where;
        auto* body = player->GetComponent<CapsuleCollider>();
        auto* pickup = player->GetComponentInChildren<PlayerPickupTrigger>();
        ASSERT_TRUE(body && pickup) << where;
        auto* trigger = pickup->gameObject().GetComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr) << where;
        std::array<Ref<Collider>, 16> touched;
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            auto* box = item->gameObject().GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << where;
            const Transform& at = box->transform();
            const Vector3 front = at.Forward();
            Vector3 spot =
                at.TransformPoint(box->center) + front * (box->size.z * at.LossyScale().z / 2 + body->radius);
            spot.y = trigger->center.y;
            const float reach = trigger->radius + glm::length(Vector2(trigger->center.x, trigger->center.z));
            int count =
                Physics::OverlapSphereNonAlloc(spot, reach, touched, LayerMask::GetMask("Item/Core"), false);
            std::set<const ItemData*> pieces;
            for (int i = 0; i < count; ++i) {
                if (auto* other = touched[static_cast<size_t>(i)]->gameObject().GetComponent<ItemData>())
                    pieces.insert(other);
            }
            EXPECT_EQ(pieces.size(), 1u) << where << ": at " << item->model->gameObject().name;
        }
    }
};

TEST_P(GeneratedHouseStructure,
       EveryHouseIsCarriableWithNothingOverlappingHomeownersOnTheGridAndOnePieceInReachAtEach) {
    const int difficulty = GetParam();
    for (unsigned long long seed = 0; seed < seeds; ++seed) {
        Check(seed, difficulty);
        if (HasFatalFailure()) return;
    }
    std::vector<std::string> errors = log->Errors();
    std::string shown;
    for (size_t i = 0; i < errors.size() && i < 2000; ++i) shown += "\n" + errors[i];
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines:" << shown;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratedHouseStructure, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace hh::test
