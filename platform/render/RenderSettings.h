#pragma once

#include "platform/core/Math.h"

namespace hh {

// Scene-wide lighting settings.
struct RenderSettings {
    // Ambient light from above and from below when the scene has no Light.
    static inline Color ambientLight{0.38f, 0.4f, 0.46f, 1};
    static inline Color groundAmbientLight{0.38f, 0.4f, 0.46f, 1};
    // Shadows are drawn up to this distance from the camera.
    static inline float shadowDistance = 40;
    // Direction the default sun shines along when the scene has no Light.
    static inline Vector3 defaultLightDirection{0.35f, -0.8f, 0.45f};
};

}  // namespace hh
