#pragma once

// The world's conventions, in one place: left-handed, X right, Y up, Z forward; Euler angles in
// degrees applied Z, then X, then Y; a camera looks along its +Z. glm's maths is handedness-free,
// so only projection (render) and these helpers encode the convention.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hh {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Blue() { return {0, 0, 1, 1}; }
    static Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    friend bool operator==(const Color&, const Color&) = default;
};

// An axis-aligned box by centre and extents (half the size).
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max);
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
};

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Right{1, 0, 0};

// Rotation from Euler angles in degrees, applied Z, X, Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}
// Euler angles in degrees, each in [0, 360), that Euler() maps back to the rotation.
Vector3 ToEuler(const Quaternion& rotation);
// Rotation whose +Z is `forward` and whose +Y leans toward `up`; right = up x forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Shortest rotation carrying `from` onto `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two vectors, 0..180.
float Angle(const Vector3& a, const Vector3& b);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

float Clamp01(float value);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Normalized(const Vector3& v);  // zero stays zero

}  // namespace math

}  // namespace hh
