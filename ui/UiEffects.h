#pragma once

namespace hh {
class Transform;
}

// Small effects for any UI element.
class UiEffects {
public:
    // Punches `t`'s scale out by `scale` and lets it settle back over `duration`, replacing every
    // tween running on its object.
    static void ShakeScale(hh::Transform& t, float scale, float duration);
};
