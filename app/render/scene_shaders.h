// GLSL of the 3D view: the lit surface program (sun with a shadow map, sky and ground
// ambient, textures made from a noise image, distance fog, gamma) and its cheaper twin for
// the ground's grassy hills, the depth-only program of the shadow pass, the point program
// of particles and trails, and the stretch of a smaller view over the window.
#pragma once

#include <string>

namespace app::render::shaders {

// A lit program's source (vertex or fragment) for one shadow filter (0, 1 or 4 taps) and
// one surface (the Surface values of model_meshes.h; the ground's source has only grass);
// `soilFade` for the fields' ground-hugging models, which fade into the ground's soil
// texture before the distance where it takes over from them.
std::string Specialised(const char* source, int shadowTaps, int surface, bool soilFade = false);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kPointVertex;
extern const char* const kPointFragment;
// One triangle over the whole window showing the view drawn at a size of its own (uView).
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace app::render::shaders
