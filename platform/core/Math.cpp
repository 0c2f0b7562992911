/*
 * Builds, compares and takes apart rotations on top of glm, with the box, colour and interpolation
 * helpers that go with them. Angles come in and go out in degrees and become radians only around
 * the trigonometric calls. Degenerate input such as a zero vector or equal ends gets a fixed
 * answer instead of a division by zero, and sines and cosines are clamped before asin and acos,
 * where rounding past 1 would give NaN.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace hh {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Corners must be ordered: a min above max gives negative extents, and Contains then fails for
// every point.
Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Boxes overlap only if their ranges meet on all three axes; touching faces count.
bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

// A default Bounds is a point at the origin, not an empty box, so growing one keeps the origin
// inside.
void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
    // Quaternion products act from right to left, so Z turns first. ToEuler's matrix terms depend
    // on this order.
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which lies outside the promised
    // range.
    if (wrapped >= 359.9999f) wrapped = 0;
    return wrapped;
}
}  // namespace

Vector3 ToEuler(const Quaternion& rotation) {
    // M = Ry * Rx * Rz: m[2][1] (column 2, row 1) is -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near x = 90 or -90 degrees (within about 0.26) both arguments of each atan2 below approach
    // zero and yaw and roll can't be told apart.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return glm::identity<Quaternion>();
    // The order matters: Up x Forward gives +X, while swapping them would mirror the basis.
    Vector3 r = glm::cross(up, f);
    // A zero up vector lands here too.
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.99f ? Up : Forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    return glm::rotation(Normalized(from), Normalized(to));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the abs. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const Vector3& a, const Vector3& b) {
    float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    // A zero cross product counts as positive, so opposite vectors give +180.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 in Slerp
    // and leaves `from` in place.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Takes whichever sign of b lies nearer a, keeping the turn on the short arc.
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, target, t));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    // Descending ranges work as well: from 20 to 10, the value 15 gives 0.5.
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDelta is negative, where the first test fails and the division
    // would follow.
    if (distance <= maxDelta || distance == 0) return target;
    return current + delta / distance * maxDelta;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upward: t = -1 with length 3 gives 2. The clamp absorbs
    // rounding, and length must be positive.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 5, t = 7 gives 5 - 2 = 3, already on the way back.
    return length - std::abs(t - length);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float length = glm::length(v);
    if (length <= maxLength || length == 0) return v;
    return v / length * maxLength;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    // Dividing by the squared length lets the normal have any length that isn't near zero.
    float lengthSquared = glm::dot(normal, normal);
    if (lengthSquared < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / lengthSquared);
}

Vector3 Normalized(const Vector3& v) {
    float length = glm::length(v);
    return length > 1e-9f ? v / length : Vector3(0);
}

}  // namespace math

}  // namespace hh
