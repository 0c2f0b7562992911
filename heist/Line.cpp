/*
 * Keeps a line renderer stretched between two transforms, updated at the physics rate.
 */
#include "heist/Line.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

void Line::Describe(hh::TypeBuilder<Line>& type) {
    type.Field("from", &Line::from).Field("to", &Line::to);
}

void Line::Start() {
    line = GetComponent<hh::LineRenderer>();
    // FixedUpdate writes points 0 and 1, so both must exist.
    if (line && line->PositionCount() < 2) line->SetPositionCount(2);
}

void Line::FixedUpdate() {
    line->SetPosition(0, from->Position());
    line->SetPosition(1, to->Position());
}
