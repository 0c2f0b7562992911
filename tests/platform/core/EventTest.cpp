/*
 * Checks how events call their listeners and how a pause reaches behaviours. Listeners run in the
 * order they were added, and one that throws is logged without stopping the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

TEST(EventTest, ListenersRunInOrderAndChangesDuringARaiseTakeEffectAfterIt) {
    Event<int> event;
    std::vector<int> seen;
    // Captured by reference, because the first listener needs the id of one that is added after
    // it.
    Event<int>::Id second = 0;
    event.AddListener([&](int v) {
        seen.push_back(v * 10 + 1);
        event.AddListener([&](int w) { seen.push_back(w * 10 + 3); });
        event.RemoveListener(second);
    });
    second = event.AddListener([&](int v) { seen.push_back(v * 10 + 2); });
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{11, 12}));  // removed during the raise, still called in it
    seen.clear();
    // 23 comes from the listener added in the first raise. This raise adds another, which must not
    // run yet, so 23 appears once.
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{21, 23}));
}

TEST(EventTest, AThrowingListenerIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    Debug::SetConsoleEnabled(false);
    Event<> event;
    int ran = 0;
    event.AddListener([] { throw std::runtime_error("boom"); });
    event.AddListener([&] { ++ran; });
    event.Invoke();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(capture.Errors().size(), 1u);
    Event<> empty;
    empty.Invoke();
}

using PauseTest = test::TestWorld;

TEST_F(PauseTest, PauseAndResumeReachActiveBehaviours) {
    struct Listener : public Behaviour {
        std::vector<bool> states;
        void OnApplicationPause(bool paused) override { states.push_back(paused); }
    };
    auto* listener = GameObject::Create("l")->AddComponent<Listener>();
    Application::SetPaused(true);
    // Repeating the same state must not notify again: three calls give two entries.
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(listener->states, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace hh
