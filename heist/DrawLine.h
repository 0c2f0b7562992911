#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Transform;
}

// A hairline between two transforms, drawn after the camera it sits on has rendered the scene.
class DrawLine : public hh::Behaviour {
public:
    hh::Ref<hh::Transform> start;
    hh::Ref<hh::Transform> end;
    hh::Color color = hh::Color::White();
    // Not read: the line is a hairline.
    float lineWidth = 0.1f;

    static void Describe(hh::TypeBuilder<DrawLine>& type);

    void OnRenderObject() override;
};
