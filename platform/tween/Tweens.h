#pragma once

#include <memory>
#include <type_traits>
#include <utility>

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
Tween To(TweenAccessor<float()> getter, TweenAccessor<void(float)> setter, float end, float duration);
Tween To(TweenAccessor<Vector2()> getter, TweenAccessor<void(Vector2)> setter, Vector2 end, float duration);
Tween To(TweenAccessor<Vector3()> getter, TweenAccessor<void(Vector3)> setter, Vector3 end, float duration);
Tween To(TweenAccessor<Color()> getter, TweenAccessor<void(Color)> setter, Color end, float duration);
// Along the shortest path.
Tween To(TweenAccessor<Quaternion()> getter, TweenAccessor<void(Quaternion)> setter, Quaternion end,
         float duration);
// Only the alpha of the colour moves; red, green and blue are read live at each step.
Tween ToAlpha(TweenAccessor<Color()> getter, TweenAccessor<void(Color)> setter, float alpha, float duration);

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
Tween Build(TweenAccessor<V()> getter, TweenAccessor<void(V)> setter, TweenAccessor<V()> end, float duration,
            Mix mix);
// Starts a tween of the project's default ease moving a track built in place from `args`.
template <class Track, class... Args>
Tween Start(float duration, Args&&... args);

// A tween that only calls back with the value: Float(0, 1, 0.5, [](float v) {...}).
Tween Float(float from, float to, float duration, TweenAccessor<void(float)> onVirtualUpdate);

}  // namespace Tweens

namespace tweenmath {

float Mix(float a, float b, float t);
Vector2 Mix(const Vector2& a, const Vector2& b, float t);
Vector3 Mix(const Vector3& a, const Vector3& b, float t);
Color Mix(const Color& a, const Color& b, float t);
// Spherical interpolation the short way round; t may leave 0..1 (overshooting eases).
Quaternion Mix(const Quaternion& a, const Quaternion& b, float t);

}  // namespace tweenmath

namespace detail {

// A value from the getter's reading at start to an end value, constant or read at start too.
template <class V, class End, class Mix>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(TweenAccessor<V()> getter, TweenAccessor<void(V)> setter, End end, Mix mix)
        : getter(std::move(getter)), setter(std::move(setter)), end(std::move(end)), mix(std::move(mix)) {}

    void Capture() override {
        from = getter();
        if constexpr (std::is_same_v<End, V>)
            to = end;
        else
            to = end();
    }
    void Apply(float eased) override { setter(mix(from, to, eased)); }

private:
    TweenAccessor<V()> getter;
    TweenAccessor<void(V)> setter;
    End end;
    Mix mix;
    V from{};
    V to{};
};

}  // namespace detail

template <class Track, class... Args>
Tween Tweens::Start(float duration, Args&&... args) {
    TweenState& state = TweenSystem::Get().Add();
    state.duration = duration;
    state.ease = defaultEaseType;
    state.SetTrack<Track>(std::forward<Args>(args)...);
    return Tween(state);
}

template <class V, class Mix>
Tween Tweens::Build(TweenAccessor<V()> getter, TweenAccessor<void(V)> setter, TweenAccessor<V()> end,
                    float duration, Mix mix) {
    return Start<detail::ValueTrack<V, TweenAccessor<V()>, Mix>>(
        duration, std::move(getter), std::move(setter), std::move(end), std::move(mix));
}

}  // namespace hh
