/*
 * Builds triangle meshes in memory as a vertex list and an index list. Add appends a vertex and
 * hands back its index, which Quad and the cap code join into triangles. The sphere and the
 * cylinder's side are profiles spun by Revolve, while the box and the plane are put together from
 * quads. Vertices are shared within a smooth surface and repeated where the normal turns sharply.
 */
#include "app/render/shape_meshes.h"

#include <cmath>

namespace app::render {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

unsigned MeshData::Add(eng::Vector3 p, eng::Vector3 n) {
    // One float at a time: GCC 12 at -O3 takes an insert of the list into an empty vector
    // for a write past its end and stops a -Werror build with a false -Wstringop-overflow.
    for (float f : {p.x, p.y, p.z, n.x, n.y, n.z}) v.push_back(f);
    // After the third vertex the list holds 18 floats, and 18 / 6 - 1 gives its index, 2.
    return static_cast<unsigned>(v.size() / 6 - 1);
}

MeshData BoxMesh() {
    MeshData m;
    const eng::Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const eng::Vector3& n : normals) {
        // Two axes across the face.
        eng::Vector3 u = std::fabs(n.y) > 0.5f ? eng::Vector3{1, 0, 0} : eng::Vector3{0, 1, 0};
        // For the +x face u is (0, 1, 0) and w comes out as (0, 0, 1), so the corners spread over
        // y and z at x = 0.5.
        eng::Vector3 w = eng::Vector3::Cross(n, u);
        eng::Vector3 c = n * 0.5f;
        unsigned a = m.Add(c - u * 0.5f - w * 0.5f, n);
        unsigned b = m.Add(c + u * 0.5f - w * 0.5f, n);
        unsigned d = m.Add(c + u * 0.5f + w * 0.5f, n);
        unsigned e = m.Add(c - u * 0.5f + w * 0.5f, n);
        m.Quad(a, b, d, e);
    }
    return m;
}

// Each ring holds segments + 1 vertices, the last at the first one's place, so the closing quad
// needs no wrap round. `segments` must be above 0.
MeshData Revolve(const std::vector<std::array<float, 4>>& profile, int segments) {
    MeshData m;
    for (std::size_t r = 0; r < profile.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cs = std::cos(a), sn = std::sin(a);
            const auto& p = profile[r];
            m.Add({p[0] * cs, p[1], p[0] * sn}, eng::Vector3{p[2] * cs, p[3], p[2] * sn}.normalized());
        }
    auto at = [&](std::size_t r, int s) { return static_cast<unsigned>(r * (segments + 1) + s); };
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) m.Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    return m;
}

namespace {

void Cap(MeshData& m, float y, float radius, int segments, float ny) {
    // The cap has vertices of its own, as the rim needs a vertical normal here and a horizontal
    // one on the side.
    unsigned centre = m.Add({0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        unsigned k = m.Add({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
        if (s > 0) m.i.insert(m.i.end(), {centre, k - 1, k});
    }
}

}  // namespace

MeshData SphereMesh(float radius, float halfLength, int rings, int segments) {
    // Hemispheres joined by a straight part of 2 * halfLength (0 for a sphere).
    std::vector<std::array<float, 4>> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        float y = radius * std::sin(phi);
        float offset = r * 2 < rings ? -halfLength : halfLength;
        // An even count puts a ring on the equator, which is doubled to bound the straight part: 4
        // rings give 6 profile points. With an odd count the band between the two middle rings
        // spans it.
        if (rings % 2 == 0 && r * 2 == rings) {
            profile.push_back({radius, -halfLength, 1, 0});
            profile.push_back({radius, halfLength, 1, 0});
            continue;
        }
        profile.push_back({radius * std::cos(phi), y + offset, std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, segments);
}

MeshData CylinderMesh() {
    MeshData m = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 24);
    Cap(m, 1, 0.5f, 24, 1);
    Cap(m, -1, 0.5f, 24, -1);
    return m;
}

MeshData PlaneMesh(float half) {
    MeshData m;
    unsigned a = m.Add({-half, 0, -half}, {0, 1, 0});
    unsigned b = m.Add({half, 0, -half}, {0, 1, 0});
    unsigned c = m.Add({half, 0, half}, {0, 1, 0});
    unsigned d = m.Add({-half, 0, half}, {0, 1, 0});
    m.Quad(a, b, c, d);
    return m;
}

}  // namespace app::render
