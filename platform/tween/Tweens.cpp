#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

template <class V>
Tween Simple(std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
    return Tweens::Build<V>(
        std::move(getter), std::move(setter), [end] { return end; }, duration,
        [](const V& a, const V& b, float t) { return tweenmath::Mix(a, b, t); });
}

}  // namespace

namespace tweenmath {

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Vector2 Mix(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    float cosine = std::min(1.0f, glm::dot(a, target));
    float angle = std::acos(cosine);
    if (angle < 1e-5f) return glm::normalize(a + (target - a) * t);
    float sine = std::sin(angle);
    return glm::normalize(a * (std::sin((1 - t) * angle) / sine) + target * (std::sin(t * angle) / sine));
}

}  // namespace tweenmath

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return Simple<float>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return Simple<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration) {
    return Simple<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
    return Simple<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                 float duration) {
    return Simple<Quaternion>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                      float duration) {
    auto readAlpha = [getter] { return getter().a; };
    auto writeAlpha = [getter, setter = std::move(setter)](float value) {
        setter(getter().WithAlpha(value));
    };
    return Simple<float>(readAlpha, writeAlpha, alpha, duration);
}

int Tweens::Kill(const Object& target, bool complete) {
    return Kill(static_cast<const void*>(&target), complete);
}

int Tweens::Kill(const void* target, bool complete) {
    auto* system = TweenSystem::Current();
    return system ? system->Kill(target, complete) : 0;
}

void Tweens::KillAll() {
    if (auto* system = TweenSystem::Current()) system->KillAll();
}

int Tweens::TotalActiveTweens() {
    auto* system = TweenSystem::Current();
    return system ? system->ActiveCount() : 0;
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
    return Simple<float>([from] { return from; }, std::move(onVirtualUpdate), to, duration);
}

}  // namespace hh
