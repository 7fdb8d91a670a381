// The meshes of the primitive shapes a MeshRenderer draws without a model: a unit box, a
// sphere or capsule of rings and segments, a capped cylinder and a flat plane, each as
// position + normal vertex lists ready for the GL. Plain geometry; no GL calls.
#pragma once

#include <array>
#include <vector>

#include "platform/core/math.h"

namespace app::render {

// Vertex lists are position + normal, 6 floats a vertex.
struct MeshData {
    std::vector<float> v;
    std::vector<unsigned> i;
    unsigned Add(eng::Vector3 p, eng::Vector3 n);
    void Quad(unsigned a, unsigned b, unsigned c, unsigned d) { i.insert(i.end(), {a, b, c, a, c, d}); }
};

// A cube of side 1 round the origin.
MeshData BoxMesh();
// A surface of revolution around y: rings of (radius, y, normal radius, normal y).
MeshData Revolve(const std::vector<std::array<float, 4>>& profile, int segments);
// Hemispheres of `radius` joined by a straight part of 2 * halfLength (0: a sphere).
MeshData SphereMesh(float radius, float halfLength, int rings, int segments);
// Radius 0.5 from y -1 to 1, closed at both ends.
MeshData CylinderMesh();
// A square of side 2 * half in the xz plane, facing up.
MeshData PlaneMesh(float half);

}  // namespace app::render
