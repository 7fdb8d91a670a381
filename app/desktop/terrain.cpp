/*
 * Generates the ground's geometry and its noise image on the CPU and hands both to GL. The grid is
 * built as vertices, then as indices into them, and passed to BuildMesh. The image is built pixel
 * by pixel from ValueNoise, which blends the hashes of four lattice corners. The same size
 * therefore gives the same image on each run. MakeNoiseTexture needs a current GL context and
 * leaves no 2D texture bound on the active unit.
 */
#include "app/desktop/terrain.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace app::desktop {

namespace {

// A repeatable hash of a lattice point, 0..1.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so large products and negative inputs
    // stay well defined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result reaches both 0 and 1 and does not pass them.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth value noise that tiles every `period` lattice cells.
float ValueNoise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // In C++ the remainder of a negative number is negative: for period 4, -1 gives -1, then 3
    // after adding the period. The second remainder brings positive inputs back into range.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    auto at = [&](int dx, int dy) { return Hash(wrap(x0 + dx), wrap(y0 + dy), seed); };
    // These weights have zero slope at both ends, so no creases show along the lattice lines; 0.25
    // becomes about 0.156.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

void BuildGroundGrid(GlMesh& mesh, int cells) {
    std::vector<float> v;
    std::vector<unsigned> idx;
    // Six floats a vertex: position, then normal.
    v.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1) * 6));
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            // cells must be above zero, or this divides by zero. With 4 cells, x = 1 lands at
            // -0.5.
            float fx = -1 + 2 * static_cast<float>(x) / static_cast<float>(cells);
            float fz = -1 + 2 * static_cast<float>(z) / static_cast<float>(cells);
            v.insert(v.end(), {fx, 0, fz, 0, 1, 0});
        }
    // Vertices lie row by row with cells + 1 in each, so with 4 cells (1, 2) is vertex 11.
    auto at = [cells](int x, int z) { return static_cast<unsigned>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            idx.insert(idx.end(), {at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x, z + 1)});
    BuildMesh(mesh, v, idx);
}

unsigned MakeNoiseTexture(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    const int periods[4] = {4, 8, 16, 32};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) {
                // Two octaves per channel, each tiling over the texture.
                float scale = static_cast<float>(periods[c]) / static_cast<float>(size);
                float fx = static_cast<float>(x) * scale, fy = static_cast<float>(y) * scale;
                // The weights add up to 1, so n stays within 0..1 and fits the byte. The finer
                // octave doubles both coordinates and period, which keeps its seam at the image's
                // edge.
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
    // This filter reads mipmaps, so without the chain generated above the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

}  // namespace app::desktop
