/*
 * Draws a line between two transforms in immediate mode, and does nothing on an object without a
 * camera.
 */
#include "heist/DrawLine.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"

void DrawLine::Describe(hh::TypeBuilder<DrawLine>& type) {
    type.Field("start", &DrawLine::start)
        .Field("end", &DrawLine::end)
        .Field("color", &DrawLine::color)
        .Field("lineWidth", &DrawLine::lineWidth);
}

void DrawLine::OnRenderObject() {
    if (!GetComponent<hh::Camera>()) return;
    // The push and the pop below bracket the matrix change, so that later drawing gets the earlier
    // matrix back.
    hh::GL::PushMatrix();
    hh::GL::MultMatrix(transform().LocalToWorldMatrix());
    hh::GL::Begin(hh::GL::LINES);
    hh::GL::Color(color);
    hh::GL::Vertex(start->Position());
    hh::GL::Vertex(end->Position());
    hh::GL::End();
    hh::GL::PopMatrix();
}
