#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

// Faces the main camera every frame, tipped 45 degrees and turned half round after the look-at.
class LookCamera : public hh::Behaviour {
public:
    hh::Ref<hh::Transform> cam;

    static void Describe(hh::TypeBuilder<LookCamera>& type);

    // Takes the main camera's transform (one error line when the scene has none).
    void Start() override;
    void Update() override;
};
