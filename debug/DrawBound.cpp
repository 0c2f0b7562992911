/*
 * Hands the colour and transform to Gizmoss; the two hooks test opposite values of
 * `debugOnSelected`, so one setting draws in only one of them.
 */
#include "debug/DrawBound.h"

#include "debug/Gizmoss.h"

void DrawBound::Describe(hh::TypeBuilder<DrawBound>& type) {
    type.Field("debug", &DrawBound::debug)
        .Field("debugOnSelected", &DrawBound::debugOnSelected)
        .Field("color", &DrawBound::color);
}

void DrawBound::OnDrawGizmos() {
    if (debug && !debugOnSelected) Draw();
}

void DrawBound::OnDrawGizmosSelected() {
    if (debug && debugOnSelected) Draw();
}

void DrawBound::Draw() {
    // This colour is shared by all callers, hence set just before drawing.
    Gizmoss::Color = color;
    Gizmoss::DrawObjectBound(transform(), false);
}
