/*
 * Builds tweens from getter and setter pairs and passes kills and counts on to the current
 * TweenSystem. The `To` overloads go through one helper to Tweens::Start, which takes a pooled
 * state and constructs the track inside it. Neither accessor is called at that point: the system
 * reads the start value when the delay is over and then writes a mixed value at each step.
 * Starting a tween needs a current system and throws without one, while killing and counting then
 * give 0 or do nothing.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

// Wraps the overloaded Mix functions in one type, since an overload set cannot itself be passed as
// a track's mixer.
struct Mixer {
    template <class V>
    V operator()(const V& a, const V& b, float t) const {
        return tweenmath::Mix(a, b, t);
    }
};

template <class V>
Tween Simple(TweenAccessor<V()> getter, TweenAccessor<void(V)> setter, V end, float duration) {
    // With the end type equal to V, the track copies `end` at capture instead of calling it.
    return Tweens::Start<detail::ValueTrack<V, V, Mixer>>(duration, std::move(getter), std::move(setter), end,
                                                          Mixer{});
}

// The alpha alone: red, green and blue are read again at each step.
class AlphaTrack final : public TweenTrack {
public:
    AlphaTrack(TweenAccessor<Color()> getter, TweenAccessor<void(Color)> setter, float end)
        : getter(std::move(getter)), setter(std::move(setter)), to(end) {}

    void Capture() override { from = getter().a; }
    // Reading the colour again keeps changes others make to red, green and blue while the fade
    // runs.
    void Apply(float eased) override { setter(getter().WithAlpha(tweenmath::Mix(from, to, eased))); }

private:
    TweenAccessor<Color()> getter;
    TweenAccessor<void(Color)> setter;
    float from = 0;
    float to;
};

}  // namespace

namespace tweenmath {

float Mix(float a, float b, float t) {
    // t is not clamped, so an overshooting ease passes the end: from 10 to 20 at 1.1 gives 21.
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
    // q and -q are the same rotation; negating one when the dot product is negative takes the
    // shorter arc.
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    // Rounding can push the dot product of unit quaternions just above 1, where acos gives NaN. It
    // is not negative here, so no lower limit is needed.
    float cosine = std::min(1.0f, glm::dot(a, target));
    float angle = std::acos(cosine);
    // Close to zero the sine below would be a vanishing divisor, and a straight mix is as good
    // over so small an arc.
    if (angle < 1e-5f) return glm::normalize(a + (target - a) * t);
    float sine = std::sin(angle);
    // At t 0.5 and an angle of 60 degrees both weights are 0.5 / 0.866, about 0.577, which gives
    // unit length; normalizing removes rounding drift.
    return glm::normalize(a * (std::sin((1 - t) * angle) / sine) + target * (std::sin(t * angle) / sine));
}

}  // namespace tweenmath

Tween Tweens::To(TweenAccessor<float()> getter, TweenAccessor<void(float)> setter, float end,
                 float duration) {
    return Simple<float>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenAccessor<Vector2()> getter, TweenAccessor<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return Simple<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenAccessor<Vector3()> getter, TweenAccessor<void(Vector3)> setter, Vector3 end,
                 float duration) {
    return Simple<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenAccessor<Color()> getter, TweenAccessor<void(Color)> setter, Color end,
                 float duration) {
    return Simple<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenAccessor<Quaternion()> getter, TweenAccessor<void(Quaternion)> setter, Quaternion end,
                 float duration) {
    return Simple<Quaternion>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::ToAlpha(TweenAccessor<Color()> getter, TweenAccessor<void(Color)> setter, float alpha,
                      float duration) {
    return Tweens::Start<AlphaTrack>(duration, std::move(getter), std::move(setter), alpha);
}

int Tweens::Kill(const Object& target, bool complete) {
    // The address is taken through Object, as TweenTarget::Of does for its key, so the two compare
    // equal.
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

Tween Tweens::Float(float from, float to, float duration, TweenAccessor<void(float)> onVirtualUpdate) {
    // The start value is a constant getter and the callback serves as the setter, so it is first
    // called when the system steps the tween, not from here.
    return Simple<float>([from] { return from; }, std::move(onVirtualUpdate), to, duration);
}

}  // namespace hh
