#include "app/render/scene_renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/render/scene_shaders.h"
#include "app/render/shape_meshes.h"
#include "app/render/terrain.h"
#include "fieldwork/ambient.h"
#include "platform/physics/physics.h"
#include "platform/services/application.h"

namespace app::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCoarsePixels = 40;  // round shapes smaller than this on screen use the coarse mesh
constexpr int kGroundCells = 64;     // grid squares a side of the ground's hills (each one costs vertex work on a software GL)
constexpr int kGroundChunkCells = 4; // grid squares a side of the chunks the ground is culled in
constexpr float kShadowReach = 80;   // metres of ground ahead of the camera that take shadows
constexpr float kShadowStepTexels = 32;  // the sun's box follows the camera by this many texels at a time
constexpr float kLeastCastingAlpha = 0.5f;  // fainter see-through things cast no shadow
const eng::Color kGroundColor{0.40f, 0.56f, 0.28f, 1};

// Lower quality levels draw round shapes coarse from further up close (level 0: always).
float CoarsePixels(int qualityLevel) {
    int level = std::clamp(qualityLevel, 0, eng::ApplicationService::kMaxQualityLevel);
    if (level == 0) return 1e9f;
    return kCoarsePixels * static_cast<float>(1 + eng::ApplicationService::kMaxQualityLevel - level);
}

bool Opaque(const MeshInstance& m) { return m.color.a >= 1; }

// Puts each list's opaque instances first: they are drawn without blending, before the
// ground, so the ground's costly pixels hidden behind them are never shaded.
template <typename Lists>
void OpaqueFirst(Lists& lists) {
    for (auto& list : lists) std::partition(list.begin(), list.end(), Opaque);
}

// The opaque or the see-through part of a list that OpaqueFirst split.
std::pair<const MeshInstance*, std::size_t> Layer(const std::vector<MeshInstance>& list, bool seeThrough) {
    auto split = static_cast<std::size_t>(std::partition_point(list.begin(), list.end(), Opaque) - list.begin());
    return seeThrough ? std::pair{list.data() + split, list.size() - split} : std::pair{list.data(), split};
}



}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

ViewQuality ViewQuality::ForLevel(int level, bool softwareGl) {
    switch (std::clamp(level, 0, eng::ApplicationService::kMaxQualityLevel)) {
        // The lowest level draws the view at half size and stretches it; the widgets stay
        // sharp.
        case 0: return {0, 0, 0, 0.5f};
        case 1: return {0, 0, 0, 1};
        case 2: return {512, 1, 0, 1};
        case 3: return {1024, 1, 0, 1};
        // No screen offers level 4: the finest shadows with soft edges, and multisampling.
        case 4: return {2048, 4, 4, 1};
        // The menus' "ultra", also the level of a fresh game: soft shadow edges. A software
        // GL runs every look-up of the edge's filter on every pixel a shadow may fall on,
        // which costs it about a sixth of the frame: there ultra draws as high does and
        // keeps 60 frames a second.
        default: return softwareGl ? ViewQuality{1024, 1, 0, 1} : ViewQuality{1024, 4, 0, 1};
    }
}

ViewQuality ViewQuality::ForScreen(int level, float pixelsPerPoint, bool softwareGl) {
    ViewQuality q = ForLevel(level, softwareGl);
    if (pixelsPerPoint > kMaxViewDensity) q.scale = std::min(q.scale, kMaxViewDensity / pixelsPerPoint);
    return q;
}

const char* SceneRenderer::PassName(int pass) {
    static const char* const names[kPassCount] = {"shadow", "models", "shapes", "ground", "effects", "resolve"};
    return pass >= 0 && pass < kPassCount ? names[pass] : "?";
}

namespace {
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SceneRenderer::PassDone(Pass pass) {
    if (!passTiming_) return;
    glFinish();
    double now = NowMs();
    stats_.passMs[pass] += now - passStart_;
    passStart_ = now;
}

Mat4 RendererMatrix(const eng::MeshRenderer& r) {
    const eng::Transform& t = r.transform();
    eng::Vector3 s = t.lossyScale();
    return Mat4::Trs(t.TransformPoint(r.center), t.rotation(), eng::Vector3::Scale(s, r.size));
}

void CollectMeshes(eng::Engine& engine, std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>& out,
                   const Frustum* frustum, const std::vector<eng::MeshRenderer*>* renderers) {
    for (auto& list : out) list.clear();
    auto visit = [&](eng::MeshRenderer& r) {
        if (!r.enabled() || r.color.a <= 0) return;
        auto shape = static_cast<std::size_t>(r.shape);
        if (shape >= out.size()) return;
        if (!r.model.empty() && ModelOf(engine, r)) return;  // drawn as its model
        Mat4 model = RendererMatrix(r);
        if (frustum) {
            // A sphere around the primitive: its unit half-diagonal times the largest axis.
            float radius = eng::MeshRenderer::UnitExtents(r.shape).magnitude() * model.LongestAxis();
            if (!frustum->Sees(model.Origin(), radius)) return;
        }
        out[shape].push_back({model, Linear(r.color)});
    };
    if (renderers)
        for (eng::MeshRenderer* r : *renderers) visit(*r);
    else
        engine.ForEachObjectOfType<eng::MeshRenderer>(visit);
}

bool SceneRenderer::Init(std::string& error) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    softwareGl_ = renderer && IsSoftwareRenderer(renderer);
    for (int f = 0; f < kShadowFilters; ++f) {
        int taps = kShadowTaps[f];
        for (int surface = 0; surface < kSurfaces; ++surface) {
            unsigned& program = litPrograms_[f][surface];
            program = LinkProgram(shaders::Specialised(shaders::kLitVertex, taps, surface).c_str(),
                                  shaders::Specialised(shaders::kLitFragment, taps, surface).c_str(), error);
            if (!program) return false;
            if (f >= kModelFilters) continue;
            unsigned& fading = soilFadePrograms_[f][surface];
            fading = LinkProgram(shaders::Specialised(shaders::kLitVertex, taps, surface, true).c_str(),
                                 shaders::Specialised(shaders::kLitFragment, taps, surface, true).c_str(), error);
            if (!fading) return false;
        }
        groundPrograms_[f] = LinkProgram(shaders::Specialised(shaders::kGroundVertex, taps, 1).c_str(),
                                         shaders::Specialised(shaders::kGroundFragment, taps, 1).c_str(), error);
        if (!groundPrograms_[f]) return false;
    }
    depthProgram_ = LinkProgram(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depthProgram_) return false;
    pointProgram_ = LinkProgram(shaders::kPointVertex, shaders::kPointFragment, error);
    if (!pointProgram_) return false;
    stretchProgram_ = LinkProgram(shaders::kStretchVertex, shaders::kStretchFragment, error);
    if (!stretchProgram_) return false;
    glGenVertexArrays(1, &stretchVao_);  // the triangle's corners come from gl_VertexID
    for (unsigned program : LitPrograms()) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uNoise"), 0);
        glUniform1i(glGetUniformLocation(program, "uShadow"), 1);
    }
    for (unsigned program : LitPrograms()) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uSoil"), 2);
    }
    glUseProgram(0);
    SetWhiteTint();

    auto build = [&](eng::PrimitiveShape shape, const MeshData& m) {
        BuildMesh(meshes_[static_cast<std::size_t>(shape)], m.v, m.i);
    };
    build(eng::PrimitiveShape::Box, BoxMesh());
    build(eng::PrimitiveShape::Sphere, SphereMesh(0.5f, 0, 8, 14));
    build(eng::PrimitiveShape::Cylinder, CylinderMesh());
    build(eng::PrimitiveShape::Plane, PlaneMesh(5));
    build(eng::PrimitiveShape::Capsule, SphereMesh(0.5f, 0.5f, 8, 14));
    auto coarse = [&](eng::PrimitiveShape shape, const MeshData& m) {
        BuildMesh(farMeshes_[static_cast<std::size_t>(shape)], m.v, m.i);
    };
    coarse(eng::PrimitiveShape::Sphere, SphereMesh(0.5f, 0, 4, 7));
    coarse(eng::PrimitiveShape::Capsule, SphereMesh(0.5f, 0.5f, 4, 7));
    groundGrid_ = MakeGroundGrid(kGroundCells, kGroundChunkCells);
    BuildGroundGrid(ground_, groundGrid_);
    noise_ = MakeNoiseTexture(256);

    glGenVertexArrays(1, &pointVao_);
    glBindVertexArray(pointVao_);
    glGenBuffers(1, &pointBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::ReleaseTargets() {
    shadows_.Shutdown();
    shadowSize_ = 0;
    ReleaseView();
    viewSamples_ = viewWidth_ = viewHeight_ = 0;
}

void SceneRenderer::ReleaseView() {
    if (viewFbo_) glDeleteFramebuffers(1, &viewFbo_);
    for (unsigned* rb : {&viewColor_, &viewDepth_})
        if (*rb) glDeleteRenderbuffers(1, rb);
    if (viewTexture_) glDeleteTextures(1, &viewTexture_);
    viewFbo_ = viewColor_ = viewDepth_ = viewTexture_ = 0;
}

void SceneRenderer::Shutdown() {
    for (GlMesh& m : meshes_) DestroyMesh(m);
    for (GlMesh& m : farMeshes_) DestroyMesh(m);
    DestroyMesh(ground_);
    fields_.Shutdown();  // before the models whose corners it draws
    models_.Shutdown();
    ReleaseTargets();
    if (noise_) glDeleteTextures(1, &noise_);
    noise_ = 0;
    if (pointVao_) glDeleteVertexArrays(1, &pointVao_);
    if (pointBuffer_) glDeleteBuffers(1, &pointBuffer_);
    pointVao_ = pointBuffer_ = 0;
    for (unsigned program : LitPrograms())
        if (program) glDeleteProgram(program);
    litPrograms_ = {};
    soilFadePrograms_ = {};
    groundPrograms_ = {};
    if (stretchVao_) glDeleteVertexArrays(1, &stretchVao_);
    stretchVao_ = 0;
    for (unsigned* p : {&depthProgram_, &pointProgram_, &stretchProgram_}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
}

// The off-screen picture is copied into the window, which takes it only in the window's
// own colour format: a page's canvas made without alpha is RGB.
#ifdef __EMSCRIPTEN__
constexpr GLenum kWindowColour = GL_RGB8;
#else
constexpr GLenum kWindowColour = GL_RGBA8;
#endif

void SceneRenderer::EnsureTargets(const ViewQuality& q, int width, int height) {
    if (q.shadowMapSize != shadowSize_) {
        shadowSize_ = q.shadowMapSize;
        if (!shadows_.Resize(shadowSize_)) shadowSize_ = -1;
    }
    // The view is drawn off screen when it is multisampled or smaller than the window.
    bool offscreen = q.samples > 0 || q.scale < 1;
    int w = offscreen ? std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * std::min(1.0f, q.scale)))) : 0;
    int h = offscreen ? std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * std::min(1.0f, q.scale)))) : 0;
    if (q.samples != viewSamples_ || w != viewWidth_ || h != viewHeight_) {
        ReleaseView();
        viewSamples_ = q.samples;
        viewWidth_ = w;
        viewHeight_ = h;
        if (offscreen) {
            glGenFramebuffers(1, &viewFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
            if (viewSamples_ == 0) {
                // Stretched by a triangle rather than a scaled blit, which software GLs do
                // far more slowly (SwiftShader at a phone's 2379 x 1071: 19 ms against 12).
                glGenTextures(1, &viewTexture_);
                glBindTexture(GL_TEXTURE_2D, viewTexture_);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glBindTexture(GL_TEXTURE_2D, 0);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_, 0);
            } else {
                glGenRenderbuffers(1, &viewColor_);
                glBindRenderbuffer(GL_RENDERBUFFER, viewColor_);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, viewSamples_, kWindowColour, w, h);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewColor_);
            }
            glGenRenderbuffers(1, &viewDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, viewSamples_, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth_);
            // A driver without such targets draws straight into the window.
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glDeleteFramebuffers(1, &viewFbo_);
                viewFbo_ = 0;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
        }
    }
}

void SceneRenderer::UpdateFlatArea(eng::Engine& engine) {
    const void* ground = nullptr;
    engine.ForEachObjectOfType<eng::GroundCollider>([&](eng::GroundCollider& g) {
        if (g.enabled()) ground = &g;
    });
    bool fresh = ground != flatGround_;
    flatGround_ = ground;
    constexpr float kMargin = 12;  // metres of flat ground around the outermost things
    auto grow = [&](float x0, float z0, float x1, float z1) {
        float lo[2] = {x0 - kMargin, z0 - kMargin}, hi[2] = {x1 + kMargin, z1 + kMargin};
        if (fresh) {
            flat_[0] = lo[0], flat_[1] = lo[1], flat_[2] = hi[0], flat_[3] = hi[1];
            fresh = false;
            return;
        }
        flat_[0] = std::min(flat_[0], lo[0]);
        flat_[1] = std::min(flat_[1], lo[1]);
        flat_[2] = std::max(flat_[2], hi[0]);
        flat_[3] = std::max(flat_[3], hi[1]);
    };
    for (eng::MeshRenderer* r : fields_.loose()) {
        if (r->shape == eng::PrimitiveShape::Plane && r->model.empty()) continue;  // ground sheets
        eng::Vector3 p = r->transform().position();
        grow(p.x, p.z, p.x, p.z);
    }
    if (float field[4]; fields_.Area(field)) grow(field[0], field[1], field[2], field[3]);
}

Mat4 SceneRenderer::SunViewProj(eng::Vector3 cameraPos, eng::Vector3 forward, float reach) const {
    eng::Vector3 sun = eng::Vector3{-0.45f, -0.85f, 0.35f}.normalized();
    eng::Vector3 ahead{forward.x, 0, forward.z};
    ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : eng::Vector3{0, 0, 1};
    eng::Vector3 centre = cameraPos + ahead * (reach * 0.35f);
    centre.y = 0;
    // Whole texels of the map, so shadow edges stand still while the camera moves, and a
    // few metres at a time, so the still casters are drawn again only now and then.
    float step = 2 * reach / static_cast<float>(std::max(1, shadowSize_)) * kShadowStepTexels;
    centre.x = std::round(centre.x / step) * step;
    centre.z = std::round(centre.z / step) * step;
    constexpr float kBack = 150;  // metres from the centre back towards the sun
    Mat4 view = ViewMatrix(centre - sun * kBack, eng::Quaternion::LookRotation(sun, eng::Vector3{0, 0, 1}));
    return OrthoMatrix(reach, reach, 1, 2 * kBack + 50) * view;
}

// The casters are drawn in two layers (ShadowCache): the still ones again only when they or
// the sun's box change, the moving ones (under a body, or with wheels, rotors or limbs) only
// when they moved.
void SceneRenderer::DrawShadows(eng::Engine& engine, const Mat4& sunViewProj) {
    Frustum sunBox(sunViewProj);
    stillCasters_.clear();
    movingCasters_.clear();
    for (eng::MeshRenderer* r : fields_.loose()) {
        // Faint see-through things (the drone area's walls) let the sun through.
        if (r->color.a < kLeastCastingAlpha) continue;
        const eng::Model* model = r->model.empty() ? nullptr : ModelOf(engine, *r);
        // Moving: posed by the view, carried by a body, or spun by its own Rotate_ (the
        // wind pumps' wheels, the vane, the ventilators).
        bool moving = (model && !StillModel(*model)) || r->gameObject().GetComponentInParent<eng::Rigidbody>() ||
                      r->gameObject().GetComponent<game::Rotate_>();
        (moving ? movingCasters_ : stillCasters_).push_back(r);
    }
    CollectMeshes(engine, shadowBatches_, &sunBox, &stillCasters_);
    models_.CollectCasters(engine, &sunBox, shadowModelBatches_, &stillCasters_);
    CollectMeshes(engine, movingShadowBatches_, &sunBox, &movingCasters_);
    models_.CollectCasters(engine, &sunBox, movingShadowModelBatches_, &movingCasters_);

    stillKey_.Clear();
    stillKey_.Add(sunViewProj);
    // The fields' chunks cast as they were last uploaded.
    stillKey_.Add(static_cast<std::uint64_t>(fields_.uploads()));
    stillKey_.Add(static_cast<std::uint64_t>(fields_.chunkCount()));
    KeyOf(shadowBatches_, shadowModelBatches_, stillKey_);
    movingKey_.Clear();
    KeyOf(movingShadowBatches_, movingShadowModelBatches_, movingKey_);
    bool anyMoving = std::any_of(movingShadowBatches_.begin(), movingShadowBatches_.end(), [](const auto& l) { return !l.empty(); }) ||
                     std::any_of(movingShadowModelBatches_.begin(), movingShadowModelBatches_.end(), [](const auto& l) { return !l.empty(); });

    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE, sunViewProj.m.data());
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    if (shadows_.BeginStill(stillKey_)) {
        CastShadows(shadowBatches_, shadowModelBatches_);
        stats_.drawCalls += fields_.DrawShadows(sunBox, stats_.shadowCasters);
    }
    if (shadows_.BeginMoving(movingKey_, anyMoving)) CastShadows(movingShadowBatches_, movingShadowModelBatches_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Flat sheets (planes) lie on the ground and cast nothing; the models' batches are of their
// casters (ModelMeshes::CollectCasters).
void SceneRenderer::CastShadows(const ShapeBatches& shapes, const ModelMeshes::Batches& models) {
    auto cast = [&](const GlMesh& mesh, const std::vector<MeshInstance>& list) {
        if (!DrawInstanced(mesh, list)) return;
        stats_.shadowCasters += static_cast<int>(list.size());
        ++stats_.drawCalls;
    };
    for (std::size_t s = 0; s < shapes.size(); ++s)
        if (s != static_cast<std::size_t>(eng::PrimitiveShape::Plane)) cast(farMeshes_[s].vao ? farMeshes_[s] : meshes_[s], shapes[s]);
    const auto& casters = models_.casters();
    for (std::size_t c = 0; c < models.size() && c < casters.size(); ++c) cast(casters[c], models[c]);
}

void SceneRenderer::KeyOf(const ShapeBatches& shapes, const ModelMeshes::Batches& models, ShadowKey& key) const {
    for (std::size_t s = 0; s < shapes.size(); ++s)
        if (s != static_cast<std::size_t>(eng::PrimitiveShape::Plane)) key.Add(s, shapes[s]);
    for (std::size_t c = 0; c < models.size(); ++c) key.Add(shapes.size() + c, models[c]);
}

void SceneRenderer::DrawShapes(const ShapeBatches& batches, bool seeThrough, eng::Vector3 cameraPos,
                               float pixelsPerUnit, float coarsePixels) {
    auto draw = [&](const GlMesh& mesh, const MeshInstance* list, std::size_t count) {
        if (!DrawInstanced(mesh, list, count)) return;
        stats_.meshes += static_cast<int>(count);
        ++stats_.drawCalls;
    };
    for (std::size_t s = 0; s < batches.size(); ++s) {
        auto [first, count] = Layer(batches[s], seeThrough);
        if (!farMeshes_[s].vao) {
            draw(meshes_[s], first, count);
            continue;
        }
        // Round shapes far away, a few pixels across, take the coarse mesh: a field of
        // bushes then costs a fraction of its triangles.
        nearList_.clear();
        farList_.clear();
        for (const MeshInstance& m : std::span(first, count)) {
            float size = 0;
            for (int c = 0; c < 3; ++c)
                size = std::max(size, std::fabs(m.model.at(0, c)) + std::fabs(m.model.at(1, c)) + std::fabs(m.model.at(2, c)));
            float distance = std::max(0.1f, eng::Vector3::Distance(m.model.Origin(), cameraPos));
            (size * pixelsPerUnit / distance < coarsePixels ? farList_ : nearList_).push_back(m);
        }
        draw(meshes_[s], nearList_.data(), nearList_.size());
        draw(farMeshes_[s], farList_.data(), farList_.size());
    }
}

std::vector<unsigned> SceneRenderer::LitPrograms() const {
    std::vector<unsigned> all(groundPrograms_.begin(), groundPrograms_.end());
    for (const auto& bySurface : litPrograms_) all.insert(all.end(), bySurface.begin(), bySurface.end());
    for (const auto& bySurface : soilFadePrograms_) all.insert(all.end(), bySurface.begin(), bySurface.end());
    return all;
}

void SceneRenderer::DrawModels(const ModelMeshes::Batches& batches, bool seeThrough) {
    const auto& parts = models_.pieces();
    int current = -1;
    for (std::size_t p = 0; p < batches.size() && p < parts.size(); ++p) {
        auto [first, count] = Layer(batches[p], seeThrough);
        if (count == 0) continue;
        int surface = static_cast<int>(parts[p].surface);
        if (surface != current) glUseProgram(litPrograms_[modelFilter_][current = surface]);
        if (!DrawInstanced(parts[p].mesh, first, count)) continue;
        stats_.meshes += static_cast<int>(count);
        ++stats_.drawCalls;
    }
    glUseProgram(litPrograms_[modelFilter_][0]);
}

bool CastsShadow(const eng::MeshRenderer& renderer, const eng::Model* model) {
    if (!model) return renderer.shape != eng::PrimitiveShape::Plane;
    // The bounds' height in the world, however the model is turned.
    Mat4 m = RendererMatrix(renderer);
    eng::Vector3 e = model->bounds.extents;
    float height = 2 * (std::fabs(m.at(1, 0)) * e.x + std::fabs(m.at(1, 1)) * e.y + std::fabs(m.at(1, 2)) * e.z);
    return height >= FieldChunks::kFlatHeight;
}

// Around every thing that may cast a shadow, a sphere, as far as the sun's picture goes.
// Models count with their resting bounds and some room, as wheels turn and limbs swing; the
// fields' still models count by the chunk, so a large field costs a few spheres.
void SceneRenderer::CollectCasters(eng::Engine& engine, const Mat4& sunViewProj) {
    cover_.sunViewProj = sunViewProj;
    cover_.casters.clear();
    fields_.ForEachCaster([&](eng::Vector3 centre, float radius) { cover_.Add(centre, radius); });
    for (eng::MeshRenderer* r : fields_.loose()) {
        if (!r->enabled() || r->color.a <= 0) continue;
        const eng::Model* model = r->model.empty() ? nullptr : ModelOf(engine, *r);
        if (!CastsShadow(*r, model)) continue;
        Mat4 m = RendererMatrix(*r);
        if (model)
            cover_.Add(m.TransformPoint(model->bounds.center), model->bounds.extents.magnitude() * m.LongestAxis() * 1.2f + 0.5f);
        else
            cover_.Add(m.Origin(), eng::MeshRenderer::UnitExtents(r->shape).magnitude() * m.LongestAxis());
    }
}

// The top surface of each ground collider, grass on hills outside the play area (screens
// without one, such as the menus, show only their camera's background). Only the chunks the
// camera sees are drawn, and those that no shadow can fall on (far away, or only open
// ground between them and the sun) take the program that does not look up the shadow map.
void SceneRenderer::DrawGround(eng::Engine& engine, const Frustum& view, const ShadowCover* cover) {
    engine.ForEachObjectOfType<eng::GroundCollider>([&](eng::GroundCollider& collider) {
        const eng::GroundCollider* g = &collider;
        if (!g->enabled()) return;
        eng::Vector3 c = g->transform().TransformPoint(g->center);
        float hx = std::clamp(g->size.x * 0.5f, 0.0f, 20000.0f), hz = std::clamp(g->size.z * 0.5f, 0.0f, 20000.0f);
        eng::Vector3 at{c.x, c.y - 0.01f, c.z};
        GroundRuns(groundGrid_, at, hx, hz, view, cover, groundRuns_);
        if (groundRuns_.empty()) return;
        MeshInstance ground{Mat4::Trs(at, {}, {hx, 1, hz}), Linear(kGroundColor)};
        glBindVertexArray(ground_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, ground_.instances);
        glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), &ground, GL_STREAM_DRAW);
        for (bool shadowed : {true, false}) {
            bool programSet = false;
            for (const GroundRun& run : groundRuns_) {
                if (run.shadowed != shadowed) continue;
                if (!programSet) glUseProgram(groundPrograms_[shadowed ? filter_ : 0]);
                programSet = true;
                glDrawElementsInstanced(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(unsigned)), 1);
                ++stats_.drawCalls;
            }
        }
    });
}

void SceneRenderer::Draw(eng::Engine& engine, int width, int height) {
    stats_ = {};
    eng::Camera* camera = eng::Camera::main();
    if (!camera || width <= 0 || height <= 0) {
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (passTiming_) {
        glFinish();
        passStart_ = NowMs();
    }
    auto* app = engine.Find<eng::ApplicationService>();
    int level = app ? app->qualityLevel() : eng::ApplicationService::kMaxQualityLevel;
    ViewQuality quality = ViewQuality::ForScreen(level, pixelsPerPoint_, softwareGl_);
    EnsureTargets(quality, width, height);
    if (shadowSize_ <= 0 || groundAndModelsOnly_) quality.shadowMapSize = quality.shadowTaps = 0;

    const eng::Transform& eye = camera->transform();
    eng::Vector3 cameraPos = eye.position();
    float nearPlane = std::max(0.01f, camera->nearClipPlane);
    float farPlane = std::max(nearPlane + 1, camera->farClipPlane);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = PerspectiveMatrix(camera->fieldOfView, aspect, nearPlane, farPlane) *
                    ViewMatrix(cameraPos, eye.rotation());
    Mat4 sunViewProj = SunViewProj(cameraPos, eye.forward(), kShadowReach * 0.5f);

    glDisable(GL_CULL_FACE);  // content may be mirrored by negative scales
    glEnable(GL_DEPTH_TEST);
    fields_.Update(engine, models_);
    UpdateFlatArea(engine);
    if (quality.shadowMapSize > 0) DrawShadows(engine, sunViewProj);
    PassDone(kShadowPass);

    // The view's own size when it is drawn off screen (smaller at low quality levels).
    int viewW = viewFbo_ ? viewWidth_ : width, viewH = viewFbo_ ? viewHeight_ : height;
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    glViewport(0, 0, viewW, viewH);
    eng::Color sky = camera->backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The light of this frame's lit programs (each leaves out what it does not use).
    eng::Vector3 light = eng::Vector3{-0.45f, -0.85f, 0.35f}.normalized();
    eng::Color skyLinear = Linear(sky);
    float fogEnd = std::min(farPlane, 480.0f);  // all fog from here on
    filter_ = quality.shadowTaps <= 0 ? 0 : quality.shadowTaps == 1 ? 1 : 2;
    // The soft filter is for the ground, where shadows lie large and their edges show; on
    // models one tap of the filtered map looks the same and costs a quarter of the look-ups.
    modelFilter_ = std::min(filter_, 1);
    std::array<unsigned, 2 * kSurfaces + 2> used{};
    std::size_t usedCount = 0;
    for (unsigned program : litPrograms_[modelFilter_]) used[usedCount++] = program;
    for (unsigned program : soilFadePrograms_[modelFilter_]) used[usedCount++] = program;
    used[usedCount++] = groundPrograms_[filter_];
    if (filter_ != 0) used[usedCount++] = groundPrograms_[0];  // for the ground no shadow falls on
    for (std::size_t u = 0; u < usedCount; ++u) {
        const unsigned program = used[u];
        glUseProgram(program);
        auto loc = [&](const char* name) { return glGetUniformLocation(program, name); };
        glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, viewProj.m.data());
        glUniformMatrix4fv(loc("uLightViewProj"), 1, GL_FALSE, sunViewProj.m.data());
        glUniform3f(loc("uLightDir"), light.x, light.y, light.z);
        glUniform3f(loc("uSun"), 0.95f, 0.90f, 0.80f);
        glUniform3f(loc("uSkyAmbient"), 0.16f + 0.12f * skyLinear.r, 0.17f + 0.12f * skyLinear.g,
                    0.18f + 0.14f * skyLinear.b);
        glUniform3f(loc("uGroundAmbient"), 0.15f, 0.14f, 0.11f);
        glUniform3f(loc("uCamera"), cameraPos.x, cameraPos.y, cameraPos.z);
        glUniform3f(loc("uFogColor"), skyLinear.r, skyLinear.g, skyLinear.b);
        glUniform2f(loc("uFog"), std::min(farPlane * 0.35f, 140.0f), fogEnd);
        glUniform4f(loc("uFlat"), flat_[0], flat_[1], flat_[2], flat_[3]);
        glUniform1f(loc("uShadowTexel"), 1.0f / static_cast<float>(std::max(1, quality.shadowMapSize)));
        const float* soil = fields_.soilArea();
        glUniform4f(loc("uSoilArea"), soil[0], soil[1], soil[2], soil[3]);
        glUniform1f(loc("uSoilNear"), FieldChunks::kSoilModelsReach);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, quality.shadowMapSize > 0 ? shadows_.texture() : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, fields_.soilTexture());
    glActiveTexture(GL_TEXTURE0);

    Frustum frustum(viewProj);
    CollectMeshes(engine, batches_, &frustum, &fields_.loose());
    models_.Collect(engine, &frustum, modelBatches_, &fields_.loose());
    OpaqueFirst(batches_);
    OpaqueFirst(modelBatches_);
    float projScale = 1.0f / std::tan(camera->fieldOfView * kPi / 360.0f);
    float pixelsPerUnit = projScale * static_cast<float>(viewH) * 0.5f;  // at one metre
    DrawModels(modelBatches_, false);
    stats_.drawCalls += fields_.Draw(frustum, cameraPos, fogEnd, litPrograms_[modelFilter_],
                                     soilFadePrograms_[modelFilter_], stats_.meshes);
    PassDone(kModelPass);
    if (!groundAndModelsOnly_) DrawShapes(batches_, false, cameraPos, pixelsPerUnit, CoarsePixels(level));
    PassDone(kShapePass);
    if (quality.shadowMapSize > 0) CollectCasters(engine, sunViewProj);
    DrawGround(engine, frustum, quality.shadowMapSize > 0 ? &cover_ : nullptr);
    PassDone(kGroundPass);
    glUseProgram(litPrograms_[modelFilter_][0]);

    glEnable(GL_BLEND);
    DrawModels(modelBatches_, true);
    if (!groundAndModelsOnly_) {
        DrawShapes(batches_, true, cameraPos, pixelsPerUnit, CoarsePixels(level));
        DrawEffects(engine, viewProj, projScale, viewH);
    }
    glDisable(GL_BLEND);
    PassDone(kEffectPass);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (viewTexture_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glUseProgram(stretchProgram_);
        glBindVertexArray(stretchVao_);
        glBindTexture(GL_TEXTURE_2D, viewTexture_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    } else if (viewFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        bool scaled = viewW != width || viewH != height;
        glBlitFramebuffer(0, 0, viewW, viewH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PassDone(kResolvePass);
}

void SceneRenderer::DrawEffects(eng::Engine& engine, const Mat4& viewProj, float projScale, int height) {
    pointData_.clear();
    engine.ForEachObjectOfType<eng::ParticleSystem>([&](eng::ParticleSystem& system) {
        eng::ParticleSystem* ps = &system;
        auto* renderer = ps->gameObject().GetComponent<eng::ParticleSystemRenderer>();
        if (!ps->enabled() || (renderer && !renderer->enabled())) return;
        eng::Color c = ps->startColor;
        if (renderer) c = {c.r * renderer->color.r, c.g * renderer->color.g, c.b * renderer->color.b, c.a * renderer->color.a};
        float life = std::max(0.001f, ps->startLifetime);
        for (const auto& p : ps->particles()) {
            float fade = 1 - std::min(1.0f, p.age / life);
            pointData_.insert(pointData_.end(),
                              {p.position.x, p.position.y, p.position.z, c.r, c.g, c.b, c.a * fade, ps->startSize});
        }
    });
    auto pointCount = static_cast<GLsizei>(pointData_.size() / 8);
    stats_.particles = pointCount;

    auto& strips = strips_;
    strips.clear();
    engine.ForEachObjectOfType<eng::TrailRenderer>([&](eng::TrailRenderer& trail) {
        const eng::TrailRenderer* t = &trail;
        if (!t->enabled() || t->points().size() < 2) return;
        auto first = static_cast<GLint>(pointData_.size() / 8);
        for (const eng::Vector3& p : t->points())
            pointData_.insert(pointData_.end(), {p.x, p.y, p.z, t->color.r, t->color.g, t->color.b, t->color.a, t->width});
        strips.emplace_back(first, static_cast<GLsizei>(t->points().size()));
    });
    if (pointData_.empty()) return;

    glUseProgram(pointProgram_);
    glUniformMatrix4fv(glGetUniformLocation(pointProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    glUniform1f(glGetUniformLocation(pointProgram_, "uPixelsPerUnit"), projScale * static_cast<float>(height) * 0.5f);
#ifndef __EMSCRIPTEN__
    glEnable(GL_PROGRAM_POINT_SIZE);  // always on in WebGL 2, where the switch does not exist
#endif
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pointData_.size() * sizeof(float)), pointData_.data(),
                 GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);
    if (pointCount > 0) {
        glUniform1i(glGetUniformLocation(pointProgram_, "uRound"), 1);
        glDrawArrays(GL_POINTS, 0, pointCount);
        ++stats_.drawCalls;
    }
    glUniform1i(glGetUniformLocation(pointProgram_, "uRound"), 0);
    for (auto [first, count] : strips) {
        glDrawArrays(GL_LINE_STRIP, first, count);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
#ifndef __EMSCRIPTEN__
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

}  // namespace app::render
