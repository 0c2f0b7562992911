/*
 * Runs tweens on transforms, colours, rectangles and plain floats, stepping the test clock and
 * comparing the values with those worked out from the ease. A tween is started through a factory
 * call and configured by chained setters, then moves only as frames are stepped; callbacks may
 * start or kill further tweens while one is ending. The tests also cover how tweens end, whether
 * by completion, by a kill through handle or target, or by the target's destruction, and that a
 * reused pool slot is out of reach of old handles. The time scale and the default ease are global,
 * so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

// Stand-ins with the shape of a material and of a UI rectangle.
struct Tinted {
    Color color = Color::White();
};
struct Rect {
    Vector2 anchoredPosition{0};
};

class TweenTest : public test::TestWorld {
protected:
    Transform& Make(const std::string& name = "Mover") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenTest, ValueFollowsTheEaseFromTheStartReadAfterTheDelay) {
    Transform& linear = Make();
    Transform& eased = Make();
    Tweens::MoveX(linear, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Tweens::MoveX(eased, 10, 1);
    StepSeconds(0.25f);
    linear.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    StepSeconds(0.25f);
    EXPECT_NEAR(linear.Position().x, 2, 1e-3);
    StepSeconds(0.5f);
    // One second in, the linear tween has spent 0.5 s on its delay and 0.5 s moving, so it is
    // halfway from 2 to 10: 2 + 8 * 0.5 = 6.
    EXPECT_NEAR(linear.Position().x, 6, 0.01);
    EXPECT_NEAR(eased.Position().x, 10, 1e-4);  // default OutQuad ended on its end value
    StepSeconds(0.55f);
    EXPECT_NEAR(linear.Position().x, 10, 1e-4);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);

    Transform& half = Make();
    // OutQuad is 1 - (1 - t)², so halfway through the time the value is 1 - 0.25 = 0.75.
    Tweens::MoveX(half, 1, 1);
    StepSeconds(0.5f);
    EXPECT_NEAR(half.Position().x, 0.75f, 0.01);  // OutQuad at one half
}

TEST_F(TweenTest, CallbacksRunInOrderAndChainedTweensCompleteInSequence) {
    Transform& t = Make();
    std::vector<std::string> marks;
    int updates = 0;
    Tweens::Scale(t, 2, 0.5f)
        .OnStart([&] { marks.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] {
            marks.push_back("first");
            EXPECT_NEAR(t.LocalScale().x, 2, 1e-5);
            // The second tween is created inside the first one's completion callback, so its half
            // second begins only when the first has ended.
            Tweens::Scale(t, 1, 0.5f).OnComplete([&] { marks.push_back("second"); });
        });
    StepSeconds(0.51f);
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "first"}));
    EXPECT_GE(updates, 30);
    // At 0.91 s the second tween is still running, so no new mark is expected; the next step
    // passes its end at about 1 s.
    StepSeconds(0.4f);
    EXPECT_EQ(marks.size(), 2u);
    StepSeconds(0.15f);
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "first", "second"}));
    EXPECT_NEAR(t.LocalScale().x, 1, 1e-5);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& other = Make("Other");
    int completions = 0;
    Tweens::Move(a, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tweens::Move(b, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween kept = Tweens::Move(other, {4, 0, 0}, 1);
    StepSeconds(0.5f);

    // A plain kill leaves the value where it was, halfway at 2, and skips OnComplete. The kill
    // with completion below jumps to the end value and runs it, which is the one completion
    // counted.
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_NEAR(a.Position().x, 2, 0.01);
    EXPECT_EQ(Tweens::Kill(b.gameObject(), true), 1);  // the object reaches its transform's tween
    EXPECT_NEAR(b.Position().x, 4, 1e-5);
    EXPECT_EQ(completions, 1);
    StepSeconds(1);
    EXPECT_NEAR(a.Position().x, 2, 0.01);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(other.Position().x, 4, 1e-5);

    // A stored handle outlives its tween harmlessly.
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    // A tween killed before its first frame must be inactive at once and must not remain in the
    // active count.
    Tween fresh = Tweens::Float(0, 1, 1, [](float) {});
    fresh.Kill();
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, AHandleOfAnEndedTweenDoesNotReachTheNextTweenOfItsSlot) {
    Transform& t = Make();
    Tween ended = Tweens::MoveX(t, 1, 0.1f);
    StepSeconds(0.2f);
    // The pool hands the ended tween's state to the next one.
    Tween next = Tweens::MoveX(t, 5, 1).SetEase(Ease::Linear);
    // If this old handle still reached the slot, Kill(true) would jump the new tween to 5, and
    // SetDelay(3) would hold it back. Instead it runs from 1 to 5 undisturbed and stands at 3
    // after half a second.
    ended.Kill(true);
    ended.SetDelay(3).OnComplete([] { FAIL() << "the ended tween's handle reached a later tween"; });
    EXPECT_FALSE(ended.IsActive());
    EXPECT_EQ(ended.Duration(), 0);
    EXPECT_TRUE(next.IsActive());
    StepSeconds(0.5f);
    EXPECT_NEAR(t.Position().x, 3, 0.05);
    StepSeconds(0.6f);
    EXPECT_NEAR(t.Position().x, 5, 1e-5);
}

// Once the pool holds as many states as run at once, tweens with callbacks, of every kind, start,
// loop, complete and are killed without a heap allocation.
TEST_F(TweenTest, TweensAllocateNothingOnceThePoolIsWarm) {
    Transform& t = Make();
    auto material = std::make_shared<Tinted>();
    Ref<Transform> self = t;
    int completions = 0;
    auto round = [&] {
        Tweens::Move(t, {1, 2, 3}, 0.2f)
            .OnStart([self] { EXPECT_TRUE(self); })
            .OnComplete([self, &completions] {
                if (self) ++completions;
            });
        Tweens::LocalMoveY(t, 2, 0.1f).SetLoops(2, LoopType::Yoyo);
        Tweens::LookAt(t, {5, 0, 5}, 0.2f, AxisConstraint::Y);
        Tweens::Scale(t, 2, 0.3f);
        Tweens::Fade(material, 0.5f, 0.2f);
        Tweens::ColorTo(material, Color::Red(), 0.1f).SetDelay(0.1f);
        Tweens::Float(0, 1, 0.2f, [self](float v) { self->SetLocalScale(Vector3(1 + v)); });
        // Completes both material tweens before any frame has run, including the one still waiting
        // in its delay.
        Tweens::Kill(material, true);
        // Longer than the longest tween of the round, the 0.3 s scale, so each round hands its
        // states back before the next one starts.
        StepSeconds(0.4f);
    };
    // The first round may allocate while the pool grows; counting starts after it. Its completion
    // is still counted, which makes 1 + 3 = 4 below.
    round();
    test::AllocationCount scope;
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillingWithCompletionFromACallbackLeavesTheRestartedTweenRunning) {
    // A flash that kills its own target's tweens and starts over, as a repeating cycle does.
    auto material = std::make_shared<Tinted>();
    int cycles = 0;
    std::function<void()> flash = [&] {
        // From the second cycle on, this runs inside the completion callback of the fade-out, so
        // the target's tweens are killed while one of them is just ending. The fade started below
        // must not be lost with it.
        Tweens::Kill(material);
        ++cycles;
        Tweens::Fade(material, 0.6f, 0.5f).OnComplete([&] {
            Tweens::Fade(material, 0, 0.5f).OnComplete(flash);
        });
    };
    flash();
    // A cycle takes 0.5 + 0.5 = 1 s, so cycles begin at 0, 1 and 2 s, and at 2.2 s the third
    // fade-in is the one tween running.
    StepSeconds(2.2f);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    Tweens::Kill(material, true);
    EXPECT_EQ(cycles, 3);  // completing the fade-in only queues the fade-out
    EXPECT_NEAR(material->color.a, 0.6f, 1e-5);
    EXPECT_EQ(material->color.r, 1);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    Transform& bob = Make();
    bob.SetLocalPosition({0, 10, 0});
    // A loop count of -1 repeats without end. Each pass takes 0.5 s and reverses the one before: y
    // is 9.75 at 0.25 s, turns at 9.5 and is back at 10 after 1 s.
    Tweens::LocalMoveY(bob, 9.5f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    struct Case {
        float at;
        float y;
    };
    float now = 0;
    for (Case c : {Case{0.25f, 9.75f}, {0.5f, 9.5f}, {0.75f, 9.75f}, {1.0f, 10}, {1.25f, 9.75f}}) {
        // The clock is not reset between cases, so only the difference to the previous time is
        // stepped.
        StepSeconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(bob.LocalPosition().y, c.y, 0.01) << "at " << c.at;
    }
    StepSeconds(10);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);

    Transform& twice = Make();
    int completions = 0;
    // OnComplete belongs to the whole run of two plays, not to each play, so one completion is
    // expected after 1.05 s.
    Tweens::MoveX(twice, 1, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    StepSeconds(0.75f);
    EXPECT_NEAR(twice.Position().x, 0.5f, 0.01);  // the second play started over from 0
    StepSeconds(0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(twice.Position().x, 1, 1e-5);
}

TEST_F(TweenTest, RealTimeTweensRunUnderATimeScaleOfZero) {
    Transform& real = Make();
    Transform& game = Make();
    Tweens::MoveX(real, 1, 0.5f).SetUpdate(true);
    Tweens::MoveX(game, 1, 0.5f);
    Time::timeScale = 0;
    StepSeconds(0.6f);
    EXPECT_NEAR(real.Position().x, 1, 1e-5);
    EXPECT_EQ(game.Position().x, 0);
    // The time scale is global and would freeze later tests if left at zero. A failed EXPECT does
    // not leave the test, so this line is still reached.
    Time::timeScale = 1;
}

TEST_F(TweenTest, RotationsTakeTheShortestPathAndLookAtCanTurnAboutTheVerticalOnly) {
    Transform& t = Make();
    t.SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the halfway heading is 0.
    // The long way round would be at 180 by then.
    Tweens::Rotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0, 0, 0)), 0, 0.5);
    StepSeconds(0.6f);
    EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0, 10, 0)), 0, 0.05);

    Transform& child = Make("Child");
    child.SetParent(&t);
    child.SetLocalEulerAngles({0, 0, 0});
    // Turning to -90 has to end at the same rotation as 270, measured relative to the parent,
    // which is itself turned by 10 degrees.
    Tweens::LocalRotate(child, {0, -90, 0}, 0.5f);
    StepSeconds(0.6f);
    EXPECT_NEAR(math::Angle(child.LocalRotation(), math::Euler(0, 270, 0)), 0, 0.05);

    Transform& guard = Make("Guard");
    guard.SetPosition({0, 0, 0});
    // With the Y constraint the target's height of 3 is ignored, so the guard ends facing level
    // along the x axis.
    Tweens::LookAt(guard, {5, 3, 0}, 0.5f, AxisConstraint::Y);  // up and to the right
    StepSeconds(0.6f);
    EXPECT_NEAR(math::Angle(guard.Forward(), math::Right), 0, 0.05);
    Tweens::LookAt(guard, {0, 5, 5}, 0.5f);  // free look-at pitches up too
    StepSeconds(0.6f);
    EXPECT_NEAR(math::Angle(guard.Forward(), Vector3(0, 1, 1)), 0, 0.05);
}

TEST_F(TweenTest, DestroyedTargetsEndQuietly) {
    GameObject* doomed = GameObject::Create("Doomed");
    int calls = 0;
    Tweens::Move(doomed->transform(), {1, 1, 1}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // A plain float tween has no object of its own; SetTarget ties it to the doomed one so that it
    // ends when that is destroyed.
    Tweens::Float(0, 1, 1, [&](float) { ++calls; }).SetTarget(*doomed);
    StepFrames(1);
    // One frame calls OnUpdate once and the float setter once.
    EXPECT_EQ(calls, 2);
    Destroy(doomed);
    StepFrames(1);  // the frame of the destroy still runs
    calls = 0;
    StepSeconds(1.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);

    // An empty callback is no callback, as an empty std::function is.
    Tweens::MoveX(Make(), 1, 0.1f).OnComplete(std::function<void()>()).OnUpdate(nullptr);
    auto material = std::make_shared<Tinted>();
    Tweens::ColorTo(material, Color::Red(), 1);
    StepFrames(1);
    // Drops the test's own pointer to the material after one frame, with most of the colour
    // tween's second still to run.
    material.reset();
    StepSeconds(1.5f);  // writes to a freed material would show under the address sanitizer
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    Transform& t = Make();
    bool completed = false;
    // OnUpdate throws while the tween runs; that must neither stop the tween nor keep OnComplete
    // from being called.
    Tweens::MoveX(t, 1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] {
        completed = true;
    });
    StepSeconds(0.2f);
    EXPECT_TRUE(completed);
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_FALSE(log->Errors().empty());
    EXPECT_NE(log->Errors().front().find("boom"), std::string::npos);
    EXPECT_NE(log->Errors().front().find("OnUpdate"), std::string::npos);
}

TEST_F(TweenTest, PunchSwingsOutAndSettlesOnTheStart) {
    Transform& t = Make();
    // Punch treats 1.5 as the peak of a swing and not as the end: the scale has to pass 1.3, dip
    // below 0.9 on the way back and finish at its start value of 1.
    Tweens::Scale(t, 1.5f, 1).SetEase(Ease::Punch);
    float largest = 1;
    float smallest = 1;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        largest = std::max(largest, t.LocalScale().x);
        smallest = std::min(smallest, t.LocalScale().x);
    }
    EXPECT_GT(largest, 1.3f);
    EXPECT_LT(smallest, 0.9f);
    EXPECT_NEAR(t.LocalScale().x, 1, 1e-5);
}

TEST_F(TweenTest, ColourAlphaAnchoredPositionAndPlainFloat) {
    auto material = std::make_shared<Tinted>();
    material->color = {0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade(material, 0, 0.25f).SetEase(Ease::Linear);
    // The image and the rectangle are locals that the tweens write into, so their 0.6 s runs must
    // be over before the test body returns.
    Tinted image;
    Tweens::ColorTo(image, Color::Red(), 0.6f).SetEase(Ease::Linear);
    Rect rect;
    Tweens::AnchorPos(rect, {100, -50}, 0.6f).SetEase(Ease::InOutSine);
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 6.3f, 0.6f).SetEase(Ease::Linear);
    StepSeconds(0.3f);
    // The 0.25 s fade has already ended at 0.3 s, so the alpha is exactly 0, and red, green and
    // blue are untouched.
    EXPECT_EQ(material->color, (Color{0.2f, 0.4f, 0.6f, 0}));
    // The other tweens are at half of their 0.6 s: green goes from 1 to 0 and is at 0.5, InOutSine
    // is symmetric and gives 50 of 100, and the float is at 6.3 / 2 = 3.15.
    EXPECT_NEAR(image.color.g, 0.5f, 0.01);
    EXPECT_NEAR(rect.anchoredPosition.x, 50, 0.5);
    EXPECT_NEAR(value, 3.15f, 0.02);
    StepSeconds(0.35f);
    EXPECT_EQ(image.color, Color::Red());
    EXPECT_EQ(rect.anchoredPosition, Vector2(100, -50));
    EXPECT_FLOAT_EQ(value, 6.3f);
    // Kill returns how many tweens it ended; the image's tween has already completed, so there is
    // none.
    EXPECT_EQ(Tweens::Kill(&image), 0);
}

TEST_F(TweenTest, EaseNamesRoundTripAndTheDefaultIsASetting) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutBounce, Ease::Punch}) {
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        // Each of these curves has to begin at exactly 0, or a tween would jump on its first
        // frame.
        EXPECT_EQ(EaseValue(ease, 0), 0);
    }
    EXPECT_FALSE(EaseFromName("Wobble"));
    Tweens::defaultEaseType = Ease::Linear;
    Transform& t = Make();
    Tweens::MoveX(t, 1, 1);
    // The default is restored before any frame runs, yet the tween stays linear: 0.5 at half time,
    // where OutQuad would give 0.75. The ease is therefore fixed when the tween is created.
    Tweens::defaultEaseType = Ease::OutQuad;
    StepSeconds(0.5f);
    EXPECT_NEAR(t.Position().x, 0.5f, 0.01);
}

}  // namespace
}  // namespace hh
