// The 3D view on OpenGL 3.3 core: the ground (textured grass on gentle hills), every active
// MeshRenderer as its glTF model or its lit primitive shape, particles as round points and
// trails as lines, all through the active camera (Camera::main). One sun casts soft shadows
// (a shadow map filtered over several taps); the sky colour tints the ambient light and the
// distance fog; lighting is done in linear colour and written gamma-corrected, into a
// multisampled target. Everything is drawn instanced, one call per shape or model part, and
// frustum culled. The quality level (QualitySettings) trades shadows, their softness and
// multisampling for speed. Owns its GL objects; Init after the GL context exists, Shutdown
// before it goes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/desktop/gl_mesh.h"
#include "app/desktop/model_meshes.h"
#include "app/desktop/view_math.h"
#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/media/renderers.h"

namespace app::desktop {

// A MeshRenderer's primitive (of its unit size) or model to world space.
Mat4 RendererMatrix(const eng::MeshRenderer& renderer);

// Every active, enabled MeshRenderer drawn as a shape (no model, or one that does not load),
// sorted into one list per shape; with a frustum, only those that may be seen. Colours are
// made linear.
void CollectMeshes(eng::Engine& engine, std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>& out,
                   const Frustum* frustum = nullptr);

// What a quality level turns on.
struct ViewQuality {
    int shadowMapSize = 0;  // texels a side; 0: no shadows
    int shadowTaps = 0;     // filter taps of the shadow edge (1 or 4)
    int samples = 0;        // multisampling; 0: none
    static ViewQuality ForLevel(int qualityLevel);
};

class SceneRenderer {
public:
    struct Stats {
        int meshes = 0;      // shapes and model parts drawn
        int drawCalls = 0;
        int particles = 0;
        int shadowCasters = 0;
    };

    // False with `error` when the shaders do not build.
    bool Init(std::string& error);
    // Clears the window and draws the scene through the active camera (only the clear when
    // there is none).
    void Draw(eng::Engine& engine, int width, int height);
    void Shutdown();
    const Stats& stats() const { return stats_; }

private:
    using ShapeBatches = std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>;
    void EnsureTargets(const ViewQuality& q, int width, int height);
    void ReleaseTargets();
    void UpdateFlatArea(eng::Engine& engine);
    Mat4 SunViewProj(eng::Vector3 cameraPos, eng::Vector3 cameraForward, float reach) const;
    void DrawShadows(eng::Engine& engine, const Mat4& sunViewProj, const ViewQuality& q);
    void DrawShapes(const ShapeBatches& batches, eng::Vector3 cameraPos, float pixelsPerUnit, float coarsePixels);
    void DrawModels(const ModelMeshes::Batches& batches, int surfaceUniform);
    void DrawEffects(eng::Engine& engine, const Mat4& viewProj, float projScale, int height);

    unsigned litProgram_ = 0, depthProgram_ = 0, pointProgram_ = 0;
    std::array<GlMesh, eng::kPrimitiveShapeCount> meshes_;
    std::array<GlMesh, eng::kPrimitiveShapeCount> farMeshes_;  // coarse versions of round shapes
    GlMesh ground_;
    unsigned noise_ = 0;
    ModelMeshes models_;
    unsigned pointVao_ = 0, pointBuffer_ = 0;

    // Shadow map and the multisampled target, remade when the quality or size changes.
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int msSamples_ = 0, msWidth_ = 0, msHeight_ = 0;

    // The play area the hills stay out of: everything the scene placed, grown as it moves,
    // forgotten when the ground changes.
    const void* flatGround_ = nullptr;
    float flat_[4] = {0, 0, 0, 0};

    ShapeBatches batches_, shadowBatches_;
    ModelMeshes::Batches modelBatches_, shadowModelBatches_;
    std::vector<MeshInstance> nearList_, farList_, groundList_;
    std::vector<float> pointData_;
    Stats stats_;
};

}  // namespace app::desktop
