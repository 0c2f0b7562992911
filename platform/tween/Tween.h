#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenFunction.h"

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

// What a tween moves: reads its start value when the tween starts, writes the value at an eased
// fraction. Kept in place in its tween's state.
class TweenTrack {
public:
    TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;
    virtual ~TweenTrack() = default;

    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

// The state of one running tween; pooled by the TweenSystem, reached through Tween handles.
struct TweenState {
    // Room for a track of a getter, a setter, a computed end value and two values.
    static constexpr std::size_t trackCapacity = 320;

    TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;
    ~TweenState() { Clear(); }

    template <class Track, class... Args>
    void SetTrack(Args&&... args) {
        static_assert(std::is_base_of_v<TweenTrack, Track>);
        static_assert(sizeof(Track) <= trackCapacity, "a tween track fits its state's room");
        static_assert(alignof(Track) <= alignof(std::max_align_t));
        ClearTrack();
        track = ::new (static_cast<void*>(trackStorage)) Track(std::forward<Args>(args)...);
    }
    // Back to a fresh state: the track and callbacks (and what they hold) are released.
    void Clear();

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Unset;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    TweenTarget target;

    TweenTrack* track = nullptr;
    TweenCallback onStart, onUpdate, onComplete;

    float delayElapsed = 0;
    float elapsed = 0;  // within the current loop
    int completedLoops = 0;
    bool started = false;
    bool killed = false;
    // The slot in the system's pool, and what tells this tween from the slot's earlier ones (0
    // while the slot is free).
    uint32_t index = 0;
    uint64_t serial = 0;

private:
    void ClearTrack();

    alignas(std::max_align_t) std::byte trackStorage[trackCapacity];
};

// A handle to a tween; stays valid (and does nothing) after the tween ends. The setters return the
// handle so calls chain: Tweens::Move(t, p, 1).SetEase(Ease::Linear).OnComplete(...).
class Tween {
public:
    Tween() = default;
    explicit Tween(const TweenState& state) : index(state.index), serial(state.serial) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` plays in all, -1 forever; Yoyo plays every other loop backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Advance with real time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    // A destroyed Object target ends the tween without callbacks; Kill(target) finds it.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const void* key);
    template <class T>
    Tween& SetTarget(const std::shared_ptr<T>& target) {
        if (TweenState* s = Live()) {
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
    // The state while this tween has not been swept, else null.
    TweenState* State() const;
    // The state while the tween has not ended, else null.
    TweenState* Live() const;

    // The pooled slot and the serial of its tween: the system resolves them while it lives.
    uint32_t index = 0;
    uint64_t serial = 0;
};

}  // namespace hh
