/*
 * Builds the matrices that take a point from model to world to camera to clip space, and tests
 * spheres against the result. Vectors are columns, so the rightmost matrix of a product acts
 * first: projection * view * model. A Frustum is built from projection * view and then tests
 * world-space spheres.
 */
#include "app/render/view_math.h"

#include <algorithm>
#include <cmath>

namespace app::render {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Mat4 Mat4::Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

// Each column is a unit axis scaled, then rotated, so scale acts before rotation; the last column
// moves the result to p.
Mat4 Mat4::Trs(eng::Vector3 p, eng::Quaternion q, eng::Vector3 s) {
    eng::Vector3 axes[3] = {q * eng::Vector3{s.x, 0, 0}, q * eng::Vector3{0, s.y, 0}, q * eng::Vector3{0, 0, s.z}};
    Mat4 m = Identity();
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = axes[c].x;
        m.at(1, c) = axes[c].y;
        m.at(2, c) = axes[c].z;
    }
    m.at(0, 3) = p.x;
    m.at(1, 3) = p.y;
    m.at(2, 3) = p.z;
    return m;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

// Leaves out the divide by w, so it suits Trs and view matrices, not a perspective one.
eng::Vector3 Mat4::TransformPoint(eng::Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

float Mat4::LongestAxis() const {
    float longest = 0;
    for (int c = 0; c < 3; ++c)
        longest = std::max(longest, at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c));
    return std::sqrt(longest);
}

// The inverse of the camera's placement: its axes go in as rows, which undoes the rotation, and
// the last column subtracts its position along each axis.
Mat4 ViewMatrix(eng::Vector3 p, eng::Quaternion q) {
    eng::Vector3 axes[3] = {q * eng::Vector3{1, 0, 0}, q * eng::Vector3{0, 1, 0}, q * eng::Vector3{0, 0, 1}};
    Mat4 v = Mat4::Identity();
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = axes[row].x;
        v.at(row, 1) = axes[row].y;
        v.at(row, 2) = axes[row].z;
        v.at(row, 3) = -eng::Vector3::Dot(axes[row], p);
    }
    return v;
}

Mat4 PerspectiveMatrix(float fov, float aspect, float n, float f) {
    Mat4 p;
    // Pi / 360 halves the angle and turns it into radians: 90 degrees gives t = 1.
    float t = 1.0f / std::tan(fov * kPi / 360.0f);
    p.at(0, 0) = t / (aspect > 0 ? aspect : 1);
    p.at(1, 1) = t;
    // Depth runs from -1 at n to 1 at f after the divide by w: with n = 1, f = 3, z = 3 gives (2 *
    // 3 - 3) / 3 = 1.
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    return p;
}

Mat4 OrthoMatrix(float halfWidth, float halfHeight, float n, float f) {
    Mat4 p = Mat4::Identity();
    p.at(0, 0) = 1 / halfWidth;
    p.at(1, 1) = 1 / halfHeight;
    p.at(2, 2) = 2 / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

Frustum::Frustum(const Mat4& viewProj) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float p[4];
        for (int c = 0; c < 4; ++c) p[c] = viewProj.at(3, c) + sign * viewProj.at(row, c);
        // Unit normals make the plane value a distance, which Sees compares with a radius.
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len <= 0) len = 1;
        for (int c = 0; c < 4; ++c) planes[i][c] = p[c] / len;
    }
}

// Rejects only a sphere wholly behind one plane, so one just outside a corner may still pass.
bool Frustum::Sees(eng::Vector3 centre, float radius) const {
    for (const auto& p : planes)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

eng::Color Linear(eng::Color c) {
    // Gamma 2: the shader writes the square root back, cheaper than a power per pixel.
    auto f = [](float v) {
        // Without the clamp a negative channel would square to a positive one.
        v = std::clamp(v, 0.0f, 1.0f);
        return v * v;
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

}  // namespace app::render
