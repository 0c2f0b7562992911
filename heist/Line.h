#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class LineRenderer;
class Transform;
}  // namespace hh

// The guide line from a target to the item carried toward it, on a two-point line renderer.
class Line : public hh::Behaviour {
public:
    hh::Ref<hh::LineRenderer> line;
    hh::Ref<hh::Transform> from;
    hh::Ref<hh::Transform> to;

    static void Describe(hh::TypeBuilder<Line>& type);

    void Start() override;
    // Each physics step: the two points follow their ends.
    void FixedUpdate() override;

    void SetStart(hh::Transform* start) { from = start; }
    void SetEnd(hh::Transform* end) { to = end; }
};
