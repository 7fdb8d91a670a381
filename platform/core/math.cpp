/*
 * Does the vector, rotation and scalar maths that is too long to keep inline. The functions hold
 * no state of their own; SmoothDamp alone writes back to its caller, through `velocity`. Degrees
 * come in and go out, with radians used just around the trigonometric calls. Rotations are made
 * from an axis and angle, from three basis vectors or from two directions, and RotateTowards
 * measures with Angle and then steps with Slerp, which hands nearly equal rotations to Lerp.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cstdio>

namespace eng {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters for a negative step, which moves away from the target: at distance 0
    // the division below would have no direction to use.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means `onNormal` need not be a unit vector: (3,4,0) onto
    // (2,0,0) is (2,0,0) * 6/4 = (3,0,0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // With axis up, forward to right gives +90 and right to forward gives -90.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// --- Quaternion -------------------------------------------------------------------------

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    // A quaternion stores half the angle, so 180 degrees about up becomes (0, 1, 0, 0).
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    // The rightmost factor acts first: roll, pitch, yaw. eulerAngles reads the angles back in this
    // same order, so the two must change together.
    return AngleAxis(yaw, Vector3::up()) * AngleAxis(pitch, Vector3::right()) *
           AngleAxis(roll, Vector3::forward());
}

namespace {
// Rotation from an orthonormal basis given as the images of x, y and z.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch makes `s` four times the component it takes from the diagonal, chosen so that
    // the divisor stays well away from zero. A half turn about y has trace -1 and m11 = 1, so the
    // third branch gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::zero()) {
        // Looking straight along `up`: any right will do; keep the turn about x.
        return FromToRotation(Vector3::forward(), f);
    }
    // Recomputed because `up` need not be perpendicular to the forward direction, while FromBasis
    // needs an orthonormal basis.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions have a zero cross product, so a perpendicular axis is picked for the
    // half turn; the second choice covers `a` lying along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + cosine are the half-angle sine and cosine, both scaled by twice
    // that cosine; normalizing removes the scale.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // b and -b are the same rotation; the flip picks the one on a's side, so the turn goes the
    // shorter way.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Here sin(theta) nears zero and the weights below would lose precision.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // The cutoff reports turns below about 0.16 degrees as 0, which makes RotateTowards land
    // exactly on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rows of the rotation matrix that the three angles are read from.
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    // r12 is minus the sine of the pitch; the clamp keeps rounding from taking asin out of its
    // domain.
    float sinPitch = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch), yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; keep it all in yaw.
        yaw = std::atan2(-r20, r00);
        roll = 0;
    }
    // A pitch of -10 is reported as 350, and a tiny negative angle as 0 rather than almost 360.
    auto wrap = [](float rad) {
        float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
        return d >= 359.9999f ? 0.0f : d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

// --- Mathf ----------------------------------------------------------------------------

namespace Mathf {

// floor rounds downwards, so negative input wraps too: Repeat(-30, 360) is 330. Rounding can still
// yield `length` itself.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is one past the peak and gives 2.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 350 to 10 gives 20, and from 10 to 350 gives 340 - 360 = -20; exact opposites give
    // +180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
    // The Epsilon term lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aiming at current + delta keeps the shorter way, so the result may leave 0..360: 350 towards
    // 30 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by treating a distant target as nearer: maxSpeed 2 and smoothTime 0.5 cap the
    // gap at 1.
    change = Clamp(change, -maxChange, maxChange);
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = (current - change) + (change + temp) * exp;
    float original = target;
    // True when the step reached or passed the target: from 9 towards 10, an output of 10.2 is
    // pulled back to 10.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = (output - original) / deltaTime;
    }
    return output;
}

}  // namespace Mathf

bool Approximately(Vector3 a, Vector3 b, float tolerance) { return (a - b).magnitude() <= tolerance; }

bool Approximately(Quaternion a, Quaternion b, float tolerance) {
    // The tolerance applies to the dot product, not to degrees; the default 1e-4 accepts turns up
    // to about 1.6 degrees.
    return std::fabs(std::fabs(Quaternion::Dot(a.normalized(), b.normalized())) - 1.0f) <= tolerance;
}

std::string ToString(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return buf;
}

std::string ToString(Quaternion q) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f, %.4f)", q.x, q.y, q.z, q.w);
    return buf;
}

}  // namespace eng
