/*
 * Runs coroutines on a behaviour in a test world and steps the engine by hand to see when they
 * resume and what ends them. Each routine leaves a mark in its runner as it passes a point, so the
 * order of the marks shows the path that control took. The running count shows whether the engine
 * has let go of a routine, which the marks alone cannot tell. Delayed calls by method name are
 * tested on the same runner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> marks;
    int pokes = 0;

    void Poke() { ++pokes; }
    // Invoke looks the method up by this registered name, so a method left out here cannot be
    // called that way.
    static void Describe(TypeBuilder<Runner>& type) { type.Method("Poke", &Runner::Poke); }

    // Both parameters are taken by value because the coroutine outlives the call that made it.
    // References to the caller's temporaries would dangle after the first wait.
    Routine After(Wait wait, std::string mark) {
        co_await std::move(wait);
        marks.push_back(mark);
    }
    Routine Chain() {
        marks.push_back("begin");
        // The child is awaited as a routine of its own, and "end" follows only when it has
        // finished.
        co_await After(WaitForSeconds(0.5f), "child");
        marks.push_back("end");
    }
    Routine Failing() {
        co_await NextFrame();
        Ref<Transform> missing;
        // The empty reference throws here, inside the routine and after its first wait, so the
        // error surfaces while the engine is resuming it.
        missing->SetPosition({0, 0, 0});
        marks.push_back("unreachable");
    }
    Routine DeactivateSelf() {
        co_await NextFrame();
        // Deactivation does not cut the running code short. The next mark is still made, and the
        // wait after it is where the routine ends.
        gameObject().SetActive(false);
        marks.push_back("went on until the wait");
        co_await NextFrame();
        marks.push_back("never");
    }
};

class RoutineTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The type is registered before the component is added, so that its name is known to
        // Invoke and to the error text.
        TypeRegistry::Global().Add<Runner>("Runner");
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitsStopUnderTimeScaleZeroRealTimeWaitsDoNot) {
    Time::timeScale = 0;
    runner->StartCoroutine(runner->After(WaitForSeconds(0.5f), "game"));
    runner->StartCoroutine(runner->After(WaitForSecondsRealtime(0.5f), "real"));
    StepSeconds(1);
    EXPECT_EQ(runner->marks, std::vector<std::string>{"real"});
    Time::timeScale = 1;
    // The earlier second counted for nothing in game time, so the whole 0.5 s wait still has to
    // pass here.
    StepSeconds(0.55f);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, SecondsWaitEndsOnTheFirstFrameAtOrPastItsTime) {
    runner->StartCoroutine(runner->After(WaitForSeconds(0.1f), "done"));
    StepFrames(5);  // 0.083 s
    EXPECT_TRUE(runner->marks.empty());
    // Seven frames make 0.117 s, the first count checked that is past 0.1 s.
    StepFrames(2);
    EXPECT_EQ(runner->marks.size(), 1u);
}

TEST_F(RoutineTest, NextFrameFixedAndEndOfFrameWaits) {
    runner->StartCoroutine(runner->After(NextFrame(), "next"));
    EXPECT_TRUE(runner->marks.empty());  // not in the frame it started
    runner->StartCoroutine(runner->After(WaitForEndOfFrame(), "end"));
    StepFrames(1);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"next", "end"}));
    runner->marks.clear();
    runner->StartCoroutine(runner->After(WaitForFixedUpdate(), "fixed"));
    StepFrames(1);  // 1/60 s: no fixed step yet at 0.02
    // Two frames last 0.033 s, longer than one 0.02 s step, so a fixed step falls within them.
    StepFrames(1);
    EXPECT_EQ(runner->marks, std::vector<std::string>{"fixed"});
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool open = false;
    // The condition holds a reference to the local flag, which must therefore outlive the routine.
    runner->StartCoroutine(runner->After(WaitUntil([&] { return open; }), "open"));
    StepFrames(3);
    EXPECT_TRUE(runner->marks.empty());
    open = true;
    StepFrames(1);
    EXPECT_EQ(runner->marks, std::vector<std::string>{"open"});
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    runner->StartCoroutine(runner->Chain());
    // Starting a routine runs it at once up to its first wait, so "begin" is there before a frame
    // is stepped.
    EXPECT_EQ(runner->marks, std::vector<std::string>{"begin"});
    StepSeconds(0.6f);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin", "child", "end"}));
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
    runner->StartCoroutine(runner->After(WaitForSeconds(0.2f), "late"));
    StepFrames(2);
    runner->gameObject().SetActive(false);
    // Switching back on in the same frame shows that the routine was stopped, not merely paused
    // while the object was inactive.
    runner->gameObject().SetActive(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(runner->marks.empty());
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    runner->StartCoroutine(runner->DeactivateSelf());
    StepFrames(3);
    EXPECT_EQ(runner->marks, std::vector<std::string>{"went on until the wait"});
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
    runner->StartCoroutine(runner->After(WaitForSeconds(0.2f), "late"));
    Destroy(&runner->gameObject());
    StepSeconds(0.5f);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    runner->StartCoroutine(runner->Failing());
    StepFrames(2);
    ASSERT_EQ(log->Errors().size(), 1u);
    // The error names the behaviour's type and its object, which is how a failing routine can be
    // traced to its owner.
    EXPECT_NE(log->Errors()[0].find("Routine of Runner on 'runner'"), std::string::npos);
    EXPECT_TRUE(runner->marks.empty());
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
    RoutineHandle first = runner->StartCoroutine(runner->After(WaitForSeconds(0.1f), "first"));
    runner->StartCoroutine(runner->After(WaitForSeconds(0.1f), "second"));
    runner->StopCoroutine(first);
    // Both waits would have ended by now, so the missing first mark comes from the stop and not
    // from the time.
    StepSeconds(0.2f);
    EXPECT_EQ(runner->marks, std::vector<std::string>{"second"});
}

TEST_F(RoutineTest, InvokeCallsTheRegisteredMethodAfterTheDelay) {
    runner->Invoke("Poke", 0.25f);
    EXPECT_TRUE(runner->IsInvoking("Poke"));
    // The checks at 0.2 s and 0.3 s lie on either side of the 0.25 s delay.
    StepSeconds(0.2f);
    EXPECT_EQ(runner->pokes, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(runner->pokes, 1);
    runner->Invoke("Poke", 0.1f);
    runner->CancelInvoke("Poke");
    StepSeconds(0.2f);
    EXPECT_EQ(runner->pokes, 1);
    runner->Invoke("Missing", 0.1f);
    // An unknown name is reported by the call itself, without waiting for the delay.
    EXPECT_EQ(log->Errors().size(), 1u);
}

}  // namespace
}  // namespace hh
