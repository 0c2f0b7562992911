#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace hh {

class Component;

enum class LoopType { Restart, Yoyo };

// What a tween belongs to: a key for killing by target, and the liveness that ends it quietly.
struct TweenTarget {
    const void* key = nullptr;
    // The scene object of a component target, so killing by object reaches its component tweens.
    const void* ownerKey = nullptr;
    std::shared_ptr<Liveness> life;
    // Names a component target in the error line of a failing callback.
    const Component* component = nullptr;
    std::weak_ptr<const void> shared;
    bool sharedTracked = false;

    static TweenTarget Of(const Object& object);
    bool Alive() const { return (!life || life->alive) && (!sharedTracked || !shared.expired()); }
    bool Matches(const void* target) const { return target && (key == target || ownerKey == target); }
};

// The state of one running tween; owned by the TweenSystem, reached through Tween handles.
struct TweenState {
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Unset;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    TweenTarget target;

    std::function<void()> captureStart;     // reads the start value when the tween starts
    std::function<void(float)> applyEased;  // writes the value at an eased fraction
    std::function<void()> onStart, onUpdate, onComplete;

    float delayElapsed = 0;
    float elapsed = 0;  // within the current loop
    int completedLoops = 0;
    bool started = false;
    bool killed = false;
};

// A handle to a tween; stays valid (and does nothing) after the tween ends. The setters return the
// handle so calls chain: Tweens::Move(t, p, 1).SetEase(Ease::Linear).OnComplete(...).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state(std::move(state)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` plays in all, -1 forever; Yoyo plays every other loop backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Advance with real time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // A destroyed Object target ends the tween without callbacks; Kill(target) finds it.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const void* key);
    template <class T>
    Tween& SetTarget(const std::shared_ptr<T>& target) {
        if (auto s = state.lock()) {
            s->target = TweenTarget{};
            s->target.key = target.get();
            s->target.shared = std::static_pointer_cast<const void>(std::shared_ptr<const T>(target));
            s->target.sharedTracked = true;
        }
        return *this;
    }

    // Stops the tween; with `complete` it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value and completes.
    void Complete() { Kill(true); }
    // The tween has not ended (still waiting, running or looping).
    bool IsActive() const;
    float Duration() const;
    float Elapsed() const;

private:
    std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> state;
};

}  // namespace hh
