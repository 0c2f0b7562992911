/*
 * Checks how a grid component renames and places its children, by loading a grid object from JSON
 * text and reading the children's transforms and the log. The number of children is given apart
 * from the grid's size, so a full grid and one that is short of cells go through the same helper.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "grid/GameGridEditor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/GridWorld.h"

namespace hh::test {
namespace {

class GameGridEditorTest : public GridWorld {
protected:
    // A grid object of `size` with `children` plain children, laid out at its first frame.
    Transform& LayOut(int size, int children) {
        // Builds the child list as JSON, with a comma before each entry but the first. Doubled
        // braces are how fmt writes a literal brace.
        std::string list;
        for (int k = 0; k < children; ++k)
            list += fmt::format(R"({}{{"name": "child {}"}})", k ? ", " : "", k);
        LoadObjects(fmt::format(R"({{"name": "Grid", "transform": {{"position": [10, 0, 5]}},
            "components": [{{"type": "GameGridEditor", "size": {}}}], "children": [{}]}})",
                                size, list));
        return GameObject::Find("Grid")->transform();
    }
};

// Rows along +X, columns along -Z, two units apart, named by index in row order.
TEST_F(GameGridEditorTest, CellsAreLaidOutTwoUnitsApartInRowOrder) {
    for (int size : {1, 2, 3}) {
        SCOPED_TRACE("size " + std::to_string(size));
        // Earlier sizes log the same kind of line, so the log is cleared to make the counts below
        // belong to this size.
        log->Clear();
        Transform& grid = LayOut(size, size * size);
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) {
                int index = i * size + j;
                Transform& cell = *grid.GetChild(static_cast<size_t>(index));
                EXPECT_EQ(cell.gameObject().name, "cell - " + std::to_string(index));
                // Positions are local, so the grid's own place at (10, 0, 5) does not show. For
                // size 3, index 5 is row 1, column 2, at (2, 0, -4).
                EXPECT_EQ(cell.LocalPosition(), Vector3(2.0f * i, 0, -2.0f * j));
            }
        }
        EXPECT_EQ(log->Count("placed in"), static_cast<size_t>(size * size));
        EXPECT_TRUE(log->Contains("child index 0 placed in : (0.00, 0.00, 0.00)"));
        EXPECT_EQ(log->Contains("child index 1 placed in : (0.00, 0.00, -2.00)"), size > 1);
        // Index 8 is 2 * 3 + 2, the last cell of a size 3 grid; smaller grids have no such child.
        EXPECT_EQ(log->Contains("child index 8 placed in : (4.00, 0.00, -4.00)"), size == 3);
    }
}

TEST_F(GameGridEditorTest, TooFewChildrenStopAtTheFirstMissingOneWithAnError) {
    // Size 2 needs four cells and gets three. Those at indexes 0 to 2 are still handled before
    // index 3 is reported.
    Transform& grid = LayOut(2, 3);
    EXPECT_EQ(grid.GetChild(2)->gameObject().name, "cell - 2");
    EXPECT_EQ(log->Count("GameGridEditor: child 3 is missing"), 1u);
}

}  // namespace
}  // namespace hh::test
