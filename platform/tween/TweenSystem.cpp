#include "platform/tween/TweenSystem.h"

#include <stdexcept>

#include "platform/core/Time.h"

namespace hh {

TweenSystem::TweenSystem() {
    current = this;
}

TweenSystem::~TweenSystem() {
    if (current == this) current = nullptr;
}

TweenSystem& TweenSystem::Get() {
    if (!current) throw std::logic_error("no tween system: the engine services were not added");
    return *current;
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state) {
    Tween handle(state);
    (updating ? added : tweens).push_back(std::move(state));
    return handle;
}

void TweenSystem::AfterUpdate() {
    updating = true;
    for (size_t i = 0; i < tweens.size(); ++i) {
        std::shared_ptr<TweenState> state = tweens[i];
        if (state->killed) continue;
        Advance(*state, state->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    updating = false;
    Sweep();
}

void TweenSystem::Sweep() {
    std::erase_if(tweens, [](const auto& state) { return state->killed; });
    for (auto& state : added) {
        if (!state->killed) tweens.push_back(std::move(state));
    }
    added.clear();
}

void TweenSystem::Advance(TweenState& state, float delta) {
    if (!state.target.Alive()) {
        state.killed = true;
        return;
    }
    if (!state.started) {
        state.delayElapsed += delta;
        if (state.delayElapsed < state.delay) return;
        delta = state.delayElapsed - state.delay;
        if (!Begin(state)) return;
    }
    state.elapsed += delta;
    if (state.duration <= 0) {
        Finish(state);
        return;
    }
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
    state.started = true;
    if (state.captureStart) state.captureStart();
    Call(state, state.onStart, "OnStart");
    return !state.killed && state.target.Alive();
}

void TweenSystem::Apply(TweenState& state, float fraction) {
    const bool backwards = state.loopType == LoopType::Yoyo && state.completedLoops % 2 == 1;
    if (backwards) fraction = 1 - fraction;
    if (state.applyEased) state.applyEased(EaseValue(state.ease, fraction));
}

void TweenSystem::Finish(TweenState& state) {
    state.killed = true;
    Apply(state, 1);
    Call(state, state.onUpdate, "OnUpdate");
    Call(state, state.onComplete, "OnComplete");
}

void TweenSystem::Call(TweenState& state, const std::function<void()>& callback, const char* name) {
    if (!callback || !state.target.Alive()) return;
    Engine::Guard(state.target.component, name, callback);
}

int TweenSystem::Kill(const void* target, bool complete) {
    std::vector<std::shared_ptr<TweenState>> matching;
    for (auto* list : {&tweens, &added}) {
        for (const auto& state : *list) {
            if (!state->killed && state->target.Matches(target)) matching.push_back(state);
        }
    }
    for (const auto& state : matching) Kill(*state, complete);
    if (!updating) Sweep();
    return static_cast<int>(matching.size());
}

void TweenSystem::Kill(TweenState& state, bool complete) {
    if (state.killed) return;
    if (!complete || !state.target.Alive()) {
        state.killed = true;
        return;
    }
    if (!state.started && !Begin(state)) return;
    // An endless loop completes on the end value of its forward play.
    if (state.loops < 0)
        state.completedLoops = 0;
    else
        state.completedLoops = state.loops - 1;
    Finish(state);
}

void TweenSystem::KillAll() {
    for (auto* list : {&tweens, &added}) {
        for (const auto& state : *list) state->killed = true;
    }
    if (!updating) Sweep();
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (auto* list : {&tweens, &added}) {
        for (const auto& state : *list) count += state->killed ? 0 : 1;
    }
    return count;
}

}  // namespace hh
