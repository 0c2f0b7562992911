#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace hh {

std::shared_ptr<TweenState> Tween::Live() const {
    auto s = state.lock();
    return s && !s->killed ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = Live()) s->ease = ease == Ease::Unset ? Tweens::defaultEaseType : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = Live()) s->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto s = Live()) {
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto s = Live()) s->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto s = Live()) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto s = Live()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = Live()) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto s = Live()) s->target = TweenTarget::Of(target);
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (auto s = Live()) {
        s->target = TweenTarget{};
        s->target.key = key;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    auto s = Live();
    if (!s) return;
    if (auto* system = TweenSystem::Current()) system->Kill(*s, complete);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

float Tween::Duration() const {
    auto s = state.lock();
    return s ? s->duration : 0;
}

float Tween::Elapsed() const {
    auto s = state.lock();
    return s ? s->elapsed : 0;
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
