#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class VfxManager;

// Service root of the effects: the effects manager and the main camera.
class FxService : public hh::Behaviour {
public:
    static inline hh::Ref<FxService> Instance;

    hh::Ref<VfxManager> vfxManager;
    hh::Ref<hh::Camera> mainCamera;  // filled at creation

    void Awake() override;
};
