/*
 * Checks which trigger and collision callbacks the physics step delivers, to which objects and how
 * often. EventLog components record the callbacks as text while a kinematic walker is moved into a
 * box trigger, or a crate falls onto a floor. The trigger tests share the gate and walker that
 * SetUp builds. Each test makes its change, steps the world and then reads the logs, in that
 * order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

// A volume at the origin and a kinematic walker that starts left of it.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The gate spans x from -1 to 1 and the walker's capsule has radius 0.4, so they overlap
        // while the walker's x is between -1.4 and 1.4. Starting at -4 leaves it well clear.
        BoxCollider& gate = Box("Gate", {0, 1, 0}, {2, 2, 2});
        gate.isTrigger = true;
        gateLog = gate.gameObject().AddComponent<EventLog>();
        walker = &Object("Walker", {-4, 1, 0});
        walkerCollider = walker->AddComponent<CapsuleCollider>();
        walkerCollider->radius = 0.4f;
        walker->AddComponent<Rigidbody>()->isKinematic = true;
        walkerLog = walker->AddComponent<EventLog>();
    }
    void Walk(float toX, int steps) {
        // The start is read once, so every position lies on the same straight line; reading it
        // inside the loop would compound the moves. Stepping after each small move lets physics
        // see the walker inside the gate instead of jumping across it.
        float fromX = walker->transform().Position().x;
        for (int i = 1; i <= steps; ++i) {
            walker->transform().SetPosition({fromX + (toX - fromX) * i / steps, 1, 0});
            Steps(1);
        }
    }

public:
    EventLog* gateLog = nullptr;
    EventLog* walkerLog = nullptr;
    GameObject* walker = nullptr;
    CapsuleCollider* walkerCollider = nullptr;
};

TEST_F(TriggerTest, WalkingThroughAVolumeEntersOnceStaysAndExitsOnce) {
    Walk(4, 40);
    Steps(5);
    using V = std::vector<std::string>;
    // Folded merges a run of equal events into one entry, so this checks the order while Count
    // below checks the number of stays.
    EXPECT_EQ(gateLog->Folded(), (V{"TriggerEnter Walker", "TriggerStay Walker", "TriggerExit Walker"}));
    EXPECT_EQ(walkerLog->Folded(), (V{"TriggerEnter Gate", "TriggerStay Gate", "TriggerExit Gate"}));
    // Inside for x in (-1.4, 1.4): 2.8 of 8 units over 40 steps.
    EXPECT_NEAR(gateLog->Count("TriggerStay Walker"), 13, 2);
}

TEST_F(TriggerTest, LeavingTheWorldWhileInsideEndsTheContactWithOneExit) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> leave;
        // False where the walker itself is deactivated or destroyed. Its log is then not read at
        // all, which matters after Destroy because walkerLog belongs to the destroyed object.
        bool walkerHearsIt;
    };
    std::vector<Case> cases = {
        {"walker collider disabled", [](TriggerTest& t) { t.walkerCollider->SetEnabled(false); }, true},
        {"walker deactivated", [](TriggerTest& t) { t.walker->SetActive(false); }, false},
        {"walker destroyed", [](TriggerTest& t) { Destroy(t.walker); }, false},
        {"gate collider disabled",
         [](TriggerTest& t) { t.gateLog->GetComponent<Collider>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils the gate or the walker, so the world is rebuilt first, which also
        // renews the fixture's pointers. The last world is left to the framework's own TearDown.
        TearDown();
        SetUp();
        Walk(0, 10);
        ASSERT_EQ(gateLog->Count("TriggerEnter Walker"), 1);
        c.leave(*this);
        Steps(5);
        EXPECT_EQ(gateLog->Count("TriggerExit Walker"), 1);
        // The exit must also be the last entry: a stay reported during the five further steps
        // would fail here.
        EXPECT_EQ(gateLog->events.back(), "TriggerExit Walker");
        if (c.walkerHearsIt) {
            EXPECT_EQ(walkerLog->events.back(), "TriggerExit Gate");
        }
    }
}

// A trigger that switches itself off on entering, as a pickup volume does when it takes an item.
class DisableOnEnter : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

// The gate is told first and switches itself off inside that callback. The walker therefore gets
// no enter, yet still gets the exit, and neither side sees a stay.
TEST_F(TriggerTest, ACallbackThatDisablesItsOwnColliderEndsTheContactOnce) {
    gateLog->gameObject().AddComponent<DisableOnEnter>();
    Walk(0, 10);
    Steps(5);
    using V = std::vector<std::string>;
    EXPECT_EQ(gateLog->Folded(), (V{"TriggerEnter Walker", "TriggerExit Walker"}));
    EXPECT_EQ(walkerLog->Folded(), (V{"TriggerExit Gate"}));
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(TriggerTest, AnUnloadedSceneEndsItsContactsSilently) {
    struct Loud : Behaviour {
        // Logging an error turns an unwanted exit callback into a failure of the Errors check at
        // the end of the test.
        void OnTriggerExit(Collider&) override { Debug::LogError("exit during unload"); }
    };
    walker->AddComponent<Loud>();
    engine->SetBuildList({std::make_shared<CodeScene>("empty", [] {})});
    // The walker must already be inside the gate when the scene changes, or there would be no
    // contact to end.
    Walk(0, 10);
    LoadScene(0);
    Steps(2);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(TriggerTest, ReenablingInsideEntersAgain) {
    Walk(0, 10);
    walkerCollider->SetEnabled(false);
    Steps(2);
    walkerCollider->SetEnabled(true);
    // Two steps are needed: the first reports the new enter and the second the stay expected as
    // the last event.
    Steps(2);
    EXPECT_EQ(gateLog->Count("TriggerEnter Walker"), 2);
    EXPECT_EQ(gateLog->Count("TriggerExit Walker"), 1);
    EXPECT_EQ(gateLog->events.back(), "TriggerStay Walker");
}

TEST_F(TriggerTest, ATriggerOnAChildReportsToItsObjectAndToTheBodysObject) {
    GameObject& sensor = Object("Sensor", {0, 0, 0});
    // Passing false keeps the local position of zero, so the sensor moves from the world origin
    // onto the walker. It has no Rigidbody of its own and counts as part of the walker's body.
    sensor.transform().SetParent(&walker->transform(), false);
    auto* volume = sensor.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    auto* sensorLog = sensor.AddComponent<EventLog>();
    BoxCollider& post = Box("Post", {-2.5f, 1, 0}, {0.2f, 2, 0.2f});
    // The post's faces are at -2.6 and -2.4, so the sensor of radius 0.5 meets it from x -3.1 and
    // has passed it by -1.5.
    Walk(-1.5f, 10);
    EXPECT_EQ(sensorLog->Count("TriggerEnter Post"), 1);
    EXPECT_EQ(walkerLog->Count("TriggerEnter Post"), 1);
    EXPECT_EQ(post.gameObject().GetComponent<EventLog>(), nullptr);
    // The body's own trigger never reports its own collider.
    EXPECT_EQ(sensorLog->Count("TriggerEnter Walker"), 0);
}

TEST_F(TriggerTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    struct Throwing : Behaviour {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    gateLog->gameObject().AddComponent<Throwing>();
    Walk(0, 10);
    EXPECT_EQ(gateLog->Count("TriggerEnter Walker"), 1);
    EXPECT_EQ(walkerLog->Count("TriggerEnter Gate"), 1);
    // One error for the whole walk shows that the throwing callback ran once. The size is asserted
    // because the next line reads the first entry.
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("OnTriggerEnter"), std::string::npos);
}

using CollisionTest = PhysicsTest;

TEST_F(CollisionTest, LandingReportsContactsFromTheOtherPartysSide) {
    BoxCollider& floor = Floor();
    auto* floorLog = floor.gameObject().AddComponent<EventLog>();
    Rigidbody& crate = DynamicBox("Crate", {0, 1.5f, 0});
    struct Recorder : Behaviour {
        // Zero defaults make the checks on normal and relative velocity fail if the callback never
        // runs or brings no contacts.
        Vector3 normal{0}, relative{0};
        int contacts = 0;
        void OnCollisionEnter(const Collision& c) override {
            contacts = static_cast<int>(c.contacts.size());
            if (contacts) normal = c.contacts[0].normal;
            relative = c.relativeVelocity;
            EXPECT_EQ(c.gameObject->name, "Floor");
            EXPECT_EQ(c.rigidbody.Get(), nullptr);
        }
    };
    auto* recorder = crate.gameObject().AddComponent<Recorder>();
    auto* crateLog = crate.gameObject().AddComponent<EventLog>();
    Steps(60);
    EXPECT_EQ(crateLog->Count("CollisionEnter Floor"), 1);
    EXPECT_GT(crateLog->Count("CollisionStay Floor"), 10);
    EXPECT_EQ(floorLog->Count("CollisionEnter Crate"), 1);
    EXPECT_GE(recorder->contacts, 1);
    EXPECT_GT(recorder->normal.y, 0.99f);
    // The crate moves down but the value is positive, so relative velocity is the other party's
    // minus its own: 0 minus a negative speed.
    EXPECT_GT(recorder->relative.y, 2.0f);

    crate.transform().SetPosition({0, 5, 0});
    // Two steps are enough to report the exit while the crate is still far above the floor.
    Steps(2);
    EXPECT_EQ(crateLog->Count("CollisionExit Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit Crate"), 1);

    // A floor turned into a trigger under the crate: the contact ends and the overlap begins.
    Steps(60);
    // The crate has landed a second time by now; clearing drops those events so that only the
    // switch to a trigger is compared.
    crateLog->events.clear();
    floor.isTrigger = true;
    Steps(3);
    using V = std::vector<std::string>;
    EXPECT_EQ(crateLog->Folded(), (V{"CollisionExit Floor", "TriggerEnter Floor", "TriggerStay Floor"}));
}

}  // namespace
}  // namespace hh::test
