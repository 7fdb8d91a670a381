// The 3D view's fields kept on the GPU: models among many siblings under one parent (a
// field's tiles, rows of crops) gathered in square chunks of ground, each chunk's instances
// uploaded once and made again only when one of its renderers changes. A field at rest costs
// a few checks a frame, whatever its size; chunks are drawn only when the view (or the sun's
// box) sees them nearer than the fog's end. The ground-hugging models (worked soil) of chunks
// away from the camera are not drawn as models: the fields keep their colours in a texture
// of the ground, a few texels a metre, that the ground's program shows. Everything else is
// left to the per-frame collection. Owns its GL objects: Shutdown before the context goes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/render/gl_mesh.h"
#include "app/render/model_meshes.h"
#include "app/render/view_math.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/media/renderers.h"

namespace app::render {

class FieldChunks {
public:
    // Fewest renderers under one parent that make a field, and the side of a chunk in the
    // parent's space (metres when it is not scaled).
    static constexpr int kFieldSize = 64;
    static constexpr float kChunkSide = 16;
    // Models lower than this (metres, as placed) lie on the ground: furrows, seeds and stubble
    // cast no shadow worth their vertex work.
    static constexpr float kFlatHeight = 0.15f;
    // Beyond this many metres from the camera a chunk's ground-hugging models are left to
    // the ground's soil texture; texels of that texture a metre, and its longest side.
    static constexpr float kSoilModelsReach = 16;
    static constexpr float kSoilTexels = 2;
    static constexpr int kMaxSoilSide = 2048;

    // Brings the chunks up to date with the scene; once a frame, before anything is drawn.
    // The scene's tree is read again only after it changed (Engine::structureVersion) or a
    // field's renderer moved, and then only the fields whose tiles changed
    // (Transform::childrenVersion); a chunk is uploaded again only when its renderers did.
    // Renderers of a field drawn another way (see-through, shapes, moving parts) stay loose.
    void Update(eng::Engine& engine, ModelMeshes& models);
    // The active renderers the chunks do not hold, in the scene's order.
    const std::vector<eng::MeshRenderer*>& loose() const { return loose_; }
    // Where the fields' renderers stand, shown or not, as min x, min z, max x, max z; false
    // when there are none.
    bool Area(float area[4]) const;

    // Draws the chunks that `frustum` sees within `reach` metres of `eye` with the lit
    // program of each part's surface (`programs`, indexed by Surface; the ground-hugging
    // batches with `soilFade`'s, which hand over to the ground's soil texture), with
    // programs[0] in use before and after. Returns the draw calls; adds the instances drawn
    // to `meshes`.
    int Draw(const Frustum& frustum, eng::Vector3 eye, float reach, const std::array<unsigned, 4>& programs,
             const std::array<unsigned, 4>& soilFade, int& meshes);
    // Calls `add(centre, radius)` with a sphere around each chunk that casts a shadow.
    template <typename Add>
    void ForEachCaster(Add&& add) const {
        for (const auto& [key, chunk] : chunks_)
            if (std::any_of(chunk.batches.begin(), chunk.batches.end(), [](const Batch& b) { return b.casts; }))
                add(chunk.centre, chunk.radius);
    }
    // Draws the chunks' shadow casters that the sun's box sees, with the depth program in use.
    // Returns the draw calls; adds the instances drawn to `casters`.
    int DrawShadows(const Frustum& sunBox, int& casters);
    // The texture of the fields' ground-hugging models' colours (alpha 0 where there are
    // none) and where it lies: x and z of its first texel's corner, and its size's
    // inverse, 1 / metres across x and z. A clear texel when no field has any. Made by Update.
    unsigned soilTexture() const { return soilTexture_; }
    const float* soilArea() const { return soilArea_; }
    void Shutdown();

    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    // Chunks uploaded since the start, for tests of what a change costs.
    long long uploads() const { return uploads_; }

private:
    // A renderer as its chunk's instances were made from it.
    struct Member {
        eng::MeshRenderer* renderer = nullptr;
        eng::Handle handle;
        std::uint64_t pose = 0;
        bool shown = false;
        eng::Color color;
        eng::Vector3 center, size;
        std::string model;
        bool operator==(const Member&) const = default;
    };
    // Where a ground-hugging model lies (x0, z0, x1, z1) and its colour, linear.
    struct Patch {
        float area[4];
        eng::Color color;
    };
    struct Batch {
        int part = 0;
        Surface surface = Surface::Plain;
        bool casts = false;
        bool flat = false;  // ground-hugging: far away the soil texture stands for it
        GlMesh mesh;
        std::size_t count = 0;
    };
    struct Chunk {
        std::vector<Member> members;
        std::vector<Batch> batches;
        std::vector<Patch> soil;
        eng::Vector3 centre;
        float radius = 0;
        float area[4] = {0, 0, 0, 0};  // where its renderers stand
        bool placed = false;           // area holds one
        bool seen = false;  // in this rebuild of the tree
    };
    // A field's parent and those above it as last read: when none of them moved or changed
    // parent and nothing happened to the parent's children, the field's chunks stand.
    struct Link {
        eng::Transform* transform = nullptr;
        eng::Ref<eng::Transform> ref;  // to tell whether it is still there
        std::uint64_t version = 0;
    };
    struct Field {
        std::vector<Link> chain;  // the parent first
        std::uint64_t children = 0;
        const eng::Transform* parent() const { return chain.front().transform; }
    };
    using Key = std::tuple<const eng::Transform*, int, int>;

    // Whether the field may have changed since it was read; `mayBeGone` after the tree
    // changed, when its transforms may have been destroyed.
    static bool Touched(const Field& field, bool mayBeGone);
    void ReadTree(eng::Engine& engine, ModelMeshes& models);
    void Make(eng::Engine& engine, ModelMeshes& models, Chunk& chunk);
    static void Release(Chunk& chunk);
    static Patch SoilPatch(const eng::Model& model, const eng::MeshRenderer& r, const Mat4& base);
    // Paints the soil texture again from every chunk's patches.
    void PaintSoil();

    std::uint64_t structure_ = 0;
    bool read_ = false;
    std::vector<Field> fields_;
    std::map<Key, Chunk> chunks_;
    std::vector<eng::MeshRenderer*> loose_;
    std::vector<const eng::Transform*> moving_;  // parents seen moving: their children stay loose
    // This frame's batches, in drawing order: by part, then as found.
    struct Visible {
        const Batch* batch;
        std::size_t found;
    };
    std::vector<Visible> visible_;
    ModelMeshes::Batches flat_, tall_;
    long long uploads_ = 0;
    unsigned soilTexture_ = 0;
    float soilArea_[4] = {0, 0, 0, 0};
    bool soilStale_ = true;
    std::vector<std::uint8_t> soilTexels_;
};

}  // namespace app::render
