/*
 * Gathers still models that share a parent into square chunks, each uploaded as instanced batches,
 * so a frame draws chunks instead of single renderers. Update compares saved version numbers with
 * the scene's and reads the tree again only on a difference; chunks whose member list is the same
 * keep their upload. Flat models also leave coloured patches in one ground texture, painted again
 * after a chunk is made or dropped, and past a set distance Draw leaves their batches out. The
 * work needs a current GL context, and Shutdown gives the GL objects back.
 */
#include "app/render/field_chunks.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/render/scene_renderer.h"

namespace app::render {

namespace {

// The model a renderer names, remembering the last name asked (a field's renderers mostly
// share one).
class ModelCache {
public:
    explicit ModelCache(eng::Engine& engine) : engine_(engine) {}
    const eng::Model* Of(const eng::MeshRenderer& r) {
        if (r.model.empty()) return nullptr;
        if (r.model != name_) {
            name_ = r.model;
            model_ = ModelOf(engine_, r);
            still_ = model_ && StillModel(*model_);
        }
        return model_;
    }
    // Speaks of the model Of looked up last, so ask Of first. An empty model name returns early
    // there and leaves the old answer standing.
    bool still() const { return still_; }

private:
    eng::Engine& engine_;
    // A cache lives for one pass, as ReadTree and Make each create their own, so the model pointer
    // is not carried over to a later frame.
    std::string name_;
    const eng::Model* model_ = nullptr;
    bool still_ = false;
};

}  // namespace

// Flattens one model to a coloured rectangle on the ground for PaintSoil. The area is min x, min
// z, max x, max z in world space.
FieldChunks::Patch FieldChunks::SoilPatch(const eng::Model& model, const eng::MeshRenderer& r, const Mat4& base) {
    // Its colour as seen from above: the parts' colours by their share of the triangles.
    double sum[3] = {0, 0, 0}, weight = 0;
    for (const eng::ModelNode& node : model.nodes)
        for (const eng::ModelPart& part : node.parts) {
            // Index counts serve as weights, being in the same proportion as triangle counts: 300
            // indices with red 1 and 100 with red 0 give 0.75. A model without indices takes the
            // renderer's tint alone, which avoids a division by zero.
            auto n = static_cast<double>(part.indices.size());
            sum[0] += part.color.r * n, sum[1] += part.color.g * n, sum[2] += part.color.b * n;
            weight += n;
        }
    eng::Color tint = Linear(r.color);
    Patch p;
    p.color = weight > 0 ? eng::Color{static_cast<float>(sum[0] / weight) * tint.r, static_cast<float>(sum[1] / weight) * tint.g,
                                      static_cast<float>(sum[2] / weight) * tint.b, 1}
                         : tint;
    const eng::Vector3 c = model.bounds.center, e = model.bounds.extents;
    bool first = true;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // A turned model gets the upright rectangle around its turned corners: a square of
            // side 1 turned by 45 degrees gives one of about 1.41.
            eng::Vector3 q = base.TransformPoint({c.x + sx * e.x, c.y, c.z + sz * e.z});
            if (first) p.area[0] = p.area[2] = q.x, p.area[1] = p.area[3] = q.z;
            first = false;
            p.area[0] = std::min(p.area[0], q.x), p.area[1] = std::min(p.area[1], q.z);
            p.area[2] = std::max(p.area[2], q.x), p.area[3] = std::max(p.area[3], q.z);
        }
    return p;
}

// Tells whether the chain from a field's parent up to the root, or the parent's children, differ
// from what ReadTree saved. With mayBeGone the handle is compared before the raw pointer is
// followed, since the transform may have been destroyed. Passing false follows the pointer at
// once, so Update does it only while the structure version is unchanged.
bool FieldChunks::Touched(const Field& f, bool mayBeGone) {
    for (std::size_t i = 0; i < f.chain.size(); ++i) {
        const Link& link = f.chain[i];
        if (mayBeGone && link.ref.get() != link.transform) return true;
        const eng::Transform* above = i + 1 < f.chain.size() ? f.chain[i + 1].transform : nullptr;
        if (link.transform->version() != link.version || link.transform->parent() != above) return true;
    }
    return f.chain.front().transform->childrenVersion() != f.children;
}

void FieldChunks::Update(eng::Engine& engine, ModelMeshes& models) {
    // A change of structure is kept apart from a change of pose: fields touched along with a
    // structure change are read again but not marked as moving.
    bool restructured = !read_ || engine.structureVersion() != structure_;
    if (!restructured) {
        // With nothing touched the call ends here, and chunks, loose list and texture stay as they
        // are.
        if (std::none_of(fields_.begin(), fields_.end(), [](const Field& f) { return Touched(f, false); })) return;
        // Only poses changed: a field that moves is left loose from now on, rather than
        // uploaded again every frame.
        for (const Field& f : fields_)
            if (Touched(f, false)) moving_.push_back(f.parent());
    }
    ReadTree(engine, models);
    structure_ = engine.structureVersion();
    read_ = true;
    // Has to follow ReadTree, which is where chunks are made or dropped and the texture becomes
    // stale.
    if (soilStale_) PaintSoil();
}

void FieldChunks::PaintSoil() {
    soilStale_ = false;
    // The texture is created once; later paintings give the same name a new size and new texels.
    if (!soilTexture_) {
        glGenTextures(1, &soilTexture_);
        glBindTexture(GL_TEXTURE_2D, soilTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    bool any = false;
    for (const auto& [key, chunk] : chunks_)
        for (const Patch& p : chunk.soil) {
            if (!any) lo[0] = p.area[0], lo[1] = p.area[1], hi[0] = p.area[2], hi[1] = p.area[3];
            any = true;
            lo[0] = std::min(lo[0], p.area[0]), lo[1] = std::min(lo[1], p.area[1]);
            hi[0] = std::max(hi[0], p.area[2]), hi[1] = std::max(hi[1], p.area[3]);
        }
    // A clear texel all round, so the texture's edge (clamped) shows nothing.
    float density = kSoilTexels;
    float longest = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    // A field too long for the largest texture gets fewer texels per unit on both axes. The 2
    // taken off leaves room for the clear border.
    if (longest * density > kMaxSoilSide - 2) density = static_cast<float>(kMaxSoilSide - 2) / longest;
    // At 4 texels per unit, a length of 10.5 takes 42 texels and 2 for the border, 44. With no
    // patch at all the texture is a single clear texel.
    int w = any ? static_cast<int>(std::ceil((hi[0] - lo[0]) * density)) + 2 : 1;
    int h = any ? static_cast<int>(std::ceil((hi[1] - lo[1]) * density)) + 2 : 1;
    float x0 = lo[0] - 1 / density, z0 = lo[1] - 1 / density;
    soilTexels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const auto& [key, chunk] : chunks_)
        for (const Patch& p : chunk.soil) {
            // The texels whose centres the patch covers (at least the one under its middle).
            auto first = [&](float edge, float origin) { return static_cast<int>(std::ceil((edge - origin) * density - 0.5f)); };
            // Texel i has its centre at (i + 0.5) / density from the origin, hence the half taken
            // off. At density 4, a patch from 1 to 2 gives first = ceil(3.5) = 4 and last =
            // floor(7.5) = 7, four texels.
            auto last = [&](float edge, float origin) { return static_cast<int>(std::floor((edge - origin) * density - 0.5f)); };
            int i0 = first(p.area[0], x0), i1 = last(p.area[2], x0), j0 = first(p.area[1], z0), j1 = last(p.area[3], z0);
            // At density 4, a patch from 1.15 to 1.3 covers no centre: first gives 5 and last
            // gives 4. Its middle, 1.225 * 4 = 4.9, then picks texel 4.
            if (i1 < i0) i0 = i1 = static_cast<int>(((p.area[0] + p.area[2]) * 0.5f - x0) * density);
            if (j1 < j0) j0 = j1 = static_cast<int>(((p.area[1] + p.area[3]) * 0.5f - z0) * density);
            std::uint8_t c[4] = {byte(p.color.r), byte(p.color.g), byte(p.color.b), 255};
            // The bounds keep rounding from writing outside the buffer. Where patches overlap, the
            // later one replaces the earlier; colours are not mixed.
            for (int j = std::max(j0, 0); j <= std::min(j1, h - 1); ++j)
                for (int i = std::max(i0, 0); i <= std::min(i1, w - 1); ++i)
                    std::copy(c, c + 4, soilTexels_.begin() + (static_cast<std::ptrdiff_t>(j) * w + i) * 4);
        }
    glBindTexture(GL_TEXTURE_2D, soilTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, soilTexels_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Origin and scale that turn a world position into a texture coordinate: at density 4 and 44
    // texels, 11 units from the origin gives 11 * 4 / 44 = 1. Without patches the scale is 0, so
    // every position maps to 0.
    soilArea_[0] = x0, soilArea_[1] = z0;
    soilArea_[2] = any ? density / static_cast<float>(w) : 0;
    soilArea_[3] = any ? density / static_cast<float>(h) : 0;
}

// Works in three steps: sets aside the untouched fields, gathers the other renderers by parent and
// square, then makes the chunks whose members changed and drops those that nothing claimed.
void FieldChunks::ReadTree(eng::Engine& engine, ModelMeshes& models) {
    // Fields nothing happened to keep their chunks; their renderers are not visited.
    std::vector<Field> kept;
    // Transforms may have been destroyed since the last reading, so the handles must be checked
    // here.
    for (Field& f : fields_)
        if (!Touched(f, true)) kept.push_back(std::move(f));
    auto keptField = [&](const eng::Transform* parent) {
        return std::any_of(kept.begin(), kept.end(), [&](const Field& f) { return f.parent() == parent; });
    };

    // The other active renderers and how many share each parent.
    std::vector<std::pair<eng::MeshRenderer*, eng::Transform*>> all;
    std::unordered_map<const eng::Transform*, int> siblings;
    const eng::Transform* lastParent = nullptr;
    bool lastKept = false;
    // Points into the map to save a lookup while the parent stays the same. Adding entries to an
    // unordered_map does not move its values, so the pointer holds.
    int* lastCount = nullptr;
    engine.ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        eng::Transform* parent = r.transform().parent();
        // The null test is for a first renderer without a parent: its null equals the starting
        // lastParent, yet no counter has been chosen.
        if (parent != lastParent || !lastCount) {
            lastParent = parent;
            lastKept = parent && keptField(parent);
            lastCount = &siblings[parent];
        }
        if (lastKept) return;
        all.emplace_back(&r, parent);
        ++*lastCount;
    });

    loose_.clear();
    fields_ = std::move(kept);
    std::size_t keptFields = fields_.size();
    std::map<Key, std::vector<Member>> gathered;
    ModelCache cache(engine);
    // Null and false agree: a renderer without a parent belongs to no field, so the first one
    // needs no lookup.
    lastParent = nullptr;
    bool lastIsField = false;
    const Key* lastKey = nullptr;
    std::vector<Member>* lastMembers = nullptr;
    for (auto [r, parent] : all) {
        if (parent != lastParent) {
            lastParent = parent;
            // The count takes in hidden and see-through renderers too, so a parent can reach
            // kFieldSize with fewer models that are really batched.
            lastIsField = parent && siblings[parent] >= kFieldSize &&
                          std::find(moving_.begin(), moving_.end(), parent) == moving_.end();
            // Captured by copy: the browser build's compiler cannot capture a structured binding.
            if (lastIsField && std::none_of(fields_.begin(), fields_.end(), [parent = parent](const Field& f) { return f.parent() == parent; })) {
                Field f;
                // Every ancestor's version is saved, because moving any of them moves the whole
                // field.
                for (eng::Transform* t = parent; t; t = t->parent()) f.chain.push_back({t, eng::Ref<eng::Transform>(t), t->version()});
                f.children = parent->childrenVersion();
                fields_.push_back(std::move(f));
            }
        }
        // A hidden renderer can still be a member: it counts in the comparison of lists and in the
        // chunk's area, but Make does not upload it.
        bool shown = r->enabled() && r->color.a > 0;
        // What is drawn otherwise than as a still, opaque model stays loose.
        bool member = lastIsField && (!shown || (r->color.a >= 1 && cache.Of(*r) && cache.still()));
        if (!member) {
            loose_.push_back(r);
            continue;
        }
        eng::Vector3 at = r->transform().localPosition();
        // Squares are laid out in the parent's space. floor, not a cast, keeps them equal across
        // zero: with a side of 8, x = -1 falls in square -1 and x = 1 in square 0, where a cast
        // would put both in 0.
        Key key{parent, static_cast<int>(std::floor(at.x / kChunkSide)), static_cast<int>(std::floor(at.z / kChunkSide))};
        if (!lastKey || *lastKey != key) {
            // A std::map does not move its entries when others are added, so the remembered key
            // and list stay good. Neighbours in the same square then skip the search.
            auto it = gathered.try_emplace(key).first;
            lastKey = &it->first;
            lastMembers = &it->second;
        }
        lastMembers->push_back({r, r->handle(), r->transform().version(), shown, r->color, r->center, r->size, r->model});
    }

    for (auto& [key, chunk] : chunks_) {
        const eng::Transform* parent = std::get<0>(key);
        // Kept fields come first in fields_, with new ones added after them, so this prefix is
        // exactly the fields whose renderers were not gathered. Their chunks count as seen; the
        // others must be claimed by the loop below.
        chunk.seen = std::any_of(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(keptFields),
                                 [&](const Field& f) { return f.parent() == parent; });
    }
    for (auto& [key, members] : gathered) {
        Chunk& chunk = chunks_[key];
        chunk.seen = true;
        // Vectors compare in order, so the same members met in another order also lead to a new
        // upload.
        if (chunk.members == members) continue;  // as uploaded
        chunk.members = std::move(members);
        Make(engine, models, chunk);
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Released before the erase, while the batches that hold the GL meshes can still be
        // reached.
        Release(it->second);
        it = chunks_.erase(it);
        soilStale_ = true;
    }
}

// Builds the batches, ground patches and bounds from chunk.members, so the caller stores the new
// list first. Whatever an earlier build left is released before anything is added.
void FieldChunks::Make(eng::Engine& engine, ModelMeshes& models, Chunk& chunk) {
    Release(chunk);
    ++uploads_;
    soilStale_ = true;
    // Ground-hugging and standing instances apart: only the standing ones cast shadows.
    for (auto* lists : {&flat_, &tall_})
        for (auto& list : *lists) list.clear();
    ModelCache cache(engine);
    bool placed = false, bounded = false;
    eng::Bounds box;
    for (const Member& m : chunk.members) {
        const eng::MeshRenderer& r = *m.renderer;
        // Plain planes without a model do not widen the area. Hidden members do, as this comes
        // before the test of shown.
        if (!(r.shape == eng::PrimitiveShape::Plane && r.model.empty())) {
            eng::Vector3 p = r.transform().position();
            if (!placed) chunk.area[0] = chunk.area[2] = p.x, chunk.area[1] = chunk.area[3] = p.z;
            placed = true;
            chunk.area[0] = std::min(chunk.area[0], p.x);
            chunk.area[1] = std::min(chunk.area[1], p.z);
            chunk.area[2] = std::max(chunk.area[2], p.x);
            chunk.area[3] = std::max(chunk.area[3], p.z);
        }
        if (!m.shown) continue;
        const eng::Model* model = cache.Of(r);
        if (!model) continue;
        Mat4 base = RendererMatrix(r);
        eng::Vector3 up{base.at(0, 1), base.at(1, 1), base.at(2, 1)};
        // The length of the transformed y axis is the vertical scale: a half height of 0.1 at
        // scale 2 stands 0.1 * 2 * 2 = 0.4 high.
        bool tall = model->bounds.extents.y * 2 * up.magnitude() >= kFlatHeight;
        models.Append(*model, r, base, tall ? tall_ : flat_);
        if (!tall) chunk.soil.push_back(SoilPatch(*model, r, base));
        // Scaled by the longest axis, the sphere holds the model whichever way it is turned or
        // stretched.
        float radius = model->bounds.extents.magnitude() * base.LongestAxis();
        eng::Bounds sphere{base.TransformPoint(model->bounds.center), {radius, radius, radius}};
        if (bounded)
            box.Encapsulate(sphere);
        else
            box = sphere;
        bounded = true;
    }
    chunk.placed = placed;
    chunk.centre = box.center;
    chunk.radius = box.extents.magnitude();
    const auto& parts = models.parts();
    // The index in both lists is the part's number in models.parts(), which is how an instance
    // list finds its mesh and surface.
    for (auto* lists : {&flat_, &tall_})
        for (std::size_t p = 0; p < lists->size() && p < parts.size(); ++p) {
            const std::vector<MeshInstance>& list = (*lists)[p];
            if (list.empty()) continue;
            Batch b;
            b.part = static_cast<int>(p);
            b.surface = parts[p].surface;
            // As the other models: only plain surfaces cast.
            b.casts = lists == &tall_ && b.surface == Surface::Plain;
            b.flat = lists == &flat_;
            ShareMesh(b.mesh, parts[p].mesh);
            UploadInstances(b.mesh, list.data(), list.size());
            b.count = list.size();
            chunk.batches.push_back(b);
        }
}

// Leaves members alone, because Make calls this after the new list has been stored.
void FieldChunks::Release(Chunk& chunk) {
    for (Batch& b : chunk.batches) DestroySharedMesh(b.mesh);
    chunk.batches.clear();
    chunk.soil.clear();
}

// Returns false and leaves the caller's array untouched when no chunk has a placed member.
bool FieldChunks::Area(float area[4]) const {
    bool any = false;
    for (const auto& [key, chunk] : chunks_) {
        if (!chunk.placed) continue;
        if (!any) {
            std::copy(chunk.area, chunk.area + 4, area);
            any = true;
            continue;
        }
        area[0] = std::min(area[0], chunk.area[0]);
        area[1] = std::min(area[1], chunk.area[1]);
        area[2] = std::max(area[2], chunk.area[2]);
        area[3] = std::max(area[3], chunk.area[3]);
    }
    return any;
}

int FieldChunks::Draw(const Frustum& frustum, eng::Vector3 eye, float reach, const std::array<unsigned, 4>& programs,
                      const std::array<unsigned, 4>& soilFade, int& meshes) {
    // Holds pointers into the chunks' batches, good only until chunks change, so it is filled
    // afresh on each call.
    visible_.clear();
    for (const auto& [key, chunk] : chunks_) {
        if (chunk.batches.empty()) continue;
        // Distance to the near side of the chunk's sphere; negative when the eye is inside it.
        float distance = eng::Vector3::Distance(eye, chunk.centre) - chunk.radius;
        if (distance > reach) continue;  // all fog
        if (!frustum.Sees(chunk.centre, chunk.radius)) continue;
        bool soilOnly = distance > kSoilModelsReach;
        for (const Batch& b : chunk.batches)
            if (!(soilOnly && b.flat)) visible_.push_back({&b, visible_.size()});
    }
    // In the order of the models' parts, as the loose renderers are drawn: where two parts
    // of a model meet at the same depth, the same one shows. (Ties as found: a stable sort
    // would take room every frame.)
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        // found is the place in the list and so differs for each entry, which leaves no ties and
        // keeps the order the same from run to run.
        return a.batch->part != b.batch->part ? a.batch->part < b.batch->part : a.found < b.found;
    });
    int calls = 0;
    // Taken to be in use already: the caller binds programs[0] beforehand, and it is bound again
    // at the end if another was used. meshes is added to, not reset.
    unsigned current = programs[0];
    for (const Visible& v : visible_) {
        const Batch* b = v.batch;
        const auto surface = static_cast<std::size_t>(b->surface);
        if (unsigned program = b->flat ? soilFade[surface] : programs[surface]; program != current)
            glUseProgram(current = program);
        DrawUploaded(b->mesh, b->count);
        meshes += static_cast<int>(b->count);
        ++calls;
    }
    if (current != programs[0]) glUseProgram(programs[0]);
    return calls;
}

// Binds no program of its own, so the caller's shadow program must be in use. Chunks are tested
// against the sun's box instead of the eye's view, as something out of sight can still cast a
// shadow into it.
int FieldChunks::DrawShadows(const Frustum& sunBox, int& casters) {
    int calls = 0;
    for (const auto& [key, chunk] : chunks_) {
        if (chunk.batches.empty() || !sunBox.Sees(chunk.centre, chunk.radius)) continue;
        for (const Batch& b : chunk.batches) {
            if (!b.casts) continue;
            DrawUploaded(b.mesh, b.count);
            casters += static_cast<int>(b.count);
            ++calls;
        }
    }
    return calls;
}

// Call it while the GL context is still current. With read_ cleared, a later Update reads
// everything again, and fields once marked as moving may be gathered anew.
void FieldChunks::Shutdown() {
    for (auto& [key, chunk] : chunks_) Release(chunk);
    chunks_.clear();
    if (soilTexture_) glDeleteTextures(1, &soilTexture_);
    soilTexture_ = 0;
    soilStale_ = true;
    fields_.clear();
    loose_.clear();
    moving_.clear();
    read_ = false;
}

}  // namespace app::render
