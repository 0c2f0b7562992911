#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/vcam/VirtualCamera.h"

// Widens its virtual camera's view while the player runs and narrows it when he stands.
class PlayerMoveCameraZoom : public hh::Behaviour {
public:
    float height = 0;  // kept for content; the zoom reads only the player's speed
    hh::Ref<hh::VirtualCamera> camera;

    // Fetches the virtual camera on this object and starts it at the standing view.
    void Start() override;
    void Update() override;

    static void Describe(hh::TypeBuilder<PlayerMoveCameraZoom>& type);
};
