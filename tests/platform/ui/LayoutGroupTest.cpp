#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

// Containers are 400 x 1000 canvas units centred on the canvas; positions are read back as each
// child's top-left corner measured right and down from the container's top-left, in canvas units.
class LayoutGroupTest : public test::UiTestWorld {
protected:
    RectTransform& Container() { return Element("container", {}, {400, 1000}); }

    std::vector<RectTransform*> Children(RectTransform& container, std::vector<Vector2> sizes) {
        std::vector<RectTransform*> children;
        for (size_t i = 0; i < sizes.size(); ++i) {
            children.push_back(&Element("child" + std::to_string(i), {}, sizes[i], &container.gameObject()));
        }
        return children;
    }

    static Vector2 TopLeft(RectTransform& child) {
        Vector3 corner = child.GetWorldCorners()[1];
        // The container's top-left is at (-200, 500) canvas units from the centre.
        Vector2 fromCentre = (Vector2(corner) - Vector2(270, 480)) * 2.0f;
        return {fromCentre.x + 200, 500 - fromCentre.y};
    }

    static void ExpectAt(RectTransform& child, Vector2 expected) {
        Vector2 at = TopLeft(child);
        EXPECT_NEAR(at.x, expected.x, 1e-2) << child.gameObject().name;
        EXPECT_NEAR(at.y, expected.y, 1e-2) << child.gameObject().name;
    }
};

TEST_F(LayoutGroupTest, VerticalStacksActiveChildrenTopDown) {
    RectTransform& container = Container();
    auto* group = container.gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {20, 0, 10, 0};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto children = Children(container, {{100, 100}, {200, 50}, {100, 70}, {300, 40}});
    children[2]->gameObject().SetActive(false);
    StepFrames(1);
    ExpectAt(*children[0], {20, 10});
    ExpectAt(*children[1], {20, 115});
    ExpectAt(*children[3], {20, 170});

    // Centred, with the width taken over and the free height shared out.
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    group->childForceExpandHeight = true;
    StepFrames(1);
    EXPECT_EQ(children[1]->GetRect().Size(), Vector2(380, 50));
    float extra = (1000 - 10 - (100 + 50 + 40 + 2 * 5)) / 3.0f;
    ExpectAt(*children[0], {20, 10 + extra / 2});
    ExpectAt(*children[1], {20, 10 + 100 + 5 + extra + extra / 2});
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    RectTransform& container = Container();
    auto* grid = container.gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {50, 10};
    auto children = Children(container, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
    StepFrames(1);
    // Flexible: (400 + 50) / 150 = 3 columns.
    ExpectAt(*children[0], {0, 0});
    ExpectAt(*children[2], {300, 0});
    ExpectAt(*children[3], {0, 90});
    EXPECT_EQ(children[4]->GetRect().Size(), Vector2(100, 80));

    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->childAlignment = TextAnchor::UpperCenter;
    StepFrames(1);
    // Two columns of 250 units in all, centred: from x = 75.
    ExpectAt(*children[0], {225, 0});
    ExpectAt(*children[1], {75, 0});
    ExpectAt(*children[4], {225, 180});
}

}  // namespace
}  // namespace hh
