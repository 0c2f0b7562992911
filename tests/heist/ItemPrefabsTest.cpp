/*
 * Places the shipped item and target prefab of each furniture type and compares their parts. The
 * names in EnumNames serve as file names, so a new type needs both files or the test fails. The
 * item supplies type, grips, collider, obstacle and model, and the target must agree on type and
 * model. Errors logged on the way are checked once at the end.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>

#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/ItemTypeEnum.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

class ItemPrefabsTest : public ShippedGame {
protected:
    // Reports a missing prefab by its path but goes on to return null; the caller's ASSERT_TRUE
    // then ends the test before the pointer is used.
    GameObject* Place(const std::string& path) {
        auto prefab = AssetStore::Global().Load<Prefab>(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? Instantiate(*prefab) : nullptr;
    }
};

// Every furniture type has an item and a target prefab: the item's collider and navigation box
// are one box that holds its model, both grips are set, and the target shows the same model.
TEST_F(ItemPrefabsTest, EveryTypeHasAnItemAndATargetThatFitItsModel) {
    for (const auto& [name, type] : EnumNames<ItemTypeEnum>::values) {
        SCOPED_TRACE(name);
        GameObject* item = Place(fmt::format("prefabs/items/{}.json", name));
        GameObject* target = Place(fmt::format("prefabs/targets/{}.json", name));
        ASSERT_TRUE(item && target);
        // The data may sit below the prefab's root, hence the search through children, while the
        // renderer is taken from the root itself.
        auto* data = item->GetComponentInChildren<ItemData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->type, type);
        EXPECT_TRUE(data->leftHandPosition && data->rightHandPosition);
        EXPECT_EQ(target->GetComponent<ItemTarget>()->type, type);

        auto* box = data->GetComponent<BoxCollider>();
        auto* obstacle = data->GetComponent<NavMeshObstacle>();
        ASSERT_TRUE(box && obstacle);
        EXPECT_EQ(box->center, obstacle->center);
        EXPECT_EQ(box->size, obstacle->size);
        auto* renderer = item->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->model);
        Bounds drawn = renderer->GetBounds();
        // The box comes from centre and size alone: centre 0.5 and size 1 on an axis span 0 to 1.
        Bounds held = Bounds::FromMinMax(box->center - box->size * 0.5f, box->center + box->size * 0.5f);
        for (int axis = 0; axis < 3; ++axis) {
            // The model may stick out by 0.05 on a side: with the box's minimum at 0, a drawn
            // minimum of -0.04 passes and -0.06 fails.
            EXPECT_GE(drawn.Min()[axis], held.Min()[axis] - 0.05f) << "axis " << axis;
            EXPECT_LE(drawn.Max()[axis], held.Max()[axis] + 0.05f) << "axis " << axis;
        }
        // The target's model hangs on its first child, so the order of children in the prefab
        // matters.
        auto* ghost = target->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->model, renderer->model);
    }
    EXPECT_TRUE(log->Errors().empty()) << fmt::format("{}", fmt::join(log->Errors(), "\n"));
}

}  // namespace
}  // namespace hh::test
