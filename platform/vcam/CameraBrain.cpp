/*
 * Poses the object it sits on from the live virtual camera of highest priority. Each ManualUpdate
 * picks that camera, lets Switch start a blend if it changed, mixes the two shots in Blend and
 * writes the result with Apply. Enabled brains enter a shared list, from which ActiveBrains hands
 * out the ones to drive.
 */
#include "platform/vcam/CameraBrain.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace hh {

namespace {

std::vector<Ref<CameraBrain>>& Registered() {
    static std::vector<Ref<CameraBrain>> brains;
    return brains;
}

float Shape(CameraBlend::Style style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (style == CameraBlend::Style::Linear) return t;
    // Eases in and out: a quarter of the way in time gives 0.0625 * 2.5 = 0.15625 of the way in
    // space.
    return t * t * (3 - 2 * t);
}

}  // namespace

void CameraBlend::Describe(RecordBuilder<CameraBlend>& type) {
    type.Field("style", &CameraBlend::style).Field("time", &CameraBlend::time);
}

void CameraBrain::Describe(TypeBuilder<CameraBrain>& type) {
    type.Field("defaultBlend", &CameraBrain::defaultBlend);
}

void CameraBrain::OnEnable() {
    Registered().emplace_back(this);
}

void CameraBrain::OnDisable() {
    std::erase_if(Registered(),
                  [this](const Ref<CameraBrain>& brain) { return !brain || brain.Get() == this; });
}

void CameraBrain::ActiveBrains(std::vector<CameraBrain*>& out) {
    out.clear();
    for (const auto& brain : Registered()) {
        if (brain && brain->IsActiveAndEnabled()) out.push_back(brain.Get());
    }
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* best = VirtualCamera::HighestPriority();
    if (!best) {
        // Forgetting the camera means the next live one cuts in without a blend and is announced
        // with a null outgoing camera.
        active.Reset();
        blending = false;
        return;
    }
    if (best != active.Get()) Switch(*best);
    Apply(Blend(best->UpdateState(), deltaTime));
}

void CameraBrain::Switch(VirtualCamera& incoming) {
    VirtualCamera* previous = active.Get();
    bool wasLive = previous && previous->IsLive();
    // Blends only away from a camera that is still live; the first camera, or one replacing a
    // disabled one, takes over at once. The test for a positive time also keeps Blend from
    // dividing by zero.
    blending = wasLive && defaultBlend.style != CameraBlend::Style::Cut && defaultBlend.time > 0;
    if (blending) {
        blendFrom = Current();
        blendElapsed = 0;
        outgoing = previous;
    }
    // Set before the event, so listeners asking for the active camera already get the incoming
    // one.
    active = &incoming;
    cameraActivatedEvent.Invoke(&incoming, wasLive ? previous : nullptr);
}

CameraState CameraBrain::Blend(const CameraState& target, float deltaTime) {
    if (!blending) return target;
    // The shot being left keeps moving while it stays live; a gone one holds its last state.
    if (VirtualCamera* from = outgoing.Get(); from && from->IsLive()) blendFrom = from->UpdateState();
    // The step that switches counts too, so a blend is already one deltaTime along when first
    // shown.
    blendElapsed += deltaTime;
    float t = Shape(defaultBlend.style, blendElapsed / defaultBlend.time);
    // Shape clamps to 1, so this last step lands on the target, and later ones return it directly.
    if (blendElapsed >= defaultBlend.time) blending = false;
    return {tweenmath::Mix(blendFrom.position, target.position, t),
            tweenmath::Mix(blendFrom.rotation, target.rotation, t),
            tweenmath::Mix(blendFrom.fieldOfView, target.fieldOfView, t)};
}

CameraState CameraBrain::Current() const {
    const Camera* camera = GetComponent<Camera>();
    return {transform().Position(), transform().Rotation(), camera ? camera->fieldOfView : 60};
}

void CameraBrain::Apply(const CameraState& state) {
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

}  // namespace hh
