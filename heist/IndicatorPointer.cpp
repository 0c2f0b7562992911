/*
 * Drives a pointer on the screen's edge that leads the player to the 3D arrow. Awake measures the
 * screen, Start finds the arrow, and each physics step of a started game projects the arrow's
 * position and lets IndicatorPointerHelper turn it into a place and an angle.
 */
#include "heist/IndicatorPointer.h"

#include "framework/GameplayManager.h"
#include "heist/Indicator3DArrow.h"
#include "heist/IndicatorPointerHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace {

// On a screen 1000 pixels wide the half extent is 500 * 0.85 = 425, so the pointer stays between x
// = 75 and x = 925.
constexpr float boundsShare = 0.85f;

}  // namespace

void IndicatorPointer::Describe(hh::TypeBuilder<IndicatorPointer>& type) {
    type.Field("pointerRectTransform", &IndicatorPointer::pointerRectTransform);
}

void IndicatorPointer::Awake() {
    mainCamera = hh::Camera::Main();
    float w = float(hh::Screen::width), h = float(hh::Screen::height);
    screenCenter = {w * 0.5f, h * 0.5f, 0};
    screenBounds = {w * 0.5f * boundsShare, h * 0.5f * boundsShare, 0};
}

void IndicatorPointer::Start() {
    arrow3D = hh::FindObjectOfType<Indicator3DArrow>();
}

void IndicatorPointer::FixedUpdate() {
    if (GameplayManager::Instance().gameStarted) DrawIndicator();
}

void IndicatorPointer::DrawIndicator() {
    if (!arrow3D->active) {
        // The graphic alone is switched off; this component must keep running to switch it on
        // again.
        if (pointerRectTransform) pointerRectTransform->gameObject().SetActive(false);
        return;
    }
    if (!pointerRectTransform) return;
    hh::Vector3 s = IndicatorPointerHelper::GetScreenPosition(*mainCamera, arrow3D->transform().Position());
    pointerRectTransform->gameObject().SetActive(!IndicatorPointerHelper::IsTargetVisible(s));
    float angle = 0;
    IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(s, angle, screenCenter, screenBounds);
    // The helper answers in radians and Euler takes degrees, so a quarter turn of 1.5708 becomes
    // 90.
    transform().SetRotation(hh::math::Euler(0, 0, angle * 57.29578f));
    transform().SetPosition(s);
}
