/*
 * Collects immediate-mode points into line and triangle lists for the renderer. Vertex places and
 * colours each point with the state of that moment, Flush cuts the points of a Begin into
 * primitives, and Take hands the lists over. All calls share the one State behind Current, without
 * a lock.
 */
#include "platform/render/GL.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"

namespace hh {

namespace {

struct State {
    GL::Buffer buffer;
    std::vector<Matrix4> stack{Matrix4(1)};
    Vector4 color{1};
    Vector4 materialColor{1};
    int mode = -1;
    std::vector<GL::Point> pending;  // vertices of the open Begin
};

State& Current() {
    static State state;
    return state;
}

// Turns the vertices of one Begin/End into segments or triangles.
void Flush(State& s) {
    const std::vector<GL::Point>& p = s.pending;
    auto& lines = s.buffer.lines;
    auto& triangles = s.buffer.triangles;
    switch (s.mode) {
        case GL::LINES:
            // Points that do not fill a primitive are dropped: five give two segments. Adding to
            // i, rather than subtracting from the unsigned size, keeps an empty list from wrapping
            // round.
            for (size_t i = 0; i + 1 < p.size(); i += 2) lines.insert(lines.end(), {p[i], p[i + 1]});
            break;
        case GL::TRIANGLES:
            for (size_t i = 0; i + 2 < p.size(); i += 3)
                triangles.insert(triangles.end(), {p[i], p[i + 1], p[i + 2]});
            break;
        case GL::TRIANGLE_STRIP:
            for (size_t i = 0; i + 2 < p.size(); ++i)
                triangles.insert(triangles.end(), {p[i], p[i + 1], p[i + 2]});
            break;
        case GL::QUADS:
            for (size_t i = 0; i + 3 < p.size(); i += 4) {
                triangles.insert(triangles.end(), {p[i], p[i + 1], p[i + 2], p[i], p[i + 2], p[i + 3]});
            }
            break;
        default:
            break;
    }
    s.pending.clear();
}

}  // namespace

void GL::Begin(int mode) {
    State& s = Current();
    // A Begin left open is finished in its own mode before the mode changes.
    if (s.mode != -1) Flush(s);
    if (mode != LINES && mode != TRIANGLES && mode != TRIANGLE_STRIP && mode != QUADS) {
        Debug::LogError("GL.Begin: unknown mode {}", mode);
        mode = -1;
    }
    s.mode = mode;
}

void GL::End() {
    State& s = Current();
    Flush(s);
    s.mode = -1;
}

void GL::Vertex(const Vector3& position) {
    State& s = Current();
    if (s.mode == -1) return;
    // The matrix is applied here, so a later PopMatrix does not move the point.
    Vector3 world = Vector3(s.stack.back() * Vector4(position, 1));
    s.pending.push_back({world, s.color * s.materialColor});
}

void GL::Color(const hh::Color& color) {
    Current().color = color.ToVector();
}

void GL::PushMatrix() {
    State& s = Current();
    s.stack.push_back(s.stack.back());
}

void GL::PopMatrix() {
    State& s = Current();
    // The bottom matrix stays, since the other calls read back() without a check.
    if (s.stack.size() > 1) s.stack.pop_back();
}

void GL::MultMatrix(const Matrix4& matrix) {
    Matrix4& top = Current().stack.back();
    // Multiplied on the right, so the new matrix acts on a point before the ones already there.
    top = top * matrix;
}

void GL::LoadIdentity() {
    Current().stack.back() = Matrix4(1);
}

void GL::SetMaterial(const Material* material) {
    Current().materialColor = material ? material->color.ToVector() : Vector4(1);
}

void GL::Take(Buffer& into) {
    State& s = Current();
    if (s.mode != -1) End();
    // The caller's old lists land here, and Reset empties them but keeps their capacity.
    std::swap(into, s.buffer);
    Reset();
}

void GL::Reset() {
    State& s = Current();
    s.buffer.lines.clear();
    s.buffer.triangles.clear();
    s.stack.assign(1, Matrix4(1));
    s.color = Vector4(1);
    s.materialColor = Vector4(1);
    s.mode = -1;
    s.pending.clear();
}

}  // namespace hh
