/*
 * Checks how layer names become layer numbers and bit masks in the shared handler. The fixture
 * names layers 8 to 12, and each test then asks for the instance, which resolves the names when it
 * is first created. Any change to a name must therefore come before the first Instance() call of a
 * test.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkTypes.h"
#include "framework/LayersMaskHandler.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class LayersMaskHandlerTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterEngineTypes();
        RegisterFrameworkTypes(TypeRegistry::Global());
        // A project that defines every game layer but "Grid/Core".
        const char* names[] = {"House/Block", "Item/Hold", "Item/Core", "Item/Body", "Grid/Cell"};
        // Names go to consecutive layers, so "House/Block" is 8 and "Grid/Cell" is 12. The
        // expected values below depend on this order.
        for (int i = 0; i < 5; ++i) LayerMask::SetLayerName(8 + i, names[i]);
    }
    // Layer names outlive the world, so they are reset once it is gone, or the next test would see
    // them.
    void TearDown() override {
        TestWorld::TearDown();
        Physics::ResetSettings();
    }
};

TEST_F(LayersMaskHandlerTest, ReadingBeforeOneExistsCreatesOneWithResolvedValues) {
    LayersMaskHandler& handler = LayersMaskHandler::Instance();
    EXPECT_EQ(handler.Default, 0);
    EXPECT_EQ(handler.HouseBlock, 8);
    EXPECT_EQ(handler.ItemHold, 9);
    EXPECT_EQ(handler.ItemCore, 10);
    EXPECT_EQ(handler.ItemBody, 11);
    // A mask has the bit of its layer set: layer 10 gives 1 << 10, which is 1024.
    EXPECT_EQ(handler.PickItemMask.value, 1u << 10);
    EXPECT_EQ(handler.GridMask.value, 1u << 12);
    EXPECT_EQ(handler.Wall_TAG, "Wall");
    // An undefined name gives no bit and no message.
    EXPECT_EQ(handler.GridCoreMask.value, 0u);
    EXPECT_TRUE(log->Errors().empty());
    // The pick-up mask joins two layers: bits 10 and 8, so 1024 + 256 = 1280.
    EXPECT_EQ(handler.BlockPickUpMask.value, handler.PickItemMask.value | (1u << handler.HouseBlock));
}

TEST_F(LayersMaskHandlerTest, NoiseLayersAreItemBodyAndHouseBlock) {
    LayersMaskHandler& handler = LayersMaskHandler::Instance();
    // The call takes a layer number, not a mask.
    EXPECT_TRUE(handler.IsInNoiseLayer(handler.ItemBody));
    EXPECT_TRUE(handler.IsInNoiseLayer(handler.HouseBlock));
    EXPECT_FALSE(handler.IsInNoiseLayer(handler.ItemCore));
    EXPECT_FALSE(handler.IsInNoiseLayer(handler.Default));
}

TEST_F(LayersMaskHandlerTest, AnUndefinedLayerIsMinusOne) {
    // Layer 8 gives up "House/Block" before the handler exists, so the lookup of that name finds
    // nothing.
    LayerMask::SetLayerName(8, "");
    LayersMaskHandler& handler = LayersMaskHandler::Instance();
    EXPECT_EQ(handler.HouseBlock, -1);
    // A layer of -1 must add no bit. It cannot be used as a shift count, so the mask keeps the
    // item bit alone.
    EXPECT_EQ(handler.BlockPickUpMask.value, handler.PickItemMask.value);
}

}  // namespace
