/*
 * Makes the ground's grid and noise texture, and picks the parts of the grid to draw for a camera.
 * MakeGroundGrid writes the triangles chunk by chunk, and GroundRuns relies on that order to turn
 * visible chunks into ranges of the index list. Casters have to be put into the ShadowCover before
 * GroundRuns is called, since it compares their rectangles with each visible chunk's own to mark
 * where a shadow may fall. The noise is computed from hashed lattice points, so the same size
 * gives the same image.
 */
#include "app/render/terrain.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app::render {

namespace {

// A repeatable hash of a lattice point, 0..1.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth value noise that tiles every `period` lattice cells.
float ValueNoise(float x, float y, int period, int seed) {
    // floor, not a plain cast, so that -0.5 falls in cell -1 with a fraction of 0.5.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The remainder of a negative number is negative in C++, hence the second step: with a period
    // of 4, -1 becomes 3.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    auto at = [&](int dx, int dy) { return Hash(wrap(x0 + dx), wrap(y0 + dy), seed); };
    // The easing has no slope at 0 and 1, so neighbouring cells meet without a crease; 0.25
    // becomes 0.15625.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

GroundGrid MakeGroundGrid(int cells, int chunkCells) {
    GroundGrid g;
    g.cells = cells;
    g.chunkCells = chunkCells;
    g.vertices.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1) * 6));
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float fx = -1 + 2 * static_cast<float>(x) / static_cast<float>(cells);
            float fz = -1 + 2 * static_cast<float>(z) / static_cast<float>(cells);
            g.vertices.insert(g.vertices.end(), {fx, 0, fz, 0, 1, 0});
        }
    auto at = [cells](int x, int z) { return static_cast<unsigned>(z * (cells + 1) + x); };
    // This order must match the index arithmetic in GroundRuns. With 8 cells in chunks of 4 there
    // are 2 chunks a side of 96 indices each, and the second chunk along x starts at index 96.
    // Vertices stay in plain rows and are shared across chunk borders.
    for (int cz = 0; cz < g.Chunks(); ++cz)
        for (int cx = 0; cx < g.Chunks(); ++cx)
            for (int z = cz * chunkCells; z < (cz + 1) * chunkCells; ++z)
                for (int x = cx * chunkCells; x < (cx + 1) * chunkCells; ++x)
                    g.indices.insert(g.indices.end(),
                                     {at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x, z + 1)});
    return g;
}

void BuildGroundGrid(GlMesh& mesh, const GroundGrid& grid) { BuildMesh(mesh, grid.vertices, grid.indices); }

namespace {

// How far past a caster's own outline its shadow's soft edge reaches in the sun's picture:
// the widest filter's taps and their own 2x2 blend, at the smallest shadow map, with room.
constexpr float kSoftEdge = 4.0f / 512.0f;

// The rectangle of the sun's picture that a box of world space covers.
std::array<float, 4> SunRect(const Mat4& sunViewProj, eng::Vector3 lo, eng::Vector3 hi) {
    // Starts inside out, so the first corner sets all four sides.
    std::array<float, 4> r{1e30f, 1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the sides: 5 is binary 101, which takes hi.x, lo.y and hi.z.
        eng::Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        eng::Vector3 q = sunViewProj.TransformPoint(p);
        r[0] = std::min(r[0], q.x), r[1] = std::min(r[1], q.y);
        r[2] = std::max(r[2], q.x), r[3] = std::max(r[3], q.y);
    }
    return r;
}

bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    // Touching edges count as overlap, so a doubtful chunk is drawn with the shadow lookup.
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

}  // namespace

void ShadowCover::Add(eng::Vector3 centre, float radius) {
    eng::Vector3 q = sunViewProj.TransformPoint(centre);
    // The orthographic projection's scale across: the length of its first row.
    float scale = std::sqrt(sunViewProj.at(0, 0) * sunViewProj.at(0, 0) + sunViewProj.at(0, 1) * sunViewProj.at(0, 1) +
                            sunViewProj.at(0, 2) * sunViewProj.at(0, 2));
    // With a sun box 100 m wide the scale is 0.02, so a radius of 2 m gives 0.04, plus about 0.008
    // for the soft edge. The same reach serves for x and y, which needs a box scaled alike both
    // ways.
    float r = radius * scale + kSoftEdge;
    std::array<float, 4> rect{q.x - r, q.y - r, q.x + r, q.y + r};
    // Outside the sun's picture a caster shadows nothing.
    if (Overlap(rect, {-1, -1, 1, 1})) casters.push_back(rect);
}

void GroundRuns(const GroundGrid& grid, eng::Vector3 centre, float halfX, float halfZ, const Frustum& view,
                const ShadowCover* cover, std::vector<GroundRun>& out) {
    out.clear();
    const int chunks = grid.Chunks();
    if (chunks <= 0) return;
    // A sphere around each chunk's box, from the ground's foot to the hills' top.
    float sizeX = 2 * halfX / static_cast<float>(chunks), sizeZ = 2 * halfZ / static_cast<float>(chunks);
    float height = kHillTop - kHillFoot;
    // Half the box's diagonal, so the sphere reaches every corner: a chunk of 20 by 20 m, 4.4 m
    // high, gets about 14.3 m.
    float radius = 0.5f * std::sqrt(sizeX * sizeX + sizeZ * sizeZ + height * height);
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            eng::Vector3 lo{centre.x - halfX + sizeX * static_cast<float>(cx), centre.y + kHillFoot,
                            centre.z - halfZ + sizeZ * static_cast<float>(cz)};
            eng::Vector3 hi{lo.x + sizeX, centre.y + kHillTop, lo.z + sizeZ};
            // A chunk left out also leaves a gap in the indices, which ends the current run below.
            if (!view.Sees((lo + hi) * 0.5f, radius)) continue;
            bool shadowed = false;
            if (cover && !cover->casters.empty()) {
                std::array<float, 4> rect = SunRect(cover->sunViewProj, lo, hi);
                for (const auto& caster : cover->casters)
                    if ((shadowed = Overlap(rect, caster))) break;
            }
            int first = (cz * chunks + cx) * grid.IndicesPerChunk();
            // A run can carry on from one row of chunks into the next: with 4 chunks a side of 96
            // indices, the first row ends at 384, just where the second begins.
            if (!out.empty() && out.back().shadowed == shadowed &&
                out.back().firstIndex + out.back().indexCount == first)
                out.back().indexCount += grid.IndicesPerChunk();
            else
                out.push_back({first, grid.IndicesPerChunk(), shadowed});
        }
}

// Needs a current GL context. The caller owns the returned texture, and texture 0 is left bound.
unsigned MakeNoiseTexture(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    // Lattice cells across the whole image for each channel: at 256 pixels a period of 4 makes
    // cells 64 pixels wide.
    const int periods[4] = {4, 8, 16, 32};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) {
                // Two octaves per channel, each tiling over the texture.
                float scale = static_cast<float>(periods[c]) / static_cast<float>(size);
                float fx = static_cast<float>(x) * scale, fy = static_cast<float>(y) * scale;
                // The weights add up to 1, so n stays within 0..1 and fits a byte. The finer
                // octave doubles the period along with the coordinates, or it would not close at
                // the image's edges.
                float n = 0.65f * ValueNoise(fx, fy, periods[c], c) +
                          0.35f * ValueNoise(fx * 2, fy * 2, periods[c] * 2, c + 7);
                pixels[static_cast<std::size_t>((y * size + x) * 4 + c)] = static_cast<std::uint8_t>(n * 255.0f);
            }
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

}  // namespace app::render
