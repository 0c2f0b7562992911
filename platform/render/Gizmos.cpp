/*
 * Turns debug shapes into GL lines and triangles. Each shape pushes the GL matrix, multiplies in
 * Gizmos::matrix, sets the colour, emits its points in one Begin/End and pops again. The matrix is
 * thus restored for the caller, while the GL colour stays at the gizmo's.
 */
#include "platform/render/Gizmos.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GL.h"
#include "platform/render/Mesh.h"

namespace hh {

namespace {

constexpr int circleSegments = 48;

// Draws the triangles of a primitive mesh placed by `placement`.
void SolidMesh(PrimitiveType type, const Matrix4& placement) {
    // Both meshes are made at the first call, whichever type it asks for, and kept for the rest of
    // the run.
    static const std::shared_ptr<Mesh> cube = Mesh::Primitive(PrimitiveType::Cube);
    static const std::shared_ptr<Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    const Mesh& mesh = type == PrimitiveType::Cube ? *cube : *sphere;
    GL::PushMatrix();
    // A mesh point goes through `placement` first, then Gizmos::matrix, then whatever the GL stack
    // held.
    GL::MultMatrix(Gizmos::matrix * placement);
    GL::Color(Gizmos::color);
    GL::Begin(GL::TRIANGLES);
    // GL's lists carry no indices, so a vertex shared by several triangles is emitted once for
    // each.
    for (uint32_t index : mesh.Indices()) GL::Vertex(mesh.Vertices()[index].position);
    GL::End();
    GL::PopMatrix();
}

void Segments(std::initializer_list<std::pair<Vector3, Vector3>> segments) {
    GL::PushMatrix();
    GL::MultMatrix(Gizmos::matrix);
    GL::Color(Gizmos::color);
    GL::Begin(GL::LINES);
    for (const auto& [a, b] : segments) {
        GL::Vertex(a);
        GL::Vertex(b);
    }
    GL::End();
    GL::PopMatrix();
}

}  // namespace

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    Segments({{from, to}});
}

void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) {
    // The length of `direction` is the length of the line; it is not normalised.
    Segments({{from, from + direction}});
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    // Maps signs to a corner: with size (2, 4, 6) around the origin, c(1, -1, 1) is (1, -2, 3).
    auto c = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    Segments({{c(-1, -1, -1), c(1, -1, -1)},
              {c(1, -1, -1), c(1, -1, 1)},
              {c(1, -1, 1), c(-1, -1, 1)},
              {c(-1, -1, 1), c(-1, -1, -1)},
              {c(-1, 1, -1), c(1, 1, -1)},
              {c(1, 1, -1), c(1, 1, 1)},
              {c(1, 1, 1), c(-1, 1, 1)},
              {c(-1, 1, 1), c(-1, 1, -1)},
              {c(-1, -1, -1), c(-1, 1, -1)},
              {c(1, -1, -1), c(1, 1, -1)},
              {c(1, -1, 1), c(1, 1, 1)},
              {c(-1, -1, 1), c(-1, 1, 1)}});
}

void Gizmos::DrawCube(const Vector3& center, const Vector3& size) {
    SolidMesh(PrimitiveType::Cube, glm::scale(glm::translate(Matrix4(1), center), size));
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    GL::PushMatrix();
    GL::MultMatrix(matrix);
    GL::Color(color);
    GL::Begin(GL::LINES);
    // Three great circles, one about each axis.
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < circleSegments; ++i) {
            for (int end = 0; end < 2; ++end) {
                // `end` picks the two ends of segment i, so neighbours meet at the same angle. The
                // last one, i = 47 with end = 1, reaches the full turn and closes the circle.
                float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i + end) / circleSegments;
                float a = std::cos(angle) * radius, b = std::sin(angle) * radius;
                Vector3 offset = axis == 0   ? Vector3(0, a, b)
                                 : axis == 1 ? Vector3(a, 0, b)
                                             : Vector3(a, b, 0);
                GL::Vertex(center + offset);
            }
        }
    }
    GL::End();
    GL::PopMatrix();
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    // Scaled by the diameter, which gives the asked radius for a mesh one unit across.
    SolidMesh(PrimitiveType::Sphere, glm::scale(glm::translate(Matrix4(1), center), Vector3(radius * 2)));
}

void Gizmos::Reset() {
    color = Color::White();
    matrix = Matrix4(1);
}

}  // namespace hh
