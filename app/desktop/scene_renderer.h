// The 3D view on OpenGL 3.3 core: every active MeshRenderer as a lit primitive (one
// directional light and ambient), drawn per shape in instanced batches so fields of
// thousands of tiles cost a handful of draw calls; the ground colliders' surfaces;
// particles as round points and trails as lines; all through the active camera (Camera::main). Owns its GL objects; Init
// after the GL context exists, Shutdown before it goes. The quality level (QualitySettings)
// decides how close round shapes keep their fine mesh.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/media/renderers.h"

namespace app::desktop {

// A column-major 4x4 matrix as GL takes it.
struct Mat4 {
    std::array<float, 16> m{};
    static Mat4 Identity();
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
};

// World to camera space (x right, y up, z forward) of a camera at `position`, `rotation`.
Mat4 ViewMatrix(eng::Vector3 position, eng::Quaternion rotation);
// Camera space to clip space for the left-handed camera space above.
Mat4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
// A MeshRenderer's primitive (of its unit size) to world space.
Mat4 RendererMatrix(const eng::MeshRenderer& renderer);

// One primitive to draw: its matrix and colour.
struct MeshInstance {
    Mat4 model;
    eng::Color color;
};
// The six planes of what a camera sees, from its view-projection matrix.
struct Frustum {
    explicit Frustum(const Mat4& viewProj);
    // Whether any of a sphere is inside.
    bool Sees(eng::Vector3 centre, float radius) const;
    std::array<std::array<float, 4>, 6> planes{};
};
// Every active, enabled MeshRenderer, sorted into one list per shape; with a frustum, only
// those that may be seen.
void CollectMeshes(eng::Engine& engine, std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>& out,
                   const Frustum* frustum = nullptr);

class SceneRenderer {
public:
    struct Stats {
        int meshes = 0;      // primitives drawn
        int drawCalls = 0;
        int particles = 0;
    };

    // False with `error` when the shaders do not build.
    bool Init(std::string& error);
    // Clears the window and draws the scene through the active camera (only the clear when
    // there is none).
    void Draw(eng::Engine& engine, int width, int height);
    void Shutdown();
    const Stats& stats() const { return stats_; }

private:
    struct Mesh {
        unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0;
    };
    void BuildMesh(Mesh& mesh, const std::vector<float>& vertexData, const std::vector<unsigned>& indexData);
    void DrawGround(eng::Vector3 centre, float halfX, float halfZ);
    void DrawEffects(eng::Engine& engine, const Mat4& viewProj, float projScale, int height);

    unsigned litProgram_ = 0, pointProgram_ = 0;
    std::array<Mesh, eng::kPrimitiveShapeCount> meshes_;
    std::array<Mesh, eng::kPrimitiveShapeCount> farMeshes_;  // coarse versions of round shapes
    Mesh ground_;
    unsigned pointVao_ = 0, pointBuffer_ = 0;
    std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount> batches_;
    std::vector<MeshInstance> nearList_, farList_;
    std::vector<float> pointData_;
    Stats stats_;
};

}  // namespace app::desktop
