/*
 * Feeds scripted taps, clicks and drags through the input system and checks which UI element
 * receives them. A press is matched to the topmost graphic under the pointer, then handed up the
 * hierarchy to the nearest object that handles it. Button clicks are collected in the fixture and
 * raw down and up events in a shared list, so a test can tell a press that arrived from one that
 * became a click. Scripted input takes effect only as frames are stepped, so each gesture is
 * followed by enough frames to finish it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

// Recorders have no link to the fixture, so they write to this shared list; SetUp empties it to
// keep tests apart.
std::vector<std::string> events;

// Records the pointer events it is sent, tagged with its object's name.
class PressRecorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool fail = false;
    void OnPointerDown() override {
        // Throws before recording, so a failed press leaves no down entry.
        if (fail) throw std::runtime_error("broken handler");
        events.push_back(gameObject().name + ".down");
    }
    void OnPointerUp() override { events.push_back(gameObject().name + ".up"); }
};

class EventSystemTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        events.clear();
    }

    // A 200 x 100 canvas-unit button (100 x 50 pixels) whose clicks are counted in `clicks`.
    Button& MakeButton(const std::string& name, Vector2 anchored) {
        Image& image = ImageElement(name, anchored, {200, 100});
        auto* button = image.gameObject().AddComponent<Button>();
        // The listener captures the fixture, so the button must not be clicked once the fixture is
        // gone.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return *button;
    }

    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, APressInsideAButtonClicksItAndOneOutsideDoesNot) {
    MakeButton("play", {0, 0});
    struct Case {
        const char* how;
        Vector2 at;
        bool touch;
        size_t clicks;
    };
    // The button reaches 100 units sideways and 50 up and down from its centre, so (90, 40) is
    // inside, while (110, 0) and (0, 60) are each 10 units past an edge.
    for (const Case& c :
         {Case{"touch inside", Pixel({90, 40}), true, 1}, Case{"mouse inside", Pixel({-90, -40}), false, 1},
          Case{"touch outside", Pixel({110, 0}), true, 0}, Case{"mouse outside", Pixel({0, 60}), false, 0}}) {
        clicks.clear();
        if (c.touch) {
            Script().Tap(c.at, 0, 0.05f);
        } else {
            Script().Click(0, c.at, 0, 0.05f);
        }
        StepFrames(6);
        EXPECT_EQ(clicks.size(), c.clicks) << c.how;
    }
}

TEST_F(EventSystemTest, APressOnAnElementAboveGoesToItOnly) {
    MakeButton("below", {0, 0});
    Button& above = MakeButton("above", {100, 0});  // a later sibling: drawn on top, overlapping half
    // The lower button spans x from -100 to 100 and the upper one from 0 to 200, so 50 lies on
    // both.
    Script().Tap(Pixel({50, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(clicks, std::vector<std::string>{"above"});

    // A graphic that is no raycast target lets the press through.
    clicks.clear();
    above.GetComponent<Image>()->raycastTarget = false;
    Script().Tap(Pixel({50, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    // A canvas with a higher sorting order is on top of the first one.
    clicks.clear();
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 1;
    // The blocker handles no presses itself, yet it still absorbs the tap instead of letting it
    // fall to the canvas below.
    ImageElement("blocker", {}, {2000, 2000}, overlay);
    Script().Tap(Pixel({50, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, APressOnALabelReachesTheButtonAboveIt) {
    Button& button = MakeButton("level", {0, 0});
    // The label covers the whole button and is the graphic that gets hit, so the press has to
    // climb to its parent to count as a click.
    auto& label = *Element("label", {}, {200, 100}, &button.gameObject()).gameObject().AddComponent<Text>();
    label.text = "Level 1";
    Script().Tap(Pixel({0, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(clicks, std::vector<std::string>{"level"});
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameButtonAndAnInteractableButton) {
    Button& button = MakeButton("play", {0, 0});
    button.gameObject().AddComponent<PressRecorder>();
    // Pressed on the button, lifted off it: down and up are sent, no click.
    Script().Drag(Pixel({0, 0}), Pixel({300, 0}), 0.1f);
    // Two frames into the 0.1 s drag the pointer is still held; the eight frames after that
    // include the release.
    StepFrames(2);
    EXPECT_TRUE(button.IsPressed());
    StepFrames(8);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(clicks.empty());
    // The up event goes to the object that was pressed, although the pointer is released at 300,
    // well past the button's edge at 100.
    EXPECT_EQ(events, (std::vector<std::string>{"play.down", "play.up"}));

    button.interactable = false;
    Script().Tap(Pixel({0, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, PressesGoToTheNearestHandlerUpTheHierarchyAndAFailingOneIsLogged) {
    RectTransform& area = Element("area", {}, {400, 400});
    area.gameObject().AddComponent<PressRecorder>();
    ImageElement("icon", {}, {100, 100}, &area.gameObject());
    Script().Tap(Pixel({0, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"area.down", "area.up"}));

    // An element with no graphic of its own is never hit.
    events.clear();
    // The point is within the area's 400 x 400 rectangle but outside the icon, which reaches only
    // 50 units from the centre.
    Script().Tap(Pixel({150, 150}), 0, 0.05f);
    StepFrames(6);
    EXPECT_TRUE(events.empty());

    area.gameObject().GetComponent<PressRecorder>()->fail = true;
    Script().Tap(Pixel({0, 0}), 0, 0.05f);
    StepFrames(6);
    EXPECT_EQ(log->Errors().size(), 1u);
    EXPECT_TRUE(log->Contains("OnPointerDown"));
    // The exception is logged once and does not cancel the press: the up event still reaches the
    // same object.
    EXPECT_EQ(events, std::vector<std::string>{"area.up"});
}

TEST_F(EventSystemTest, RaycastFindsTheTopmostTargetUnderAPoint) {
    Image& below = ImageElement("below", {}, {400, 400});
    Image& above = ImageElement("above", {}, {100, 100});
    EXPECT_EQ(EventSystem::Raycast(Pixel({0, 0})), &above);
    // The upper image reaches 50 units from the centre and the lower one 200, so 150 hits only the
    // lower one and 250 hits neither.
    EXPECT_EQ(EventSystem::Raycast(Pixel({150, 0})), &below);
    EXPECT_EQ(EventSystem::Raycast(Pixel({250, 0})), nullptr);
    above.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(Pixel({0, 0})), &below);
    // Disabling just the graphic component takes it out of the raycast, as deactivating the whole
    // object did above.
    below.SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(Pixel({0, 0})), nullptr);
}

}  // namespace
}  // namespace hh
