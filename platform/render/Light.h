#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

template <class T>
class TypeBuilder;

// The directional light of the scene: it shines along its object's +Z. The first enabled light
// lights the frame; without one a default sun from above and behind the camera does.
class Light : public Behaviour {
public:
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 0.85f;
    bool shadows = true;
    // 0: shadows invisible, 1: shadowed surfaces get only the ambient light.
    float shadowStrength = 0.65f;
    // The ambient light of the frame: from the sky on surfaces facing up, bounced from the ground
    // on surfaces facing down, blended between on the sides.
    Color skyAmbient{0.38f, 0.4f, 0.46f, 1};
    Color groundAmbient{0.38f, 0.4f, 0.46f, 1};

    void OnEnable() override;
    void OnDisable() override;

    static Light* Main();

    static void Describe(TypeBuilder<Light>& type);
};

}  // namespace hh
