// GL pieces the 3D view is built from: shader programs, and meshes of position + normal
// corners drawn instanced with a matrix and a colour per instance (MeshInstance). Each
// owner destroys what it built, before the GL context goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/render/view_math.h"

namespace app::render {

struct GlMesh {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0, tints = 0;
    int indexCount = 0;
};

// `vertexData` holds x y z nx ny nz per corner.
void BuildMesh(GlMesh& mesh, const std::vector<float>& vertexData, const std::vector<unsigned>& indexData);
// As BuildMesh, with a colour per corner (r g b a in `tintData`) that the lit programs
// multiply with the instance's; a mesh without reads white (see kWhiteTint).
void BuildTintedMesh(GlMesh& mesh, const std::vector<float>& vertexData, const std::vector<float>& tintData,
                     const std::vector<unsigned>& indexData);
// The vertex attribute of the corners' tint; SetWhiteTint makes it white where a mesh has none.
constexpr unsigned kTintAttribute = 7;
void SetWhiteTint();
// Uploads the instances and draws them in one call; false (nothing drawn) for none.
bool DrawInstanced(const GlMesh& mesh, const MeshInstance* instances, std::size_t count);
inline bool DrawInstanced(const GlMesh& mesh, const std::vector<MeshInstance>& instances) {
    return DrawInstanced(mesh, instances.data(), instances.size());
}
void DestroyMesh(GlMesh& mesh);

// A mesh drawing `source`'s corners with an instance buffer of its own, for instances that
// stay put over many frames: upload them once with UploadInstances, draw with DrawUploaded.
// DestroySharedMesh frees only what it made; `source` must outlive it.
void ShareMesh(GlMesh& mesh, const GlMesh& source);
void UploadInstances(const GlMesh& mesh, const MeshInstance* instances, std::size_t count);
void DrawUploaded(const GlMesh& mesh, std::size_t count);
void DestroySharedMesh(GlMesh& mesh);

// A linked program, or 0 with `error` naming the failing stage.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace app::render
