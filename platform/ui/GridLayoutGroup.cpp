/*
 * Places children in a grid of equal cells. SetLayout settles the number of columns and rows
 * first, from the constraint or the room inside the padding, then the size and offset of the whole
 * block, and last the cell of each child. CurrentSettings lists the values this depends on, after
 * those of the base class.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace hh {

namespace {

// How many cells of `cell` with `gap` between them fit in `length` (at least one).
int Fit(float length, float cell, float gap) {
    // A step of zero or less would divide by zero or give a meaningless count.
    if (cell + gap <= 0) return 1;
    // The last cell needs no gap after it, so one gap is added to the length: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from turning that
    // into 2.
    return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}

// Rounds up for positive numbers: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

GridLayoutGroup::Settings GridLayoutGroup::CurrentSettings() const {
    Settings settings = LayoutGroup::CurrentSettings();
    auto own = {cellSize.x,
                cellSize.y,
                spacing.x,
                spacing.y,
                static_cast<float>(startCorner),
                static_cast<float>(startAxis),
                static_cast<float>(constraint),
                static_cast<float>(constraintCount)};
    // Written behind the base's `baseSettings` slots; a new field that affects the layout belongs
    // in the list above, and the array must have room for it.
    std::copy(own.begin(), own.end(), settings.begin() + baseSettings);
    return settings;
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    // Past this point count is at least 1, which keeps the divisors `columns` and `rows` at 1 or
    // more.
    if (children.empty()) return;
    int count = static_cast<int>(children.size());
    Vector2 inner = rectTransform().GetRect().Size() -
                    Vector2(padding.left + padding.right, padding.top + padding.bottom);
    int columns = 0, rows = 0;
    int wanted = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        // Capped at the count, so the block is aligned by the columns in use: 2 children with 3
        // columns wanted make a block of 2.
        columns = std::min(wanted, count);
        rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(wanted, count);
        columns = CeilDiv(count, rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = std::min(Fit(inner.x, cellSize.x, spacing.x), count);
        rows = CeilDiv(count, columns);
    } else {
        rows = std::min(Fit(inner.y, cellSize.y, spacing.y), count);
        columns = CeilDiv(count, rows);
    }
    Vector2 block(static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                  static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    // The share of the free space that goes before the block: 400 of room, a block of 320 and a
    // share of 0.5 start it 40 past the padding.
    float startX = padding.left + (inner.x - block.x) * AlignmentShare(0);
    float startY = padding.top + (inner.y - block.y) * AlignmentShare(1);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 columns, child 5 goes to column 2 of row 1; filling downward with 3 rows, it goes
        // to column 1 of row 2.
        int column = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors the index, so column 0 of 3 becomes 2 and an incomplete row leaves its gap on
        // the left.
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        float x = startX + static_cast<float>(column) * (cellSize.x + spacing.x);
        float y = startY + static_cast<float>(row) * (cellSize.y + spacing.y);
        Place(*children[static_cast<size_t>(i)], x, y, cellSize);
    }
}

}  // namespace hh
