#pragma once

#include "platform/ui/LayoutGroup.h"

namespace hh {

// Puts the children in cells of `cellSize`, `spacing` apart, filling rows (start axis horizontal)
// or columns (vertical) from the start corner. The number of columns (or rows) comes from the
// constraint or, when flexible, from as many cells as fit; the block of cells sits inside the
// padding by the alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    static void Describe(TypeBuilder<GridLayoutGroup>& type);
    void SetLayout() override;

protected:
    Settings CurrentSettings() const override;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::pair<const char*, GridLayoutGroup::Corner> values[] = {
        {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
        {"UpperRight", GridLayoutGroup::Corner::UpperRight},
        {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
        {"LowerRight", GridLayoutGroup::Corner::LowerRight}};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::pair<const char*, GridLayoutGroup::Axis> values[] = {
        {"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::pair<const char*, GridLayoutGroup::Constraint> values[] = {
        {"Flexible", GridLayoutGroup::Constraint::Flexible},
        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
};

}  // namespace hh
