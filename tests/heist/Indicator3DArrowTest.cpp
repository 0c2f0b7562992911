/*
 * Checks the arrow that floats over the next item or target, and the screen-edge pointer that
 * stands in for it when it is out of view. The first fixture creates items and targets, lets the
 * arrow collect them on a frame, and then changes their state to see where it moves. The second
 * adds a camera, a canvas and a pointer, and follows the pointer's graphic as the arrow is shown
 * in different places or hidden. Positions are compared with tolerances because the arrow keeps
 * bobbing.
 */
#include <gtest/gtest.h>

#include "framework/GameplayManager.h"
#include "heist/Indicator3DArrow.h"
#include "heist/IndicatorPointer.h"
#include "heist/IndicatorPointerHelper.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemManager.h"
#include "heist/ItemTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class Indicator3DArrowTest : public HeistWorld {
protected:
    void SetUp() override {
        HeistWorld::SetUp();
        GameObject::Create("ItemManager")->AddComponent<ItemManager>();  // links before the arrow collects
        arrowObject = &MakeArrow();
        arrow = arrowObject->GetComponent<Indicator3DArrow>();
    }
    float ArrowX() const { return arrow->transform().Position().x; }

    GameObject* arrowObject = nullptr;
    Indicator3DArrow* arrow = nullptr;
};

TEST_F(Indicator3DArrowTest, StartAimsAtAnItemOfTheFirstOpenTargetsType) {
    MakeItem(ItemTypeEnum::Bed, {-4, 0, 0}, "Bed");
    MakeItem(ItemTypeEnum::Sofa, {6, 0, 3}, "Sofa");
    MakeItem(ItemTypeEnum::TV, {9, 0, 9}, "TV without target");
    // The sofa target is made first although the bed is the first item, so landing on the sofa
    // shows that the order of targets decides, not the order of items.
    MakeTarget(ItemTypeEnum::Sofa, {0, 0, 20});
    MakeTarget(ItemTypeEnum::Bed, {5, 0, 20});
    StepFrames(1);
    EXPECT_EQ(arrow->items.size(), 2u);  // only items that list targets
    EXPECT_EQ(arrow->targets.size(), 2u);
    EXPECT_TRUE(arrow->active);
    EXPECT_TRUE(arrowObject->GetComponent<MeshRenderer>()->IsEnabled());
    EXPECT_NEAR(ArrowX(), 6, 1e-4f);
    EXPECT_NEAR(arrow->transform().Position().z, 3, 1e-4f);
    EXPECT_NEAR(arrow->transform().Position().y, 10, 0.05f);
    // It bobs half a unit down and back.
    float lowest = 10;
    // Sixty frames are one second, long enough for the bob to come close to its low point of 10 -
    // 0.5 = 9.5.
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        lowest = std::min(lowest, arrow->transform().Position().y);
        EXPECT_GE(arrow->transform().Position().y, 9.5f - 1e-4f);
        EXPECT_LE(arrow->transform().Position().y, 10 + 1e-4f);
    }
    EXPECT_LT(lowest, 9.55f);
}

TEST_F(Indicator3DArrowTest, DoneTargetsAndItemsDropOutAndNoMatchLeavesTheArrowAlone) {
    Item& bed = MakeItem(ItemTypeEnum::Bed, {-4, 0, 0}, "Bed");
    Item& sofa = MakeItem(ItemTypeEnum::Sofa, {6, 0, 3}, "Sofa");
    ItemTarget& sofaTarget = MakeTarget(ItemTypeEnum::Sofa, {0, 0, 20});
    MakeTarget(ItemTypeEnum::Bed, {5, 0, 20});
    StepFrames(1);
    sofaTarget.gameObject().SetActive(false);
    sofa.data->state = ItemStateEnum::Done;
    // A null argument makes the arrow choose for itself. The inactive target and the Done item are
    // dropped first, which leaves the bed's target and so the bed at x = -4.
    arrow->ShowNewTarget(nullptr);
    EXPECT_EQ(arrow->targets.size(), 1u);
    EXPECT_EQ(arrow->items.size(), 1u);
    EXPECT_NEAR(ArrowX(), -4, 1e-4f);

    arrow->Hide();
    EXPECT_FALSE(arrow->active);
    EXPECT_FALSE(arrowObject->GetComponent<MeshRenderer>()->IsEnabled());
    bed.data->isEnable = false;  // no item matches: the arrow stays as it is
    arrow->ShowNewTarget(nullptr);
    EXPECT_FALSE(arrow->active);
    // A given transform is used directly, without matching items: the arrow comes back at x = 0
    // although the bed is disabled and this target is inactive.
    arrow->ShowNewTarget(&sofaTarget.transform());
    EXPECT_TRUE(arrow->active);
    EXPECT_NEAR(ArrowX(), 0, 1e-4f);
}

class IndicatorPointerTest : public HeistWorld {
protected:
    void SetUp() override {
        HeistWorld::SetUp();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();  // at the origin looking along +Z
        arrow = MakeArrow().GetComponent<Indicator3DArrow>();
        MakeRound();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* pointerObject = GameObject::Create("Pointer");
        // The component sits on the parent and the graphic is its child, so switching the graphic
        // off leaves the pointer's own object active and able to switch it on again.
        pointerObject->transform().SetParent(&canvas->transform(), false);
        GameObject* graphic = GameObject::Create("Graphic");
        graphic->transform().SetParent(&pointerObject->transform(), false);
        pointer = pointerObject->AddComponent<IndicatorPointer>();
        pointer->pointerRectTransform = &RectTransform::Of(*graphic);
        StepFrames(1);
    }
    bool GraphicShown() const { return pointer->pointerRectTransform->gameObject().ActiveSelf(); }

    Indicator3DArrow* arrow = nullptr;
    IndicatorPointer* pointer = nullptr;
};

TEST_F(IndicatorPointerTest, ThePointerShowsOnTheEdgeOnlyWhileTheShownArrowIsOutOfView) {
    EXPECT_EQ(pointer->screenCenter, Vector3(270, 480, 0));
    // The bounds are half extents from the centre, cut to 85 percent: 270 * 0.85 = 229.5, which
    // puts the right edge at x = 499.5.
    EXPECT_NEAR(pointer->screenBounds.x, 270 * 0.85f, 1e-3f);
    arrow->Show({100, 0, 20});  // far to the right
    StepSeconds(0.1f);
    Vector3 untouched = pointer->transform().Position();
    EXPECT_TRUE(GraphicShown());  // nothing happens before the game starts

    GameplayManager::Instance().gameStarted = true;
    StepSeconds(0.1f);
    EXPECT_TRUE(GraphicShown());
    EXPECT_NE(pointer->transform().Position(), untouched);
    // On the right edge, turned up toward the arrow that floats above the camera.
    Vector3 s = Camera::Main()->WorldToScreenPoint(arrow->transform().Position());
    float angle = 0;
    // The helper overwrites `s` with the place on the edge, so the y compared below is the
    // pointer's expected height and no longer the arrow's projection.
    IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(s, angle, pointer->screenCenter,
                                                              pointer->screenBounds);
    EXPECT_NEAR(pointer->transform().Position().x, 270 + 270 * 0.85f, 0.01f);
    EXPECT_NEAR(pointer->transform().Position().y, s.y, 0.5f);  // the arrow bobs between steps
    EXPECT_GT(angle, 0);
    // The helper's angle is in radians and the Euler angle in degrees, hence the conversion.
    EXPECT_NEAR(math::ToEuler(pointer->transform().Rotation()).z, angle * math::Rad2Deg, 0.1f);

    arrow->Show({0, 0, 20});  // straight ahead, under the arrow's height of 10: in view
    StepSeconds(0.1f);
    EXPECT_FALSE(GraphicShown());

    // The graphic has to be showing again before Hide(); otherwise the last check would pass
    // merely because the arrow had been in view.
    arrow->Show({100, 0, 20});
    StepSeconds(0.1f);
    EXPECT_TRUE(GraphicShown());
    arrow->Hide();
    StepSeconds(0.1f);
    EXPECT_FALSE(GraphicShown());
}

}  // namespace
}  // namespace hh::test
