// The ground of the 3D view: a grid that the lit shader bends into gentle hills outside the
// play area, and the noise image that grass, dirt road and field soil are textured from.
// Both are made by code when the view starts; nothing is read from files.
#pragma once

#include "app/desktop/gl_mesh.h"

namespace app::desktop {

// A flat grid of `cells` x `cells` squares over -1..1 in x and z, facing up.
void BuildGroundGrid(GlMesh& mesh, int cells);
// A tiling RGBA noise texture of `size` pixels (a power of two), mipmapped; four channels
// of value noise at different scales. Returns the GL texture name.
unsigned MakeNoiseTexture(int size);

}  // namespace app::desktop
