/*
 * Checks layer names, tags and the layer collision matrix through static calls, then lets falling
 * boxes show the matrix at work. The matrix test sets its pairs before building bodies, then
 * changes pairs and layers with the bodies in the world and steps again, so both paths are
 * covered.
 */
#include <gtest/gtest.h>

#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

using LayerTest = PhysicsTest;

TEST_F(LayerTest, NamesResolveToNumbersAndMasks) {
    LayerMask::SetLayerName(8, "Item/Core");
    LayerMask::SetLayerName(31, "House/Block");
    // Layers run from 0 to 31, one per mask bit, so 32 is refused with the one logged error.
    LayerMask::SetLayerName(32, "Nowhere");
    EXPECT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Item/Core"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Grid/Cell"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "House/Block");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask("Item/Core").value, 1u << 8);
    // The unknown name resolves to -1 and adds no bit, leaving 0x80000100.
    EXPECT_EQ(LayerMask::GetMask("Item/Core", "House/Block", "Grid/Cell").value, (1u << 8) | (1u << 31));
    EXPECT_TRUE(LayerMask::GetMask("House/Block").Contains(31));
    EXPECT_FALSE(LayerMask::GetMask("House/Block").Contains(8));
    EXPECT_FALSE(LayerMask(LayerMask::Everything).Contains(32));
    Physics::ResetSettings();
    EXPECT_EQ(LayerMask::NameToLayer("Item/Core"), -1);
}

TEST_F(LayerTest, TagsStartWithTheBuiltInsAndGrow) {
    EXPECT_TRUE(Tags::IsDefined("MainCamera"));
    EXPECT_FALSE(Tags::IsDefined("Wall"));
    Tags::Add("Wall");
    Tags::Add("Wall");
    EXPECT_TRUE(Tags::IsDefined("Wall"));
    EXPECT_EQ(std::count(Tags::All().begin(), Tags::All().end(), "Wall"), 1);
}

TEST_F(LayerTest, TheMatrixDecidesWhichLayersMeet) {
    constexpr int ghost = 10, sensor = 11;
    Physics::SetLayerCollision(ghost, 0, false);
    // Ignoring is the opposite sense of the flag above, and the pair has no order: the checks
    // below read it swapped.
    Physics::IgnoreLayerCollision(sensor, ghost);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, ghost));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, sensor));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(sensor, 0));
    EXPECT_EQ(Physics::CollisionMask(ghost) & 1u, 0u);

    Floor();
    BoxCollider& gate = Box("Gate", {0, -3, 0}, {10, 2, 4});
    gate.isTrigger = true;
    gate.gameObject().layer = sensor;
    auto* gateLog = gate.gameObject().AddComponent<EventLog>();
    Rigidbody& solid = DynamicBox("Solid", {-3, 2, 0});
    Rigidbody& ghostly = DynamicBox("Ghost", {3, 2, 0});
    ghostly.gameObject().layer = ghost;
    Steps(75);
    EXPECT_NEAR(solid.transform().Position().y, 0.5f, 0.05f);
    // The gate spans y -4 to -2 beneath the box, so the fall crosses it and the zero count below
    // means something.
    EXPECT_LT(ghostly.transform().Position().y, -4);
    EXPECT_EQ(gateLog->Count("TriggerEnter Ghost"), 0);

    // A change of the matrix at run time applies to bodies already in the world.
    ghostly.transform().SetPosition({3, 2, 0});
    // Without this the speed gained in the fall would carry over to the new start.
    ghostly.SetVelocity({0, 0, 0});
    Physics::SetLayerCollision(ghost, 0, true);
    Steps(75);
    EXPECT_NEAR(ghostly.transform().Position().y, 0.5f, 0.05f);

    // A layer change of an object does too.
    solid.gameObject().layer = ghost;
    Physics::SetLayerCollision(ghost, 0, false);
    // Lets the gate report this layer again; Ghost falls with Solid, so the count goes by name.
    Physics::SetLayerCollision(ghost, sensor, true);
    Steps(60);
    EXPECT_LT(solid.transform().Position().y, -1);
    EXPECT_EQ(gateLog->Count("TriggerEnter Solid"), 1);
}

}  // namespace
}  // namespace hh::test
