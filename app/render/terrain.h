// The ground of the 3D view: a grid that the lit shader bends into gentle hills outside the
// play area, and the noise image that grass, dirt road and field soil are textured from.
// Both are made by code when the view starts; nothing is read from files. The grid is laid
// out in square chunks, so that only the chunks a camera sees are drawn, and only those in
// the sun's shadow box look up the shadow map.
#pragma once

#include <array>
#include <vector>

#include "app/render/gl_mesh.h"
#include "app/render/view_math.h"

namespace app::render {

// A flat grid of `cells` x `cells` squares over -1..1 in x and z, facing up: x y z nx ny nz
// per corner, and the triangles chunk by chunk (`chunkCells` squares a side, row by row of
// chunks along x, then z), each chunk's squares in one run of the index list.
struct GroundGrid {
    int cells = 0, chunkCells = 0;
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    int Chunks() const { return cells / chunkCells; }  // a side
    int IndicesPerChunk() const { return chunkCells * chunkCells * 6; }
};
// `cells` a multiple of `chunkCells`.
GroundGrid MakeGroundGrid(int cells, int chunkCells);
void BuildGroundGrid(GlMesh& mesh, const GroundGrid& grid);
// A tiling RGBA noise texture of `size` pixels (a power of two), mipmapped; four channels
// of value noise at different scales. Returns the GL texture name.
unsigned MakeNoiseTexture(int size);

// How high the ground's hills rise at most above the ground (and sink below it), in metres.
constexpr float kHillTop = 4.0f, kHillFoot = -0.4f;

// Where shadows may fall: the sun's view-projection (orthographic) and the rectangles of its
// picture (x0, y0, x1, y1 from -1 to 1) that the things casting shadows cover.
struct ShadowCover {
    Mat4 sunViewProj;
    std::vector<std::array<float, 4>> casters;
    // Adds a caster: a sphere around it in world space.
    void Add(eng::Vector3 centre, float radius);
};

// A run of the grid's index list to draw: whole chunks, each with a caster's shadow maybe
// falling on it, or each with none.
struct GroundRun {
    int firstIndex = 0, indexCount = 0;
    bool shadowed = false;
};
// The runs of a ground of half size `halfX` x `halfZ` around `centre` that `view` may see,
// each marked with whether a shadow may fall on it (never without `cover`). A chunk counts
// with the hills' whole height. Neighbouring chunks in the index list share a run.
void GroundRuns(const GroundGrid& grid, eng::Vector3 centre, float halfX, float halfZ, const Frustum& view,
                const ShadowCover* cover, std::vector<GroundRun>& out);

}  // namespace app::render
