/*
 * Resolves a handle's slot index and serial to the pooled state on each call, so a handle whose
 * tween has ended does nothing. The setters only store values in that state, and TweenSystem reads
 * them as it advances the tween. The rest readies a state for reuse by a later tween and works out
 * what a target is matched by.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace hh {

TweenState* Tween::State() const {
    auto* system = TweenSystem::Current();
    return system ? system->Find(index, serial) : nullptr;
}

TweenState* Tween::Live() const {
    TweenState* s = State();
    return s && !s->killed ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    // Unset is resolved here, so a later change of the default does not reach this tween.
    if (TweenState* s = Live()) s->ease = ease == Ease::Unset ? Tweens::defaultEaseType : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = Live()) s->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenState* s = Live()) {
        // Any negative count becomes -1 and 0 becomes 1, so a tween plays at least once.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenState* s = Live()) s->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    if (TweenState* s = Live()) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenState* s = Live()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenState* s = Live()) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenState* s = Live()) s->target = TweenTarget::Of(target);
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (TweenState* s = Live()) {
        // Starting from an empty target drops the liveness of an earlier one; a bare key has none,
        // so destroying what it points to does not end the tween.
        s->target = TweenTarget{};
        s->target.key = key;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenState* s = Live()) TweenSystem::Current()->Kill(*s, complete);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

float Tween::Duration() const {
    // Uses State, not Live, so OnComplete can still read it although the tween is already marked
    // killed; after the sweep it is 0.
    const TweenState* s = State();
    return s ? s->duration : 0;
}

float Tween::Elapsed() const {
    const TweenState* s = State();
    return s ? s->elapsed : 0;
}

void TweenState::Clear() {
    ClearTrack();
    onStart.Reset();
    onUpdate.Reset();
    onComplete.Reset();
    target = TweenTarget{};
    duration = 0;
    delay = 0;
    ease = Ease::Unset;
    loops = 1;
    loopType = LoopType::Restart;
    unscaled = false;
    delayElapsed = 0;
    elapsed = 0;
    completedLoops = 0;
    started = false;
    killed = false;
    // Find refuses serial 0, so old handles no longer reach the slot. The index stays, as it names
    // the slot itself.
    serial = 0;
}

void TweenState::ClearTrack() {
    if (!track) return;
    // The track was built by placement new inside trackStorage, so it is destroyed by hand and
    // never deleted.
    track->~TweenTrack();
    track = nullptr;
}

TweenTarget TweenTarget::Of(const Object& object) {
    TweenTarget target;
    target.key = &object;
    target.life = object.Life();
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        target.component = component;
        target.ownerKey = &component->gameObject();
    }
    return target;
}

}  // namespace hh
