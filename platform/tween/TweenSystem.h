#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace hh {

// Advances every tween after Update and the routines: value = f(start, end, elapsed / duration,
// ease). A tween whose target has been destroyed ends without calling anything. The states are
// pooled: once the pool has grown to the most tweens alive at once, starting one allocates nothing.
class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The system of the running engine, or null.
    static TweenSystem* Current() { return current; }
    // The system of the running engine; a std::logic_error when the engine has none.
    static TweenSystem& Get();

    void AfterUpdate() override;

    // A fresh state from the pool, taken in as a new tween: one added during a tween callback
    // first advances in the next frame.
    TweenState& Add();
    // The state of a tween not yet swept away, or null.
    TweenState* Find(uint32_t index, uint64_t serial);
    // Kills every tween whose target (or its scene object) is `target`; returns how many.
    int Kill(const void* target, bool complete);
    void Kill(TweenState& state, bool complete);
    void KillAll();
    // Tweens waiting, running or looping.
    int ActiveCount() const;

private:
    // Marks a stretch in which callbacks may run: new tweens wait in `added` and no state is
    // freed; the outermost stretch sweeps at its end if asked to.
    class Busy {
    public:
        Busy(TweenSystem& system, bool sweep) : system(system), sweep(sweep) { ++system.busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenSystem& system;
        bool sweep;
    };

    void Advance(TweenState& state, float delta);
    bool Begin(TweenState& state);
    void Finish(TweenState& state);
    void Apply(TweenState& state, float fraction);
    void Call(TweenState& state, const TweenCallback& callback, const char* name);
    void Sweep();
    void Free(TweenState& state);

    static inline TweenSystem* current = nullptr;
    // Serials go on across systems, so a handle never finds a later tween of another engine.
    static inline uint64_t lastSerial = 0;
    std::deque<TweenState> pool;  // a deque: growing it leaves the states where they are
    std::vector<uint32_t> freeSlots;
    std::vector<TweenState*> tweens;
    std::vector<TweenState*> added;
    int busy = 0;
};

}  // namespace hh
