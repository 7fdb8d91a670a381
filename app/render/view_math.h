// The 3D view's maths: column-major matrices as GL takes them, the camera and light
// projections, the frustum test, and the per-instance data of instanced drawing. Plain
// values; no GL calls.
#pragma once

#include <array>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace app::render {

// A column-major 4x4 matrix as GL takes it.
struct Mat4 {
    std::array<float, 16> m{};
    static Mat4 Identity();
    // Translation, rotation and scale, applied scale first.
    static Mat4 Trs(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale);
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    eng::Vector3 Origin() const { return {at(0, 3), at(1, 3), at(2, 3)}; }
    eng::Vector3 TransformPoint(eng::Vector3 p) const;
    // The length of the longest of the three axes (how much it scales at most).
    float LongestAxis() const;
};

// World to camera space (x right, y up, z forward) of a camera at `position`, `rotation`.
Mat4 ViewMatrix(eng::Vector3 position, eng::Quaternion rotation);
// Camera space to clip space for the left-handed camera space above.
Mat4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
// A box of camera space (-half..half across, near..far along z) to clip space.
Mat4 OrthoMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane);

// One thing to draw: its matrix and its colour (linear).
struct MeshInstance {
    Mat4 model;
    eng::Color color;
};

// The six planes of what a camera (or the sun's shadow box) sees, from its view-projection.
struct Frustum {
    explicit Frustum(const Mat4& viewProj);
    // Whether any of a sphere is inside.
    bool Sees(eng::Vector3 centre, float radius) const;
    std::array<std::array<float, 4>, 6> planes{};
};

// A colour as the eye sees it (sRGB, as scenes write colours) made linear for lighting.
eng::Color Linear(eng::Color c);

}  // namespace app::render
