// The 3D view on OpenGL 3.3 core: the ground (textured grass on gentle hills), every active
// MeshRenderer as its glTF model or its lit primitive shape, particles as round points and
// trails as lines, all through the active camera (Camera::main). One sun casts soft shadows
// (a shadow map filtered over several taps); the sky colour tints the ambient light and the
// distance fog; lighting is done in linear colour and written gamma-corrected. Everything is
// drawn instanced, one call per shape or model part, and frustum culled; opaque things go
// first, then the ground (whose pixels they hide are never shaded), then see-through things
// and particles. The quality level (QualitySettings) trades shadows, their softness,
// multisampling and the view's own resolution for speed. Owns its GL objects; Init after the GL context exists, Shutdown
// before it goes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/field_chunks.h"
#include "app/render/gl_mesh.h"
#include "app/render/model_meshes.h"
#include "app/render/shadow_cache.h"
#include "app/render/terrain.h"
#include "app/render/view_math.h"
#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/media/renderers.h"

namespace app::render {

// A MeshRenderer's primitive (of its unit size) or model to world space.
Mat4 RendererMatrix(const eng::MeshRenderer& renderer);

// Every active, enabled MeshRenderer drawn as a shape (no model, or one that does not load),
// sorted into one list per shape; with a frustum, only those that may be seen; of
// `renderers` when given, else of the whole scene. Colours are made linear.
void CollectMeshes(eng::Engine& engine, std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>& out,
                   const Frustum* frustum = nullptr, const std::vector<eng::MeshRenderer*>* renderers = nullptr);

// Whether a renderer, drawn as `model` (null: as its shape), casts a shadow worth looking
// up: flat sheets and models lying on the ground as placed (roads, marks, furrows, lower
// than FieldChunks::kFlatHeight) do not, else a road's bounds alone would reach over most
// of a level and put all its ground under the shadow look-ups.
bool CastsShadow(const eng::MeshRenderer& renderer, const eng::Model* model);

// Whether the GL's renderer string names a software renderer (Mesa's llvmpipe or softpipe,
// SwiftShader); a browser's WebGL names none.
bool IsSoftwareRenderer(std::string_view renderer);

// What a quality level turns on. The game starts at the highest level (5), which on a
// software GL at 1280x720 leaves out the soft shadow edge to keep 60 frames a second;
// level 4, which no screen offers, adds the finest shadows and multisampling.
struct ViewQuality {
    int shadowMapSize = 0;  // texels a side; 0: no shadows
    int shadowTaps = 0;     // filter taps of the shadow edge (1 or 4)
    int samples = 0;        // multisampling; 0: none
    float scale = 1;        // of the window's size that the view is drawn at, then stretched
    static ViewQuality ForLevel(int qualityLevel, bool softwareGl = false);
    // The level's quality on a screen of `pixelsPerPoint` pixels a point: the view is drawn
    // at no more than kMaxViewDensity pixels a point and stretched, since a phone's 2.6 cost
    // nearly three times the pixels for a picture the eye hardly tells apart; the widgets
    // are drawn over it at the screen's own pixels, sharp.
    static constexpr float kMaxViewDensity = 1.5f;
    static ViewQuality ForScreen(int qualityLevel, float pixelsPerPoint, bool softwareGl = false);
};

class SceneRenderer {
public:
    struct Stats {
        int meshes = 0;      // instances drawn of shapes and model pieces (ModelMeshes::pieces)
        int drawCalls = 0;
        int particles = 0;
        int shadowCasters = 0;
        // Milliseconds per pass, filled only while pass timing is on (see SetPassTiming).
        double passMs[6] = {};
    };
    // The passes that pass timing measures, in drawing order.
    // The effect pass holds the see-through things and the particles.
    enum Pass { kShadowPass, kModelPass, kShapePass, kGroundPass, kEffectPass, kResolvePass, kPassCount };
    static const char* PassName(int pass);

    // False with `error` when the shaders do not build.
    bool Init(std::string& error);
    // Clears the window and draws the scene through the active camera (only the clear when
    // there is none).
    void Draw(eng::Engine& engine, int width, int height);
    void Shutdown();
    const Stats& stats() const { return stats_; }
    const FieldChunks& fieldChunks() const { return fields_; }
    const ShadowCache& shadowCache() const { return shadows_; }
    // Off: the whole shadow map is drawn again every frame (for comparisons).
    void SetShadowCaching(bool on) { shadows_.SetCaching(on); }
    // For the benchmarks: waits for the GL to finish after each pass and keeps its time.
    // That stalls the pipeline, so frames are slower while it is on.
    void SetPassTiming(bool on) { passTiming_ = on; }
    // The window's pixels a point (window.h), for the view's resolution (ViewQuality::ForScreen).
    void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio; }
    bool passTiming() const { return passTiming_; }
    // Whether the GL draws in software (IsSoftwareRenderer), which the quality levels follow.
    bool softwareGl() const { return softwareGl_; }
    // The off-screen view's pixels (the quality's scale, the density cap); 0 while the view
    // is drawn straight into the window.
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }
    // For the benchmarks: only the ground and the models, without shadows (no shapes, no
    // see-through things, no particles): the floor a quality's frame is measured against.
    void SetGroundAndModelsOnly(bool on) { groundAndModelsOnly_ = on; }

private:
    using ShapeBatches = std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>;
    void EnsureTargets(const ViewQuality& q, int width, int height);
    void ReleaseTargets();
    void ReleaseView();
    void UpdateFlatArea(eng::Engine& engine);
    Mat4 SunViewProj(eng::Vector3 cameraPos, eng::Vector3 cameraForward, float reach) const;
    void DrawShadows(eng::Engine& engine, const Mat4& sunViewProj);
    // Draws one layer of shadow casters with the depth program in use, and keys it.
    void CastShadows(const ShapeBatches& shapes, const ModelMeshes::Batches& models);
    void KeyOf(const ShapeBatches& shapes, const ModelMeshes::Batches& models, ShadowKey& key) const;
    // Opaque instances first, then the see-through ones (each batch is split that way).
    void DrawShapes(const ShapeBatches& batches, bool seeThrough, eng::Vector3 cameraPos, float pixelsPerUnit,
                    float coarsePixels);
    // Leaves the plain lit program in use.
    void DrawModels(const ModelMeshes::Batches& batches, bool seeThrough);
    void CollectCasters(eng::Engine& engine, const Mat4& sunViewProj);
    void DrawGround(eng::Engine& engine, const Frustum& view, const ShadowCover* cover);
    void DrawEffects(eng::Engine& engine, const Mat4& viewProj, float projScale, int height);

    // The lit programs by shadow filter (kShadowTaps) and, but for the ground's, by surface.
    static constexpr int kShadowFilters = 3, kSurfaces = 4;
    static constexpr int kShadowTaps[kShadowFilters] = {0, 1, 4};
    std::array<std::array<unsigned, kSurfaces>, kShadowFilters> litPrograms_{};
    // The same for the fields' ground-hugging models, which fade into the ground's soil
    // texture towards the distance it takes over from them; models take at most one tap.
    static constexpr int kModelFilters = 2;
    std::array<std::array<unsigned, kSurfaces>, kModelFilters> soilFadePrograms_{};
    std::array<unsigned, kShadowFilters> groundPrograms_{};
    int filter_ = 0;       // this frame's shadow filter on the ground
    int modelFilter_ = 0;  // and on everything else
    std::vector<unsigned> LitPrograms() const;
    unsigned depthProgram_ = 0, pointProgram_ = 0, stretchProgram_ = 0;
    std::array<GlMesh, eng::kPrimitiveShapeCount> meshes_;
    std::array<GlMesh, eng::kPrimitiveShapeCount> farMeshes_;  // coarse versions of round shapes
    GlMesh ground_;
    GroundGrid groundGrid_;
    std::vector<GroundRun> groundRuns_;
    ShadowCover cover_;
    unsigned noise_ = 0;
    ModelMeshes models_;
    FieldChunks fields_;  // the fields' renderers, kept on the GPU; the rest are collected every frame
    unsigned pointVao_ = 0, pointBuffer_ = 0;

    // Shadow map and the off-screen target of the view (multisampled, or smaller than the
    // window), remade when the quality or size changes.
    ShadowCache shadows_;
    int shadowSize_ = 0;
    // A view without multisampling keeps its colour in viewTexture_ (stretched over the
    // window by a triangle), one with it in the viewColor_ renderbuffer (resolved by a blit).
    unsigned viewFbo_ = 0, viewColor_ = 0, viewDepth_ = 0, viewTexture_ = 0, stretchVao_ = 0;
    int viewSamples_ = 0, viewWidth_ = 0, viewHeight_ = 0;

    // The play area the hills stay out of: everything the scene placed, grown as it moves,
    // forgotten when the ground changes.
    const void* flatGround_ = nullptr;
    float flat_[4] = {0, 0, 0, 0};

    ShapeBatches batches_, shadowBatches_, movingShadowBatches_;
    ModelMeshes::Batches modelBatches_, shadowModelBatches_, movingShadowModelBatches_;
    // This frame's casters: those that stand still, and those under a body or with moving parts.
    std::vector<eng::MeshRenderer*> stillCasters_, movingCasters_;
    ShadowKey stillKey_, movingKey_;
    std::vector<MeshInstance> nearList_, farList_;
    std::vector<float> pointData_;
    std::vector<std::pair<int, int>> strips_;  // the trails' first point and count in pointData_
    Stats stats_;
    bool passTiming_ = false;
    bool groundAndModelsOnly_ = false;
    bool softwareGl_ = false;
    float pixelsPerPoint_ = 1;
    double passStart_ = 0;
    void PassDone(Pass pass);
};

}  // namespace app::render
