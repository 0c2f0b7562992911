/*
 * Checks how GridGenerator places its blocks and how it finds the block nearest to a point. The
 * fixture builds a generator from a template block, steps a frame so that the grid exists, and
 * hands it to the test, which reads `blocks` or calls GetGridBlock.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "heist/GridBlock.h"
#include "heist/GridGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

class GridGeneratorTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
    }
    GridGenerator& Generator(int rows, int columns, float spacing, const Vector3& offset, const Vector3& at) {
        GameObject* blockTemplate = GameObject::Create("Block");
        blockTemplate->AddComponent<GridBlock>();
        blockTemplate->SetActive(false);
        GameObject* object = GameObject::Create("Grid");
        object->transform().SetPosition(at);
        object->transform().SetEulerAngles({0, 30, 0});  // the generator's turn does not enter
        auto* grid = object->AddComponent<GridGenerator>();
        grid->gridTemplate = blockTemplate;
        grid->rows = rows;
        grid->columns = columns;
        grid->gridSpacing = spacing;
        grid->gridOffset = offset;
        // The fields are filled in after AddComponent, so the blocks have to be read after this
        // frame, not before it.
        StepFrames(1);
        return *grid;
    }
};

TEST_F(GridGeneratorTest, BlocksAreLaidOutRowByRowFromTheOffset) {
    GridGenerator& grid = Generator(2, 3, 2, {1, 0, 0}, {10, 0, 10});
    ASSERT_EQ(grid.blocks.size(), 6u);
    // The index is row * columns + column = 1 * 3 + 2 = 5. Its x is 10 + 1 + 2 * 2 = 15 and its z
    // is 10 + 0 + 1 * 2 = 12.
    GridBlock& block = *grid.blocks[5];  // row 1, column 2
    Vector3 p = block.transform().Position();
    EXPECT_NEAR(p.x, 15, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 12, 1e-4f);
    EXPECT_EQ(block.transform().Parent(), &grid.transform());
    EXPECT_EQ(block.gridGenerator.Get(), &grid);
    EXPECT_NEAR(grid.blocks[1]->transform().Position().x, 13, 1e-4f);  // row 0, column 1
    EXPECT_NEAR(grid.blocks[3]->transform().Position().z, 12, 1e-4f);  // row 1, column 0
}

TEST_F(GridGeneratorTest, NoColumnsMakeNoBlocks) {
    EXPECT_TRUE(Generator(3, 0, 1, {0, 0, 0}, {0, 0, 0}).blocks.empty());
}

TEST_F(GridGeneratorTest, TheNearestBlockWinsAndAHalfWayTieKeepsTheEarlier) {
    GridGenerator& grid = Generator(2, 2, 2, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(grid.GetGridBlock({1, 0, 0}), grid.blocks[0].Get());  // half-way between 0 and 1
    EXPECT_EQ(grid.GetGridBlock({1.01f, 0, 0}), grid.blocks[1].Get());
    // A point well outside the grid still gets a block, here the corner at (2, 0, 2); no distance
    // limit applies.
    EXPECT_EQ(grid.GetGridBlock({5, 3, 9}), grid.blocks[3].Get());
}

}  // namespace
}  // namespace hh::test
