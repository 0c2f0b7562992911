/*
 * Checks that UI built from content behaves like UI built in code, from loading to layout to
 * clicks. One test writes a JSON scene, loads it and taps a button whose click is bound to a
 * method by name; the other clones a button template under a grid and taps one clone. Both run on
 * a 540 x 960 screen, where a canvas unit is half a pixel, and check placement before tapping, so
 * a missed click is not mistaken for a wrong position.
 */
#include <gtest/gtest.h>

#include "platform/app/EngineTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/JsonScene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/ContentWorld.h"

namespace hh {
namespace {

// Counts the calls content binds to it.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    // Registers the method under the name that the scene's onClick entry uses; without it the
    // binding could not be resolved from text.
    static void Describe(TypeBuilder<ClickCounter>& type) { type.Method("Count", &ClickCounter::Count); }
};

class UiContentTest : public test::ContentWorld {
protected:
    void SetUp() override {
        // The screen size is static and outlives the test, so it is saved here and put back in
        // TearDown for the tests that follow.
        savedWidth = Screen::width;
        savedHeight = Screen::height;
        Screen::width = 540;
        Screen::height = 960;
        ContentWorld::SetUp();
        // The component types, this test's own included, have to be registered before a scene that
        // names them is loaded.
        RegisterEngineTypes();
        TypeRegistry::Global().Add<ClickCounter>("ClickCounter");
    }
    void TearDown() override {
        ContentWorld::TearDown();
        Screen::width = savedWidth;
        Screen::height = savedHeight;
    }

    // The object must exist and have a RectTransform, as neither lookup is checked. Within this
    // fixture the name hides the Rect type.
    RectTransform& Rect(const char* name) { return *GameObject::Find(name)->GetComponent<RectTransform>(); }

    int savedWidth = 0, savedHeight = 0;
};

// Graphics listed before their RectTransform, and children placed before the parent's size is read.
TEST_F(UiContentTest, AUiSceneFromContentIsPlacedAndItsButtonCallsItsBinding) {
    // The button refers to "#counter" before the object with that id appears, so references can
    // only be resolved once the later objects are known. The label's stretched anchors likewise
    // depend on a size that its parent lists after its graphics.
    Write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}], "children": [
        {"name": "Play", "components": [
          {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 40, "color": "#33AA55"},
          {"type": "Button", "onClick": [{"object": "#counter", "method": "Count"}]},
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 200], "sizeDelta": [400, 160]}],
         "children": [
          {"name": "Label", "components": [
            {"type": "Text", "text": "Play", "alignment": "MiddleCenter", "fontStyle": "Bold"},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
        {"name": "List", "components": [
          {"type": "VerticalLayoutGroup", "spacing": 10, "padding": {"top": 20}, "childForceExpandHeight": false},
          {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 600]}],
         "children": [
          {"name": "First", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]},
          {"name": "Second", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]}]}]},
      {"name": "Counter", "id": "counter", "components": [{"type": "ClickCounter"}]}]})");
    // The scene becomes entry 0 of the build list, which is the index loaded next.
    engine->SetBuildList({std::make_shared<JsonScene>("scenes/Menu.json")});
    LoadScene(0);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();

    // 400 x 160 units from 200 above the bottom centre: pixels 170..370 by 100..180.
    auto play = Rect("Play").GetWorldCorners();
    EXPECT_NEAR(play[0].x, 170, 1e-3);
    EXPECT_NEAR(play[0].y, 100, 1e-3);
    EXPECT_NEAR(play[2].x, 370, 1e-3);
    EXPECT_NEAR(play[2].y, 180, 1e-3);
    EXPECT_EQ(Rect("Label").GetRect().Size(), Vector2(400, 160));
    // The Image and Button come first in the content, yet the RectTransform entry must fill in the
    // object's one rect and not add a second.
    EXPECT_EQ(GameObject::Find("Play")->GetComponents<RectTransform>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Play")->GetComponent<Image>()->shape, Image::Shape::RoundedRectangle);
    EXPECT_EQ(GameObject::Find("Label")->GetComponent<Text>()->fontStyle, FontStyle::Bold);
    // The list's top edge is at 300 + 300 = 600 units above the centre; items stack 20 below it.
    auto second = Rect("Second").GetWorldCorners();
    // Below the top edge come 20 of padding, the first item's 100 and 10 of spacing: 600 - 130 =
    // 470 units above the centre, or pixel 480 + 235 = 715.
    EXPECT_NEAR(second[1].y, 480 + (600 - 20 - 100 - 10) * 0.5f, 1e-3);

    // The middle of the button's pixel area. The frames that follow let the whole tap play out,
    // and it must count as a single click.
    engine->GetSystem<InputSystem>()->Script().Tap({270, 140}, 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(GameObject::Find("Counter")->GetComponent<ClickCounter>()->clicks, 1);
}

// As a level list is built: clones of one button template, labelled, put under a grid.
TEST_F(UiContentTest, ClonedButtonsKeepTheirLookTakeTheirPlaceInTheGridAndClickApart) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* levels = GameObject::Create("Levels");
    levels->transform().SetParent(&canvas->transform(), false);
    RectTransform::Of(*levels).SetSizeDelta({1000, 400});
    // A 1000 unit width holds three cells of 300, so the three clones share one row.
    levels->AddComponent<GridLayoutGroup>()->cellSize = {300, 150};

    GameObject* button = GameObject::Create("Button");
    RectTransform::Of(*button).SetSizeDelta({200, 80});
    button->AddComponent<Image>()->shape = Image::Shape::RoundedRectangle;
    button->AddComponent<Button>()->pressedScale = 0.9f;
    GameObject* label = GameObject::Create("Label");
    label->transform().SetParent(&button->transform(), false);
    label->AddComponent<Text>();
    // The template is inactive, so each clone is switched on explicitly after it is made.
    button->SetActive(false);

    std::vector<int> pressed;
    for (int i = 0; i < 3; ++i) {
        GameObject* clone = Instantiate(*button);
        clone->SetActive(true);
        clone->GetComponentInChildren<Text>()->text = fmt::format("Level {}", i + 1);
        clone->transform().SetParent(&levels->transform(), true);
        // Keeping the world pose while moving under a scaled canvas changes the local values: at
        // scale 0.5, a world scale of 1 becomes a local scale of 2. Position and scale are
        // therefore reset before the grid places the clone.
        clone->transform().SetLocalPosition(Vector3(0));
        clone->transform().SetLocalScale(Vector3(1));
        // The index is captured by value so that each clone reports its own; the vector is
        // captured by reference and must outlive the clicks.
        clone->GetComponent<Button>()->onClick.AddListener([&pressed, i] { pressed.push_back(i); });
    }
    StepFrames(1);
    ASSERT_EQ(levels->transform().ChildCount(), 3u);
    auto* third = levels->transform().GetChild(2)->GetComponent<RectTransform>();
    // The grid's cell size replaces the template's 200 x 80, while the shape, pressed scale and
    // label come through the cloning.
    EXPECT_EQ(third->GetRect().Size(), Vector2(300, 150));
    EXPECT_EQ(third->GetComponent<Image>()->shape, Image::Shape::RoundedRectangle);
    EXPECT_EQ(third->GetComponent<Button>()->pressedScale, 0.9f);
    EXPECT_EQ(third->GetComponentInChildren<Text>()->text, "Level 3");
    // Three cells of 300 in a row from the grid's left edge (-500 units): the third spans 100..400.
    auto corners = third->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 270 + 100 * 0.5f, 1e-3);
    EXPECT_NEAR(corners[2].x, 270 + 400 * 0.5f, 1e-3);

    // The point (395, 525) lies in the third cell, which covers 320..470 by 505..580 pixels: the
    // grid's top is 200 units, or 100 pixels, above the centre.
    engine->GetSystem<InputSystem>()->Script().Tap({270 + 125, 480 + 100 * 0.5f - 5}, 0, 0.05f);
    StepFrames(6);
    // Only the tapped clone's listener may run, and it reports the zero-based index 2 for the
    // button labelled "Level 3".
    EXPECT_EQ(pressed, std::vector<int>{2});
}

}  // namespace
}  // namespace hh
