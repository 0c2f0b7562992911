#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Camera;
class RectTransform;
}  // namespace hh

class Indicator3DArrow;

// The screen-edge pointer toward the arrow while the arrow is out of view. It lives on a screen
// canvas, where a transform's position is in pixels; the graphic is a separate object (a child).
class IndicatorPointer : public hh::Behaviour {
public:
    hh::Ref<hh::RectTransform> pointerRectTransform;
    hh::Ref<hh::Camera> mainCamera;
    hh::Vector3 screenCenter{0};
    hh::Vector3 screenBounds{0};
    hh::Ref<Indicator3DArrow> arrow3D;

    static void Describe(hh::TypeBuilder<IndicatorPointer>& type);

    // Creation: the main camera and the screen's centre and bounds as sized now.
    void Awake() override;
    void Start() override;
    // Each physics step once the game has started.
    void FixedUpdate() override;

    void DrawIndicator();
};
