/*
 * Pans an object in x and z from mouse movement while the left button is held and the round is
 * running. Each drag frame sets a goal relative to the current position, and every active frame
 * eases toward that goal, then bounds the result. Two or more touches suspend it all.
 */
#include "camera/CameraDrag.h"

#include <algorithm>

#include "framework/GameplayManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace {

// Keeps `value` just inside (lower, upper), the upper bound checked last.
float Bound(float value, float lower, float upper) {
    if (value <= lower) value = lower + 0.01f;
    if (value >= upper) value = upper - 0.01f;
    return value;
}

}  // namespace

void CameraDrag::Start() {
    nextPos = transform().Position();
    cameraDragSpeed = 1;
}

void CameraDrag::Update() {
    const GameplayManager& round = GameplayManager::Instance();
    if (!round.gameStarted || round.gameIsOver || hh::Input::TouchCount() > 1) return;
    hh::Vector3 own = transform().Position();
    if (hh::Input::GetMouseButton(0)) {
        nextPos = own + hh::Vector3(hh::Input::GetAxis("Mouse X") * static_cast<float>(cameraDragSpeed), 0,
                                    hh::Input::GetAxis("Mouse Y") * static_cast<float>(cameraDragSpeed));
    }
    // The goal outlives the button, so the glide goes on after release. At 60 frames per second t
    // is about 0.17; from 0.1 s per frame upward the clamp lands exactly on the goal.
    float t = std::clamp(10 * hh::Time::deltaTime, 0.0f, 1.0f);
    hh::Vector3 p = own + (nextPos - own) * t;
    p.x = Bound(p.x, rightX, leftX);
    p.z = Bound(p.z, forwardZ, BackZ);
    transform().SetPosition(p);
}

void CameraDrag::Describe(hh::TypeBuilder<CameraDrag>& type) {
    type.Field("cameraDragSpeed", &CameraDrag::cameraDragSpeed)
        .Field("leftX", &CameraDrag::leftX)
        .Field("rightX", &CameraDrag::rightX)
        .Field("forwardZ", &CameraDrag::forwardZ)
        .Field("BackZ", &CameraDrag::BackZ);
}
