/*
 * Turns a tween's linear progress into an eased fraction and converts curves to and from their
 * text names. Evaluation is a switch that hands the fraction to a tweeny curve run from 0 to 1,
 * except for one damped oscillation computed here. Name lookups in both directions scan one
 * constant table, so the two stay consistent. Nothing here holds mutable state, and no call
 * depends on an earlier one.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cmath>
#include <utility>

namespace hh {

namespace {

using tweeny::easing;

template <class E>
float Run(const E& curve, float t) {
    // Float bounds keep the result a float fraction; with 0 and 1 as the bounds, the curve's
    // output is the eased fraction itself.
    return curve.run(t, 0.0f, 1.0f);
}

// A damped oscillation: out to the end value, then back and forth around the start value.
float PunchCurve(float t) {
    // Full sine cycles over the tween. The first peak is at t = 1/12, where the sine is 1 and the
    // damping leaves 11/12; at t = 0.25 the swing is -0.75.
    constexpr float vibrato = 3;
    return std::sin(t * vibrato * 2 * static_cast<float>(M_PI)) * (1 - t);
}

// A new curve needs an entry here and a larger size. Raising the size alone leaves a
// value-initialised last entry, Unset with an empty name, which an empty string would then match.
constexpr std::array<std::pair<Ease, std::string_view>, 33> names{{
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Punch, "Punch"},
}};

}  // namespace

// Input is clamped to 0..1 but output is not: the Back and Elastic curves and Punch leave that
// range on the way.
float EaseValue(Ease ease, float t) {
    if (t <= 0) return 0;
    // Punch finishes where it began, so its end fraction is 0; the other curves land exactly on 1,
    // free of rounding.
    if (t >= 1) return ease == Ease::Punch ? 0 : 1;
    switch (ease) {
        case Ease::Linear:
            return Run(easing::linear, t);
        case Ease::InSine:
            return Run(easing::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(easing::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(easing::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(easing::quadraticIn, t);
        // The project default is not consulted here: Unset at t = 0.5 gives 0.75, like OutQuad.
        case Ease::Unset:
        case Ease::OutQuad:
            return Run(easing::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(easing::quadraticInOut, t);
        case Ease::InCubic:
            return Run(easing::cubicIn, t);
        case Ease::OutCubic:
            return Run(easing::cubicOut, t);
        case Ease::InOutCubic:
            return Run(easing::cubicInOut, t);
        case Ease::InQuart:
            return Run(easing::quarticIn, t);
        case Ease::OutQuart:
            return Run(easing::quarticOut, t);
        case Ease::InOutQuart:
            return Run(easing::quarticInOut, t);
        case Ease::InQuint:
            return Run(easing::quinticIn, t);
        case Ease::OutQuint:
            return Run(easing::quinticOut, t);
        case Ease::InOutQuint:
            return Run(easing::quinticInOut, t);
        case Ease::InExpo:
            return Run(easing::exponentialIn, t);
        case Ease::OutExpo:
            return Run(easing::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(easing::exponentialInOut, t);
        case Ease::InCirc:
            return Run(easing::circularIn, t);
        case Ease::OutCirc:
            return Run(easing::circularOut, t);
        case Ease::InOutCirc:
            return Run(easing::circularInOut, t);
        case Ease::InElastic:
            return Run(easing::elasticIn, t);
        case Ease::OutElastic:
            return Run(easing::elasticOut, t);
        case Ease::InOutElastic:
            return Run(easing::elasticInOut, t);
        case Ease::InBack:
            return Run(easing::backIn, t);
        case Ease::OutBack:
            return Run(easing::backOut, t);
        case Ease::InOutBack:
            return Run(easing::backInOut, t);
        case Ease::InBounce:
            return Run(easing::bounceIn, t);
        case Ease::OutBounce:
            return Run(easing::bounceOut, t);
        case Ease::InOutBounce:
            return Run(easing::bounceInOut, t);
        case Ease::Punch:
            return PunchCurve(t);
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

// The match is exact and case-sensitive: "outquad" gives nullopt, while "Unset" gives a present
// Ease::Unset.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, easeName] : names) {
        if (easeName == name) return ease;
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    for (const auto& [value, easeName] : names) {
        if (value == ease) return easeName;
    }
    // A value without a table entry reads as Unset, so its name does not convert back to it.
    return "Unset";
}

}  // namespace hh
