#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

namespace hh {

// Colour, alpha and anchored-position tweens for anything with a `color` field (materials, UI
// images) or an anchored position (UI rectangles). A shared asset is tracked by a weak reference
// and a scene component by its liveness, so either ends the tween quietly when it goes away.

template <class T>
concept Colored = requires(T& value) {
    { value.color } -> std::convertible_to<Color>;
};

template <class T>
concept AnchoredByField = requires(T& value) {
    { value.anchoredPosition } -> std::convertible_to<Vector2>;
};

template <class T>
concept AnchoredByAccessors = requires(T& value, Vector2 v) {
    { value.AnchoredPosition() } -> std::convertible_to<Vector2>;
    value.SetAnchoredPosition(v);
};

namespace detail {

template <class T>
Tween TargetOf(Tween tween, T& target) {
    if constexpr (std::is_base_of_v<Object, T>)
        return tween.SetTarget(static_cast<const Object&>(target));
    else
        return tween.SetTarget(static_cast<const void*>(&target));
}

template <Colored T>
Tween ColorTween(T* target, const Color& end, float duration) {
    return Tweens::To([target] { return Color(target->color); }, [target](Color c) { target->color = c; },
                      end, duration);
}

template <Colored T>
Tween AlphaTween(T* target, float alpha, float duration) {
    return Tweens::ToAlpha([target] { return Color(target->color); },
                           [target](Color c) { target->color = c; }, alpha, duration);
}

}  // namespace detail

namespace Tweens {

template <Colored T>
Tween ColorTo(const std::shared_ptr<T>& target, const Color& end, float duration) {
    return detail::ColorTween(target.get(), end, duration).SetTarget(target);
}

template <Colored T>
Tween ColorTo(T& target, const Color& end, float duration) {
    return detail::TargetOf(detail::ColorTween(&target, end, duration), target);
}

// Only the alpha moves; the colour's red, green and blue stay as they are at each step.
template <Colored T>
Tween Fade(const std::shared_ptr<T>& target, float alpha, float duration) {
    return detail::AlphaTween(target.get(), alpha, duration).SetTarget(target);
}

template <Colored T>
Tween Fade(T& target, float alpha, float duration) {
    return detail::TargetOf(detail::AlphaTween(&target, alpha, duration), target);
}

template <class T>
requires AnchoredByField<T> || AnchoredByAccessors<T> Tween AnchorPos(T& rect, const Vector2& end,
                                                                      float duration) {
    T* r = &rect;
    Tween tween;
    if constexpr (AnchoredByAccessors<T>) {
        tween = Tweens::To([r] { return Vector2(r->AnchoredPosition()); },
                           [r](Vector2 v) { r->SetAnchoredPosition(v); }, end, duration);
    } else {
        tween = Tweens::To([r] { return Vector2(r->anchoredPosition); },
                           [r](Vector2 v) { r->anchoredPosition = v; }, end, duration);
    }
    return detail::TargetOf(tween, rect);
}

}  // namespace Tweens

}  // namespace hh
