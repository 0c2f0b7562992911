#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/EngineTypes.h"
#include "platform/content/EventBinding.h"
#include "platform/content/JsonScene.h"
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

class EventBindingTest : public test::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterEngineTypes();
        test::RegisterProbeTypes();
        TypeRegistry::Global().Add<Faulty>("Faulty");
    }
};

TEST_F(EventBindingTest, BindingsRunInOrderAndAFailingOrMissingTargetDoesNotStopTheRest) {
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
    button.onHit.AddListener([&] { order.push_back("listener"); });
    Destroy(GameObject::Find("Gone"));
    StepFrames(1);

    button.onHit.Invoke();
    EXPECT_EQ(target->GetComponent<test::DerivedProbe>()->hits, 1);
    EXPECT_EQ(target->GetComponents<test::Probe>()[0]->hits, 0);
    EXPECT_EQ(order, std::vector<std::string>{"listener"});
    ASSERT_EQ(log->Errors().size(), 2u);
    EXPECT_TRUE(log->Contains("Faulty on 'Bomb'.Explode: boom"));
    EXPECT_TRUE(log->Contains("Event binding to method 'Hit': the target is missing or destroyed"));
}

}  // namespace
