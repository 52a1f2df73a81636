/*
 * Vector and quaternion helpers on top of glm, taking and returning angles in degrees and
 * converting to radians at the trigonometric calls. The functions that need a direction pass it
 * through normalized() and answer a zero vector with the identity. The turning functions share
 * slerpUnclamped, which slerp and rotateTowards call with a limited t.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace rr::math {

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    // The zero test matters for a negative maxDistance, where the division below would otherwise
    // be by zero. From the origin to (10, 0, 0) with 3, the result is (3, 0, 0).
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float magnitude(const Vec3& v) { return glm::length(v); }
float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }

Vec3 normalized(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

Quat identity() { return Quat(1, 0, 0, 0); }

Quat euler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, Vec3(0, 0, 1));
    // The rightmost factor acts first, giving the order Z, X, Y.
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.00001 becomes 360 after the addition, so values this close
    // to a full turn are folded to 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

Vec3 toEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix (column-major in glm, m[col][row]):
    // m[2][1] = -sin(x) (row 1, column 2), m[2][0] = cos(x) sin(y), m[2][2] = cos(x) cos(y),
    // m[0][1] = cos(x) sin(z), m[1][1] = cos(x) cos(z).
    const Quat q = glm::normalize(qIn);
    const Mat3 m = glm::mat3_cast(q);
    // Rounding can push the element just past 1, where asin gives NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        z = 0.0f;
        // Here cos(x) is almost zero, so the formulas above lose their meaning. With z = 0 the
        // first matrix column is (cos y, 0, -sin y), which yields y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const Vec3 a = normalized(axis);
    if (a == Vec3(0)) return identity();
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = normalized(forward);
    if (z == Vec3(0)) return identity();
    // With up = +Y and forward = +Z this gives +X, so the columns x, y, z form a proper rotation.
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-10f) {
        // forward parallel to up: pick any perpendicular right axis
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}


Quat slerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; negating one endpoint selects the shorter arc.
    if (cosTheta < 0) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sin(theta) approach zero, so a normalized linear blend replaces
    // the division by it.
    if (cosTheta > 0.9995f) {
        return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
    }
    const float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return glm::normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

float angle(const Quat& a, const Quat& b) {
    // The dot product is the cosine of half the angle, hence the doubling: rotations 90 degrees
    // apart give 0.7071, acos 45, result 90. Differences below about 0.16 degrees are reported as
    // 0.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 f = normalized(from), t = normalized(to);
    if (f == Vec3(0) || t == Vec3(0)) return identity();
    return glm::rotation(f, t);
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float a = angle(from, to);
    // Avoids dividing by zero and lands exactly on the target. With 90 degrees left and a maximum
    // of 30, t is 1/3.
    if (a == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

float angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    // Dividing by n·n lets the normal have any length: v = (1, 2, 0) with n = (0, 2, 0) gives (1,
    // 0, 0). A near-zero normal leaves v unchanged.
    const float nn = glm::dot(n, n);
    if (nn < 1e-15f) return v;
    return v - n * (glm::dot(v, n) / nn);
}

} // namespace rr::math
