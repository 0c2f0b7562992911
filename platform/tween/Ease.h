#pragma once

#include <optional>
#include <string_view>

namespace hh {

// The easing curves of the tween engine, named as content and game code name them.
enum class Ease {
    Unset,  // the project default (Tweens::defaultEaseType)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Swings out toward the end value and settles back on the start value.
    Punch,
};

// The eased fraction of a tween at linear fraction `t` (0..1); Unset evaluates as OutQuad.
float EaseValue(Ease ease, float t);
// The curve of a name ("OutQuad"), for content.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace hh
