#pragma once
// The runtime's vector, quaternion, matrix and colour types.
//
// Conventions (the game's level data and arithmetic rely on them):
// - Y is up, an object's forward axis is local +Z and its right axis local +X. Rendering flips
//   Z in the view matrix so that +X shows to the right of a camera looking along +Z.
// - Rotations are unit quaternions; Euler angles are in degrees and apply Z first, then X, then Y
//   (roll, pitch, yaw), so eulerToQuat({0, 90, 0}) turns +Z onto +X.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace rr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kInfinity = 1e30f;

// Linear RGBA colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    Vec4 toVec4() const { return {r, g, b, a}; }
    static Color fromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    // 0xRRGGBB with full alpha.
    static Color fromHex(std::uint32_t rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                float(rgb & 0xff) / 255.0f, alpha};
    }
    bool operator==(const Color&) const = default;
};

inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Moves `current` toward `target` by at most `maxDistance`, never overshooting.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);

float distance(const Vec3& a, const Vec3& b);
float magnitude(const Vec3& v);
float sqrMagnitude(const Vec3& v);
// Unit vector along v, or zero when v is (nearly) zero.
Vec3 normalized(const Vec3& v);

Quat identity();
// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), such that euler(toEuler(q)) == q.
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Spherical interpolation along the shortest arc, t clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
Quat fromToRotation(const Vec3& from, const Vec3& to);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Unsigned angle in degrees between two vectors.
float angle(const Vec3& a, const Vec3& b);
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);

} // namespace math
} // namespace rr
