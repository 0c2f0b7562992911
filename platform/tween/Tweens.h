#pragma once

#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace hh {

// The tween engine's entry points: generic tweens over a getter/setter pair, the project's default
// ease, and killing by target. The transform and property tweens join this namespace in their
// own headers.
namespace Tweens {

// Ease of every tween that sets none (a project setting).
inline Ease defaultEaseType = Ease::OutQuad;

// Tweens from the getter's value at start (after the delay) to `end` over `duration` seconds.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
// Along the shortest path.
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration);
// Only the alpha of the colour moves; red, green and blue are read live at each step.
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);

// Kills the tweens whose target is `target` (or, for a scene object, one of its components).
int Kill(const Object& target, bool complete = false);
int Kill(const void* target, bool complete = false);
template <class T>
int Kill(const std::shared_ptr<T>& target, bool complete = false) {
    return Kill(static_cast<const void*>(target.get()), complete);
}
void KillAll();
int TotalActiveTweens();

// Builds a tween whose end value is read when it starts (look-at turns, per-axis moves).
template <class V, class Mix>
Tween Build(std::function<V()> getter, std::function<void(V)> setter, std::function<V()> end, float duration,
            Mix mix);

// A tween that only calls back with the value: Float(0, 1, 0.5, [](float v) {...}).
Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);

}  // namespace Tweens

namespace tweenmath {

float Mix(float a, float b, float t);
Vector2 Mix(const Vector2& a, const Vector2& b, float t);
Vector3 Mix(const Vector3& a, const Vector3& b, float t);
Color Mix(const Color& a, const Color& b, float t);
// Spherical interpolation the short way round; t may leave 0..1 (overshooting eases).
Quaternion Mix(const Quaternion& a, const Quaternion& b, float t);

}  // namespace tweenmath

template <class V, class Mix>
Tween Tweens::Build(std::function<V()> getter, std::function<void(V)> setter, std::function<V()> end,
                    float duration, Mix mix) {
    auto state = std::make_shared<TweenState>();
    state->duration = duration;
    state->ease = defaultEaseType;
    auto from = std::make_shared<V>();
    auto to = std::make_shared<V>();
    state->captureStart = [getter = std::move(getter), end = std::move(end), from, to] {
        *from = getter();
        *to = end();
    };
    state->applyEased = [setter = std::move(setter), from, to, mix](float eased) {
        setter(mix(*from, *to, eased));
    };
    return TweenSystem::Get().Add(std::move(state));
}

}  // namespace hh
