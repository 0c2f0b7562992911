/*
 * Tests events whose calls are declared in scene JSON: each binding names a target object, a
 * method and perhaps one argument, and raising the event makes the calls. Small behaviours
 * register their methods with the type registry so that content can bind to them, and record or
 * fail when called. The scene tests load a Button whose Probe carries the event, raise it with
 * Invoke, then compare the recorded calls and the error log. A final test works on a bare event
 * without a scene, changing its listeners while it is being raised.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/EngineTypes.h"
#include "platform/content/EventBinding.h"
#include "platform/content/JsonScene.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/Probe.h"

namespace {

using namespace hh;

// A bound method that fails: the failure is one line and the other calls still run.
class Faulty : public Behaviour {
public:
    void Explode() { throw std::runtime_error("boom"); }
    static void Describe(TypeBuilder<Faulty>& type) { type.Method("Explode", &Faulty::Explode); }
};

// Takes one value of each kind a binding may pass.
class Receiver : public Behaviour {
public:
    // Every method appends one line here, so a single comparison checks which methods ran, with
    // what value and in what order.
    std::vector<std::string> calls;

    void Say(std::string_view text) { calls.push_back(fmt::format("Say {}", text)); }
    void Count(int number) { calls.push_back(fmt::format("Count {}", number)); }
    void Speed(float speed) { calls.push_back(fmt::format("Speed {}", speed)); }
    void Flag(bool flag) { calls.push_back(fmt::format("Flag {}", flag)); }
    // The mood is written as its number, so "Angry" in content shows up as "Feel 3".
    void Feel(test::Mood mood) { calls.push_back(fmt::format("Feel {}", static_cast<int>(mood))); }
    void Poke() { calls.push_back("Poke"); }
    // Only methods listed here can be bound, under these names; a scene's "method" has to match
    // one of them.
    static void Describe(TypeBuilder<Receiver>& type) {
        type.Method("Say", &Receiver::Say)
            .Method("Count", &Receiver::Count)
            .Method("Speed", &Receiver::Speed)
            .Method("Flag", &Receiver::Flag)
            .Method("Feel", &Receiver::Feel)
            .Method("Poke", &Receiver::Poke);
    }
};

class EventBindingTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        // Types are registered before any test loads a scene, since the loader has to know each
        // component type it meets.
        RegisterEngineTypes();
        test::RegisterProbeTypes();
        TypeRegistry::Global().Add<Faulty>("Faulty");
        TypeRegistry::Global().Add<Receiver>("Receiver");
    }
};

TEST_F(EventBindingTest, BindingsRunInOrderAndAFailingOrMissingTargetDoesNotStopTheRest) {
    // The bindings are ordered so that the throwing call and the lost target come before the good
    // one, which therefore runs only if both failures are contained. "#target/DerivedProbe" picks
    // one component on an object that carries two.
    Write("scenes/Buttons.json", R"({"objects": [
        {"name": "Button", "components": [{"type": "Probe", "onHit": [
            {"object": "#bomb", "method": "Explode"},
            {"object": "#gone", "method": "Hit"},
            {"object": "#target/DerivedProbe", "method": "Hit"}]}]},
        {"name": "Bomb", "id": "bomb", "components": [{"type": "Faulty"}]},
        {"name": "Gone", "id": "gone", "components": [{"type": "Probe"}]},
        {"name": "Target", "id": "target", "components": [{"type": "Probe"}, {"type": "DerivedProbe"}]}]})");
    engine->SetBuildList({std::make_shared<JsonScene>("scenes/Buttons.json")});
    LoadScene(0);
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    auto& button = *GameObject::Find("Button")->GetComponent<test::Probe>();
    GameObject* target = GameObject::Find("Target");
    std::vector<std::string> order;
    // A listener added in code shares the event with the bindings from content and must run in
    // spite of their failures too.
    button.onHit.AddListener([&] { order.push_back("listener"); });
    // The target is destroyed after its binding was resolved, and a frame is stepped so that the
    // removal has taken effect before the raise.
    Destroy(GameObject::Find("Gone"));
    StepFrames(1);

    button.onHit.Invoke();
    EXPECT_EQ(target->GetComponent<test::DerivedProbe>()->hits, 1);
    // The plain Probe comes first on the object, so a count of 0 shows that the type in the
    // binding was respected.
    EXPECT_EQ(target->GetComponents<test::Probe>()[0]->hits, 0);
    EXPECT_EQ(order, std::vector<std::string>{"listener"});
    // One line for the exception and one for the destroyed target; the third binding adds none.
    ASSERT_EQ(log->Errors().size(), 2u);
    EXPECT_TRUE(log->Contains("Faulty on 'Bomb'.Explode: boom"));
    EXPECT_TRUE(log->Contains("Event binding to method 'Hit': the target is missing or destroyed"));
}

TEST_F(EventBindingTest, OneArgumentBindingsCallWithTheirValue) {
    // The whole number 2 is bound to a float parameter, and a mood is given once by name and once
    // as a number; these conversions must be accepted.
    LoadSceneText(R"({"objects": [
        {"name": "Button", "components": [{"type": "Probe", "onHit": [
            {"object": "#r", "method": "Say", "argument": "Pickup"},
            {"object": "#r", "method": "Count", "argument": -3},
            {"object": "#r", "method": "Speed", "argument": 2},
            {"object": "#r", "method": "Speed", "argument": 0.5},
            {"object": "#r", "method": "Flag", "argument": true},
            {"object": "#r", "method": "Feel", "argument": "Angry"},
            {"object": "#r", "method": "Feel", "argument": 0},
            {"object": "#r/Receiver", "method": "Poke"}]}]},
        {"name": "R", "id": "r", "components": [{"type": "Probe"}, {"type": "Receiver"}]}]})");
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    auto& button = *Find<test::Probe>("Button");
    button.onHit.Invoke();
    // The second raise shows that a binding keeps its value and isn't used up by the first.
    button.onHit.Invoke();
    std::vector<std::string> once = {"Say Pickup", "Count -3", "Speed 2", "Speed 0.5",
                                     "Flag true",  "Feel 3",   "Feel 0",  "Poke"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Find<Receiver>("R")->calls, twice);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(EventBindingTest, AnArgumentTheMethodDoesNotTakeIsOneLineAndBindsNothing) {
    struct Case {
        std::string binding;
        std::string line;
    };
    // The place each error must name: the first binding of the first component of the first
    // object.
    const std::string at = "scenes/Test.json: objects[0].components[0].onHit[0]";
    // Values are refused, not bent to fit: 1.5 isn't cut to 1 for an int, and mood 1 is rejected
    // although 0 is accepted in the test above. Errors at .object mean no method fits the value,
    // while those at .argument mean the value itself is of no usable kind.
    const Case cases[] = {
        {R"("method": "Count", "argument": "three")",
         at + ".object: expected a component with a bindable method 'Count' that takes the string \"three\""},
        {R"("method": "Count", "argument": 1.5)",
         at + ".object: expected a component with a bindable method 'Count' that takes the number 1.5"},
        {R"("method": "Feel", "argument": "Sad")",
         at + ".object: expected a component with a bindable method 'Feel' that takes the string \"Sad\""},
        {R"("method": "Feel", "argument": 1)",
         at + ".object: expected a component with a bindable method 'Feel' that takes the number 1"},
        {R"("method": "Poke", "argument": false)",
         at + ".object: expected a component with a bindable method 'Poke' that takes false"},
        {R"("method": "Say")", at + ".object: expected a component with a bindable method 'Say', '#r'"},
        {R"("method": "Say", "argument": ["a"])",
         at + ".argument: expected a string, a number or true or false, got a list"},
        {R"("method": "Say", "argument": 1e300)",
         at + ".argument: expected a string, a number or true or false, got the number"},
        {R"("method": "Say", "argument": "a", "extra": 1)", at + ": expected {\"object\": \"#id\""},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty log, so the count of one belongs to this case alone.
        log->Clear();
        LoadSceneText(R"({"objects": [{"name": "Button", "components": [{"type": "Probe", "onHit": [
            {"object": "#r", )" +
                      c.binding + R"(}]}]},
            {"name": "R", "id": "r", "components": [{"type": "Receiver"}]}]})");
        std::vector<std::string> errors = log->Errors();
        ASSERT_EQ(errors.size(), 1u) << c.binding;
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0] << "\nwanted: " << c.line;
        // Raising the event after the failed load shows that nothing was bound, not even a call
        // without its argument.
        Find<test::Probe>("Button")->onHit.Invoke();
        EXPECT_TRUE(Find<Receiver>("R")->calls.empty()) << c.binding;
    }
}

// Listeners added or removed while the event is raised take effect after that raise, and a raise
// takes no copy of the list.
TEST(BindableEventTest, ListenersChangedDuringARaiseTakeEffectAfterItAndARaiseAllocatesNothing) {
    BindableEvent event;
    std::vector<std::string> calls;
    // Room is made ahead because the counted raise records two calls; growing the vector there
    // would be counted as an allocation by the event.
    calls.reserve(4);
    bool added = false;
    event.AddListener([&] {
        calls.push_back("first");
        // The exchange returns the old flag, so only the first raise adds a listener. Otherwise
        // each raise would add another, and the counted one would allocate.
        if (!std::exchange(added, true)) event.AddListener([&] { calls.push_back("added"); });
    });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    {
        // Counts within this block only, which keeps the vectors built by the checks around it out
        // of the result.
        test::AllocationCount count;
        event.Invoke();
        EXPECT_EQ(count.Count(), 0);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    calls.clear();
    // Sits before "last" on purpose: that listener must still run in this raise, although the list
    // was cleared ahead of its turn, and the list is empty once the raise ends.
    event.AddListener([&] { event.RemoveAllListeners(); });
    event.AddListener([&] { calls.push_back("last"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "last"}));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
