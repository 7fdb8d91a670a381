// GLSL of the 3D view: the lit surface program (sun with a shadow map, sky and ground
// ambient, textures made from a noise image, distance fog, gamma), the depth-only program
// of the shadow pass, and the point program of particles and trails.
#pragma once

namespace app::desktop::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kPointVertex;
extern const char* const kPointFragment;

}  // namespace app::desktop::shaders
