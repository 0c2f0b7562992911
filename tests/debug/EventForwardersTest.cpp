/*
 * Checks that contacts, triggers, keys and pointer events raise the method bindings written in
 * scene content, and in which order. Each scene built by the fixture holds one recorder under the
 * id "rec"; the bindings call its methods, these append their names to a list, and the test takes
 * that list and compares it. Events come from simulated physics, from scripted input, or from
 * calling a handler's hooks directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "debug/ClickHandler.h"
#include "debug/CollisionHandler.h"
#include "debug/KeyHandler.h"
#include "game/GameTypes.h"
#include "platform/content/JsonScene.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "tests/support/ContentWorld.h"

namespace {

using namespace hh;

// Outlives the scenes and the fixtures, so it is emptied before each test; otherwise names from
// one test would show up in the next.
std::vector<std::string> heard;

// The target of the designers' bindings: each method records its name.
class Recorder : public Behaviour {
public:
    void A() { heard.push_back("A"); }
    void B() { heard.push_back("B"); }
    void C() { heard.push_back("C"); }
    void Stay() { heard.push_back("Stay"); }
    void Exit() { heard.push_back("Exit"); }
    void Enter() { heard.push_back("Enter"); }
    void Drag() { heard.push_back("Drag"); }

    // These strings are what the "method" entries in the scenes refer to, so both sides must be
    // changed together.
    static void Describe(TypeBuilder<Recorder>& type) {
        type.Method("A", &Recorder::A)
            .Method("B", &Recorder::B)
            .Method("C", &Recorder::C)
            .Method("Stay", &Recorder::Stay)
            .Method("Exit", &Recorder::Exit)
            .Method("Enter", &Recorder::Enter)
            .Method("Drag", &Recorder::Drag);
    }
};

class EventForwardersTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterGameTypes();
        // Must come before any Load, because the scene names this type.
        TypeRegistry::Global().Add<Recorder>("Recorder");
        heard.clear();
    }

    // Expects the JSON of one or more further objects, separated by commas and without the
    // enclosing brackets. The recorder is put in front of them, and any logged error fails the
    // load.
    void Load(const std::string& objects) {
        Write("scenes/Forwarders.json", R"({"objects": [{"name": "Recorder", "id": "rec", "components": [
            {"type": "Recorder"}]}, )" + objects +
                                            "]}");
        engine->SetBuildList({std::make_shared<JsonScene>("scenes/Forwarders.json")});
        LoadScene(0);
        ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    }
    // Hands over what was heard since the last call and leaves the list empty, so that each check
    // sees only new events.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }
};

// A ball falls through a trigger tagged Player, then one left untagged, onto a floor tagged Wall.
TEST_F(EventForwardersTest, ContactsAndTriggersWalkTheirListsUntilADisabledOrMismatchedEntry) {
    // The ball has a radius of 0.25, so it touches the first zone (y 2.9 to 3.1) from a centre
    // height of 3.35 down to 2.65, and the second (1.9 to 2.1) only from 2.35. The gap makes the
    // exit from the first come before the entry into the second. The floor's top is at y = 0.
    Load(R"(
        {"name": "Ball", "transform": {"position": [0, 4, 0]}, "components": [
            {"type": "Rigidbody", "mass": 1},
            {"type": "SphereCollider", "radius": 0.25},
            {"type": "CollisionHandler", "physicType": "Physic_3D",
             "collisions": [
                {"onCollisionEnter": [{"object": "#rec", "method": "A"}],
                 "onCollisionStay": [{"object": "#rec", "method": "Stay"}]},
                {"disable": true, "onCollisionEnter": [{"object": "#rec", "method": "B"}]},
                {"onCollisionEnter": [{"object": "#rec", "method": "C"}]}],
             "triggers": [
                {"otherTransformTag": "Player",
                 "onTriggerEnter": [{"object": "#rec", "method": "A"}],
                 "onTriggerExit": [{"object": "#rec", "method": "Exit"}]},
                {"onTriggerEnter": [{"object": "#rec", "method": "B"}]}]}]},
        {"name": "PlayerZone", "tag": "Player", "transform": {"position": [0, 3, 0]}, "components": [
            {"type": "BoxCollider", "size": [2, 0.2, 2], "isTrigger": true}]},
        {"name": "PlainZone", "transform": {"position": [0, 2, 0]}, "components": [
            {"type": "BoxCollider", "size": [2, 0.2, 2], "isTrigger": true}]},
        {"name": "Floor", "tag": "Wall", "components": [
            {"type": "BoxCollider", "size": [10, 1, 10], "center": [0, -0.5, 0]},
            {"type": "CollisionHandler", "physicType": "Physic_2D",
             "collisions": [{"onCollisionEnter": [{"object": "#rec", "method": "C"}]}]}]})");
    // The fall to the floor is 3.75 units, which takes about 0.87 seconds at a gravity of 9.81, so
    // the ball then rests long enough to report staying contacts.
    StepSeconds(2);
    std::vector<std::string> events = Take();
    // The Player zone raises both trigger entries; the plain zone stops at the tag filter; on the
    // floor the disabled entry stops the walk before C; the 2D handler on the floor hears nothing.
    ASSERT_GE(events.size(), 5u);
    // A and B come from entering the Player zone, Exit from leaving it, and the second A from
    // landing on the floor. The plain zone adds nothing in between.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"A", "B", "Exit", "A"}));
    // How many Stay calls arrive depends on the number of physics steps, so only their kind is
    // checked.
    EXPECT_TRUE(
        std::all_of(events.begin() + 4, events.end(), [](const std::string& e) { return e == "Stay"; }));

    // The 2D hooks are served only by a Physic_2D handler.
    auto* ball = GameObject::Find("Ball")->GetComponent<CollisionHandler>();
    auto* floor = GameObject::Find("Floor")->GetComponent<CollisionHandler>();
    auto* wall = GameObject::Find("Floor")->GetComponent<Collider>();
    // The ball's first collision entry has no tag filter and would record A, so the empty list
    // shows that the handler's type is checked before its entries are walked.
    ball->OnCollisionEnter2D(*wall);
    ball->OnTriggerEnter2D(*wall);
    EXPECT_TRUE(Take().empty());
    floor->OnCollisionEnter2D(*wall);
    // The floor's entry binds nothing to a staying contact, so this call adds nothing and C stays
    // alone.
    floor->OnCollisionStay2D(*wall);
    EXPECT_EQ(Take(), std::vector<std::string>{"C"});
    // The type is looked at on each call, so a change at run time takes effect at once.
    floor->type = PhysicType::Physic_3D;
    floor->OnCollisionEnter2D(*wall);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventForwardersTest, TwoDimensionalTriggersFilterByTheOtherPartysTag) {
    Load(R"(
        {"name": "Sensor", "components": [{"type": "CollisionHandler", "physicType": "Physic_2D", "triggers": [
            {"onTriggerEnter": [{"object": "#rec", "method": "A"}]},
            {"otherTransformTag": "Wall", "onTriggerEnter": [{"object": "#rec", "method": "B"}],
             "onTriggerStay": [{"object": "#rec", "method": "Stay"}],
             "onTriggerExit": [{"object": "#rec", "method": "Exit"}]},
            {"onTriggerEnter": [{"object": "#rec", "method": "C"}]}]}]},
        {"name": "Wall", "tag": "Wall"},
        {"name": "wall", "tag": "Untagged"})");
    auto* sensor = GameObject::Find("Sensor")->GetComponent<CollisionHandler>();
    // The two names differ only in case, so the lookup has to be case sensitive to yield two
    // objects. The filter itself goes by their tags, "Wall" and "Untagged".
    Transform& wall = GameObject::Find("Wall")->transform();
    Transform& other = GameObject::Find("wall")->transform();
    // All three entries accept this object, so entering gives A, B and C. Staying and leaving walk
    // the same list, but only the second entry has bindings for them.
    sensor->OnTriggerEnter2D(wall);
    sensor->OnTriggerStay2D(wall);
    sensor->OnTriggerExit2D(wall);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A", "B", "C", "Stay", "Exit"}));
    sensor->OnTriggerEnter2D(other);  // the tag filter stops the walk before C
    EXPECT_EQ(Take(), std::vector<std::string>{"A"});
}

TEST_F(EventForwardersTest, KeyHandlerRaisesDownHeldAndUpInThatOrder) {
    Load(R"({"name": "Keys", "components": [{"type": "KeyHandler", "key": "Space",
        "onKeyDown": [{"object": "#rec", "method": "A"}],
        "onKey": [{"object": "#rec", "method": "Stay"}],
        "onKeyUp": [{"object": "#rec", "method": "Exit"}]}]})");
    // The frame that sees the press raises both down and held; the two frames after it raise held
    // alone.
    Script().KeyDown(KeyCode::Space);
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A", "Stay"}));
    StepFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Stay", "Stay"}));
    Script().KeyUp(KeyCode::Space);
    Script().KeyDown(KeyCode::A);  // another key is not heard
    // The first frame after the release raises up without held, and the second adds nothing, so
    // Exit is heard just once.
    StepFrames(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"Exit"});
}

// The main camera looks at a box in the middle of the screen; the pointer's events on its collider
// reach the bindings.
TEST_F(EventForwardersTest, ClickHandlerForwardsThePointerEventsOnItsCollider) {
    Load(R"(
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera"}]},
        {"name": "Button", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ClickHandler",
            "onMouseUpAsButton": [{"object": "#rec", "method": "C"}],
            "onMouseDown": [{"object": "#rec", "method": "A"}],
            "onMouseUp": [{"object": "#rec", "method": "B"}],
            "onMouseEnter": [{"object": "#rec", "method": "Enter"}],
            "onMouseOver": [{"object": "#rec", "method": "Stay"}],
            "onMouseDrag": [{"object": "#rec", "method": "Drag"}],
            "onMouseExit": [{"object": "#rec", "method": "Exit"}]}]})");
    // The middle of a screen of 540 by 960, where the camera at z = -10 looks straight at the box
    // at the origin.
    const Vector2 centre(270, 480);
    Script().MouseMove({10, 10});
    StepFrames(1);
    EXPECT_TRUE(Take().empty());  // off the box
    Script().MouseMove(centre);
    // The first frame raises both enter and over, the second only over.
    StepFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Enter", "Stay", "Stay"}));
    Script().Queue({InputEvent::Type::MouseDown, KeyCode::None, 0, 0, centre});
    // Over these two frames the press and the drag are each heard once. The entries are counted,
    // not compared as a list, because other pointer events may stand between them.
    StepFrames(2);
    std::vector<std::string> pressed = Take();
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "A"), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "Drag"), 1);
    Script().Queue({InputEvent::Type::MouseUp, KeyCode::None, 0, 0, centre});
    StepFrames(1);
    std::vector<std::string> released = Take();
    // The pointer is still on the box it was pressed on, so up and up-as-button are both raised;
    // the test leaves their order open.
    EXPECT_NE(std::find(released.begin(), released.end(), "B"), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), "C"), released.end());
    Script().MouseMove({10, 10});
    // Leaving raises Exit alone, with no over event on the same frame.
    StepFrames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"Exit"});
}

TEST_F(EventForwardersTest, KeyNamesInContentAreChecked) {
    Load(R"({"name": "Keys", "components": [{"type": "KeyHandler", "key": "L"}]})");
    EXPECT_EQ(GameObject::Find("Keys")->GetComponent<KeyHandler>()->key, KeyCode::L);
    // Written and loaded by hand, because Load would fail on the error expected here. The misspelt
    // key gives exactly one error, and the component still exists, with its key at None.
    Write("scenes/Bad.json",
          R"({"objects": [{"name": "Keys", "components": [{"type": "KeyHandler", "key": "Spcae"}]}]})");
    engine->SetBuildList({std::make_shared<JsonScene>("scenes/Bad.json")});
    LoadScene(0);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_TRUE(log->Contains("key name")) << log->Errors().front();
    EXPECT_EQ(GameObject::Find("Keys")->GetComponent<KeyHandler>()->key, KeyCode::None);
}

}  // namespace
