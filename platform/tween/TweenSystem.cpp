/*
 * Drives the pooled tweens once per AfterUpdate through delay, start, eased steps, loops and
 * finish. Ending a tween only marks it killed; Sweep later releases its state and returns the
 * slot. Callbacks may start or kill tweens while a list is being walked, so the Busy depth sends
 * new ones to `added` and puts off freeing until the outermost scope closes.
 */
#include "platform/tween/TweenSystem.h"

#include <stdexcept>

#include "platform/core/Time.h"

namespace hh {

TweenSystem::TweenSystem() {
    current = this;
}

TweenSystem::~TweenSystem() {
    // A system constructed later has already taken over `current` and must keep it.
    if (current == this) current = nullptr;
}

TweenSystem& TweenSystem::Get() {
    if (!current) throw std::logic_error("no tween system: the engine services were not added");
    return *current;
}

TweenSystem::Busy::~Busy() {
    // Only the outermost scope's own flag counts; a nested scope that asks for a sweep does not
    // cause one.
    if (--system.busy == 0 && sweep) system.Sweep();
}

TweenState& TweenSystem::Add() {
    TweenState* state = nullptr;
    if (freeSlots.empty()) {
        state = &pool.emplace_back();
        state->index = static_cast<uint32_t>(pool.size() - 1);
    } else {
        state = &pool[freeSlots.back()];
        freeSlots.pop_back();
    }
    // Serials start at 1, leaving 0 to mean a free slot.
    state->serial = ++lastSerial;
    (busy ? added : tweens).push_back(state);
    return *state;
}

TweenState* TweenSystem::Find(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= pool.size()) return nullptr;
    TweenState& state = pool[index];
    return state.serial == serial ? &state : nullptr;
}

void TweenSystem::AfterUpdate() {
    Busy scope(*this, true);
    for (size_t i = 0; i < tweens.size(); ++i) {
        TweenState& state = *tweens[i];
        if (state.killed) continue;
        Advance(state, state.unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

void TweenSystem::Sweep() {
    // Releasing a callback's captures may start a tween: it waits in `added` meanwhile.
    Busy scope(*this, false);
    std::erase_if(tweens, [this](TweenState* state) {
        if (!state->killed) return false;
        Free(*state);
        return true;
    });
    // The size is read again each round because Free may run destructors that append to `added`.
    for (size_t i = 0; i < added.size(); ++i) {
        TweenState* state = added[i];
        if (state->killed)
            Free(*state);
        else
            tweens.push_back(state);
    }
    added.clear();
}

void TweenSystem::Free(TweenState& state) {
    // Clear comes before the slot is listed as free: releasing captures may call Add, which must
    // not be handed this slot half cleared.
    state.Clear();
    freeSlots.push_back(state.index);
}

void TweenSystem::Advance(TweenState& state, float delta) {
    if (!state.target.Alive()) {
        state.killed = true;
        return;
    }
    if (!state.started) {
        state.delayElapsed += delta;
        if (state.delayElapsed < state.delay) return;
        // Time past the delay counts towards the play: with a delay of 0.5 and 0.45 waited, a step
        // of 0.1 leaves 0.05 to play.
        delta = state.delayElapsed - state.delay;
        if (!Begin(state)) return;
    }
    state.elapsed += delta;
    // A tween without length ends at once, even an endless one; this also keeps the loop below
    // finite and the division defined.
    if (state.duration <= 0) {
        Finish(state);
        return;
    }
    // One long step may cross several loops: with duration 1, 3 loops and elapsed 2.5, two loops
    // are counted off and the third shows fraction 0.5.
    while (state.elapsed >= state.duration) {
        if (state.loops >= 0 && state.completedLoops + 1 >= state.loops) {
            Finish(state);
            return;
        }
        state.elapsed -= state.duration;
        ++state.completedLoops;
    }
    Apply(state, state.elapsed / state.duration);
    Call(state, state.onUpdate, "OnUpdate");
}

bool TweenSystem::Begin(TweenState& state) {
    // Set before OnStart runs, so completing the tween from that callback does not begin it again.
    state.started = true;
    if (state.track) state.track->Capture();
    Call(state, state.onStart, "OnStart");
    return !state.killed && state.target.Alive();
}

void TweenSystem::Apply(TweenState& state, float fraction) {
    const bool backwards = state.loopType == LoopType::Yoyo && state.completedLoops % 2 == 1;
    // Flipped before easing, so the way back retraces the same curve: 0.25 into a backward loop
    // shows the value of 0.75.
    if (backwards) fraction = 1 - fraction;
    if (state.track) state.track->Apply(EaseValue(state.ease, fraction));
}

void TweenSystem::Finish(TweenState& state) {
    // Marked first, so a Kill from the setter or the callbacks below returns early instead of
    // finishing twice.
    state.killed = true;
    Apply(state, 1);
    Call(state, state.onUpdate, "OnUpdate");
    Call(state, state.onComplete, "OnComplete");
}

void TweenSystem::Call(TweenState& state, const TweenCallback& callback, const char* name) {
    // Checked before each callback, since the setter or the callback before it may have destroyed
    // the target.
    if (!callback || !state.target.Alive()) return;
    Engine::Guard(state.target.component, name, callback);
}

int TweenSystem::Kill(const void* target, bool complete) {
    Busy scope(*this, true);
    // Tweens that the kills' callbacks start join the end of `added` and are not among these.
    const size_t running = tweens.size();
    const size_t waiting = added.size();
    auto matches = [target](const TweenState& state) {
        return !state.killed && state.target.Matches(target);
    };
    // Counted before any callback runs; the second pass matches again because completing one tween
    // may have ended another.
    int count = 0;
    for (size_t i = 0; i < running; ++i) count += matches(*tweens[i]) ? 1 : 0;
    for (size_t i = 0; i < waiting; ++i) count += matches(*added[i]) ? 1 : 0;
    for (size_t i = 0; i < running; ++i) {
        if (matches(*tweens[i])) Kill(*tweens[i], complete);
    }
    for (size_t i = 0; i < waiting; ++i) {
        if (matches(*added[i])) Kill(*added[i], complete);
    }
    return count;
}

void TweenSystem::Kill(TweenState& state, bool complete) {
    if (state.killed) return;
    if (!complete || !state.target.Alive()) {
        state.killed = true;
        return;
    }
    // No sweep is asked for, so a kill outside other scopes leaves the state in place until a
    // later sweeping scope ends.
    Busy scope(*this, false);
    // A tween still in its delay starts now, to capture its start value and call OnStart; it goes
    // no further if that ended it.
    if (!state.started && !Begin(state)) return;
    // An endless loop completes on the end value of its forward play.
    if (state.loops < 0)
        state.completedLoops = 0;
    else
        state.completedLoops = state.loops - 1;
    // The loop count set above decides the final value: a Yoyo of 2 loops has 1 completed, an odd
    // number, and so ends back on its start value.
    Finish(state);
}

void TweenSystem::KillAll() {
    // Inside another scope the marked tweens stay listed until that scope sweeps.
    Busy scope(*this, true);
    for (auto* list : {&tweens, &added}) {
        for (TweenState* state : *list) state->killed = true;
    }
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&tweens, &added}) {
        for (const TweenState* state : *list) count += state->killed ? 0 : 1;
    }
    return count;
}

}  // namespace hh
