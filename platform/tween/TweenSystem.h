#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace hh {

// Advances every tween after Update and the routines: value = f(start, end, elapsed / duration,
// ease). A tween whose target has been destroyed ends without calling anything.
class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The system of the running engine, or null.
    static TweenSystem* Current() { return current; }
    // The system of the running engine; a std::logic_error when the engine has none.
    static TweenSystem& Get();

    void AfterUpdate() override;

    // Takes a new tween; one added during a tween callback first advances in the next frame.
    Tween Add(std::shared_ptr<TweenState> state);
    // Kills every tween whose target (or its scene object) is `target`; returns how many.
    int Kill(const void* target, bool complete);
    void Kill(TweenState& state, bool complete);
    void KillAll();
    // Tweens waiting, running or looping.
    int ActiveCount() const;

private:
    void Advance(TweenState& state, float delta);
    bool Begin(TweenState& state);
    void Finish(TweenState& state);
    void Apply(TweenState& state, float fraction);
    void Call(TweenState& state, const std::function<void()>& callback, const char* name);
    void Sweep();

    static inline TweenSystem* current = nullptr;
    std::vector<std::shared_ptr<TweenState>> tweens;
    std::vector<std::shared_ptr<TweenState>> added;
    bool updating = false;
};

}  // namespace hh
