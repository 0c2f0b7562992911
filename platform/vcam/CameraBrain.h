#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/vcam/VirtualCamera.h"

namespace hh {

class Camera;

// How the brain moves from one virtual camera to the next.
struct CameraBlend {
    enum class Style { Cut, EaseInOut, Linear };
    Style style = Style::EaseInOut;
    float time = 2;  // seconds of game time

    static void Describe(RecordBuilder<CameraBlend>& type);
};

template <>
struct EnumNames<CameraBlend::Style> {
    static constexpr std::pair<const char*, CameraBlend::Style> values[] = {
        {"Cut", CameraBlend::Style::Cut},
        {"EaseInOut", CameraBlend::Style::EaseInOut},
        {"Linear", CameraBlend::Style::Linear},
    };
};

// Sits on the main camera and gives it the pose and lens of the live virtual camera of highest
// priority, blending on a switch. With no virtual camera live it leaves the camera alone.
// Driven after LateUpdate by the VirtualCameraSystem.
class CameraBrain : public Behaviour {
public:
    CameraBlend defaultBlend;

    static void Describe(TypeBuilder<CameraBrain>& type);
    // Raised when another virtual camera takes over: (incoming, outgoing or null).
    Event<VirtualCamera*, VirtualCamera*> cameraActivatedEvent;

    void OnEnable() override;
    void OnDisable() override;

    VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
    bool IsBlending() const { return blending; }
    // One step of `deltaTime` seconds: choose the camera, advance the blend, pose the camera.
    void ManualUpdate(float deltaTime);

    static void ActiveBrains(std::vector<CameraBrain*>& out);

private:
    void Switch(VirtualCamera& incoming);
    CameraState Blend(const CameraState& target, float deltaTime);
    void Apply(const CameraState& state);
    CameraState Current() const;

    Ref<VirtualCamera> active;
    Ref<VirtualCamera> outgoing;
    CameraState blendFrom;
    float blendElapsed = 0;
    bool blending = false;
};

}  // namespace hh
