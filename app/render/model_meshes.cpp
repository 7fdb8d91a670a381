#include "app/render/model_meshes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/render/limb_pose.h"
#include "app/render/scene_renderer.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"

namespace app::render {

namespace {

constexpr float kRad2Deg = 57.2957795f;
constexpr float kRotorDegreesPerSecond = 1440;
constexpr float kStrideDegrees = 32;  // arm and leg swing at a full walk
constexpr float kWalkSpeed = 2.5f;    // metres per second of a full swing
constexpr float kSteeringWheelDegrees = 540;  // the steering wheel's turn at full lock

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Surface SurfaceOf(const std::string& material) {
    if (material == "tex_grass") return Surface::Grass;
    if (material == "tex_dirt") return Surface::Dirt;
    if (material == "tex_soil") return Surface::Soil;
    return Surface::Plain;
}

// What moves a model's nodes this frame, read once per renderer.
struct MotionInput {
    const eng::CarController* car = nullptr;
    float drawnScale = 1;  // the renderer's scale on the vertical: a wheel rolls on its drawn size
    float walkSwing = 0;   // degrees of the arms and legs
    float time = 0;        // seconds
};

// The extra turn of an animated node this frame.
eng::Quaternion Motion(const eng::ModelNode& node, const MotionInput& in) {
    const std::string& n = node.name;
    const eng::CarController* car = in.car;
    if (car && StartsWith(n, "wheel_")) {
        float radius = std::max(0.05f, node.bounds.extents.y * in.drawnScale);
        float spin = std::fmod(car->distance() / radius * kRad2Deg, 360.0f);
        float steer = StartsWith(n, "wheel_front") ? car->steerDegrees() : 0;
        return eng::Quaternion::Euler(spin, steer, 0);
    }
    if (car && n == "steering_wheel") {
        // Full lock at low speed is a turn and a half of the wheel each way, clockwise to
        // the right seen from the seat.
        float lock = std::max(1.0f, car->steerAngle);
        return eng::Quaternion::Euler(0, std::clamp(car->steerDegrees() / lock, -1.0f, 1.0f) * kSteeringWheelDegrees, 0);
    }
    float walkSwing = in.walkSwing, time = in.time;
    if (StartsWith(n, "rotor_")) return eng::Quaternion::Euler(0, std::fmod(time * kRotorDegreesPerSecond, 360.0f), 0);
    if (walkSwing != 0) {
        // Arms and legs swing in opposite pairs, left arm with right leg.
        if (n == "arm_left" || n == "leg_right") return eng::Quaternion::Euler(walkSwing, 0, 0);
        if (n == "arm_right" || n == "leg_left") return eng::Quaternion::Euler(-walkSwing, 0, 0);
    }
    return eng::Quaternion::identity();
}

// The nodes of `model` placed in the renderer's space from their local rotations.
void Place(const eng::Model& model, const std::vector<eng::Quaternion>& turns, std::vector<Mat4>& nodes) {
    nodes.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const eng::ModelNode& n = model.nodes[i];
        Mat4 local = Mat4::Trs(n.position, turns[i], n.scale);
        nodes[i] = n.parent < 0 ? local : nodes[static_cast<std::size_t>(n.parent)] * local;
    }
}

// Bends the limbs whose hand or foot goal the renderer's animator holds this frame: each goal,
// taken into the renderer's space, is reached by turning the limb's two bones from their pose
// in `nodes` (by its weight: half way at 0.5), and `nodes` are placed again. `turns` holds the
// nodes' local rotations as posed so far (turned further here); `globals` is room for their
// rotations in the model. A model without the limbs costs a few name lookups.
void BendLimbs(const eng::Model& model, const eng::MeshRenderer& renderer, const eng::Animator& animator,
               std::vector<eng::Quaternion>& turns, std::vector<eng::Quaternion>& globals, std::vector<Mat4>& nodes) {
    const eng::Transform& t = renderer.transform();
    eng::Vector3 origin = t.TransformPoint(renderer.center);
    eng::Quaternion toModel = eng::Quaternion::Inverse(t.rotation());
    eng::Vector3 scale = eng::Vector3::Scale(t.lossyScale(), renderer.size);
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) return;
    // The nodes' rotations in the model, for turning a bone under a turned parent.
    globals.resize(turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        int parent = model.nodes[i].parent;
        globals[i] = parent < 0 ? turns[i] : globals[static_cast<std::size_t>(parent)] * turns[i];
    }
    bool bent = false;
    for (const Limb& limb : kLimbs) {
        const eng::IKGoalState& goal = animator.Goal(limb.goal);
        if (goal.positionWeight <= 0) continue;
        int upper = model.FindNode(limb.upper), lower = model.FindNode(limb.lower), end = model.FindNode(limb.end);
        if (upper < 0 || lower < 0 || end < 0) continue;
        auto u = static_cast<std::size_t>(upper), l = static_cast<std::size_t>(lower);
        eng::Vector3 local = toModel * (goal.position - origin);
        local = {local.x / scale.x, local.y / scale.y, local.z / scale.z};
        eng::Vector3 rest = nodes[static_cast<std::size_t>(end)].Origin();
        eng::Vector3 aim = rest + (local - rest) * std::min(1.0f, goal.positionWeight);
        LimbTurn turn = ReachFor(nodes[u].Origin(), nodes[l].Origin(), rest, aim);
        int parent = model.nodes[u].parent;
        eng::Quaternion parentGlobal = parent < 0 ? eng::Quaternion::identity() : globals[static_cast<std::size_t>(parent)];
        eng::Quaternion upperGlobal = turn.upper * globals[u];
        eng::Quaternion lowerGlobal = turn.lower * turn.upper * globals[l];
        turns[u] = eng::Quaternion::Inverse(parentGlobal) * upperGlobal;
        turns[l] = eng::Quaternion::Inverse(upperGlobal) * lowerGlobal;
        bent = true;
    }
    if (bent) Place(model, turns, nodes);
}

// Adds a part's corners and triangles to the lists of a mesh that merges several parts.
void MergePart(const eng::ModelPart& p, std::vector<float>& vertices, std::vector<unsigned>& indices) {
    auto first = static_cast<unsigned>(vertices.size() / 6);
    vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
    for (unsigned index : p.indices) indices.push_back(first + index);
}

eng::Color Tinted(const eng::Color& c, const eng::Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace

const eng::Model* ModelOf(eng::Engine& engine, const eng::MeshRenderer& renderer) {
    if (renderer.model.empty()) return nullptr;
    auto* library = engine.Find<eng::ModelLibrary>();
    if (!library) return nullptr;
    if (const eng::Model* m = library->Loaded(renderer.model)) return m;
    // A renderer made in code names a model the scene files never checked: read it now
    // (once; a fault is kept and the shape drawn instead).
    std::string error;
    return library->Load(renderer.model, error).get();
}

// Whether a model looks the same every frame: no wheels, rotors or limbs that the view
// turns (ModelMeshes::Pose).
bool StillModel(const eng::Model& model) {
    for (const eng::ModelNode& n : model.nodes) {
        std::string_view name = n.name;
        for (std::string_view moving : {"wheel_", "rotor_", "arm_", "leg_"})
            if (name.substr(0, moving.size()) == moving) return false;
    }
    for (const Limb& limb : kLimbs)
        if (model.FindNode(limb.upper) >= 0) return false;
    return true;
}

void ModelMeshes::Pose(const eng::Model& model, const eng::MeshRenderer& renderer, std::vector<Mat4>& nodes,
                       PoseRoom* room) {
    const eng::GameObject& go = renderer.gameObject();
    MotionInput in;
    in.car = go.GetComponentInParent<eng::CarController>();
    in.drawnScale = std::fabs(renderer.transform().lossyScale().y * renderer.size.y);
    in.time = eng::Time::time();
    if (model.FindNode("leg_left") >= 0)
        if (const auto* body = go.GetComponentInParent<eng::Rigidbody>()) {
            eng::Vector3 v = body->velocity();
            float speed = std::sqrt(v.x * v.x + v.z * v.z);
            in.walkSwing = std::sin(in.time * 9.0f) * kStrideDegrees * std::min(1.0f, speed / kWalkSpeed);
        }
    nodes.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const eng::ModelNode& n = model.nodes[i];
        Mat4 local = Mat4::Trs(n.position, n.rotation * Motion(n, in), n.scale);
        nodes[i] = n.parent < 0 ? local : nodes[static_cast<std::size_t>(n.parent)] * local;
    }
    // A seated figure whose hands and feet are held on the wheel and pedals.
    const auto* animator = go.GetComponent<eng::Animator>();
    if (animator && animator->isActiveAndEnabled() && model.FindNode(kLimbs[0].upper) >= 0) {
        PoseRoom own;
        PoseRoom& r = room ? *room : own;
        r.turns.resize(model.nodes.size());
        for (std::size_t i = 0; i < r.turns.size(); ++i) r.turns[i] = model.nodes[i].rotation * Motion(model.nodes[i], in);
        BendLimbs(model, renderer, *animator, r.turns, r.globals, nodes);
    }
}

void ModelMeshes::UploadPieces(const eng::ModelNode& node, std::vector<std::pair<int, eng::Color>>& out) {
    struct Shared {
        Surface surface;
        std::vector<float> vertices, tints;
        std::vector<unsigned> indices;
    };
    std::vector<Shared> shared;  // by surface, in the order the parts come
    for (const eng::ModelPart& p : node.parts) {
        Surface surface = SurfaceOf(p.material);
        if (p.color.a < 1) {
            // See-through parts are drawn after the ground, each on its own.
            Part piece;
            piece.surface = surface;
            BuildMesh(piece.mesh, p.vertices, p.indices);
            out.emplace_back(static_cast<int>(pieces_.size()), p.color);
            pieces_.push_back(piece);
            continue;
        }
        auto it = std::find_if(shared.begin(), shared.end(), [&](const Shared& s) { return s.surface == surface; });
        if (it == shared.end()) it = shared.insert(shared.end(), Shared{surface, {}, {}, {}});
        MergePart(p, it->vertices, it->indices);
        for (std::size_t v = 0; v < p.vertices.size() / 6; ++v)
            for (float c : {p.color.r, p.color.g, p.color.b, p.color.a}) it->tints.push_back(c);
    }
    for (const Shared& s : shared) {
        Part piece;
        piece.surface = s.surface;
        BuildTintedMesh(piece.mesh, s.vertices, s.tints, s.indices);
        out.emplace_back(static_cast<int>(pieces_.size()), eng::Color{1, 1, 1, 1});
        pieces_.push_back(piece);
    }
}

const ModelMeshes::Uploaded& ModelMeshes::Upload(const eng::Model& model) {
    if (auto it = models_.find(model.name); it != models_.end()) return it->second;
    Uploaded up;
    up.nodeParts.resize(model.nodes.size());
    up.nodeCaster.assign(model.nodes.size(), -1);
    std::vector<float> casterVertices;
    std::vector<unsigned> casterIndices;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        casterVertices.clear();
        casterIndices.clear();
        for (const eng::ModelPart& p : model.nodes[i].parts) {
            Part part;
            part.surface = SurfaceOf(p.material);
            BuildMesh(part.mesh, p.vertices, p.indices);
            up.nodeParts[i].push_back(static_cast<int>(parts_.size()));
            parts_.push_back(part);
            if (part.surface == Surface::Plain) MergePart(p, casterVertices, casterIndices);
        }
        UploadPieces(model.nodes[i], up.nodePieces.emplace_back());
        if (casterIndices.empty()) continue;
        // The node's plain parts in one mesh: the sun's picture takes a call per node, not per part.
        GlMesh caster;
        BuildMesh(caster, casterVertices, casterIndices);
        up.nodeCaster[i] = static_cast<int>(casters_.size());
        casters_.push_back(caster);
    }
    return models_.emplace(model.name, std::move(up)).first->second;
}

template <typename Add>
void ModelMeshes::Visit(eng::Engine& engine, const Frustum* frustum, const std::vector<eng::MeshRenderer*>* renderers,
                        Add&& add) {
    auto visit = [&](eng::MeshRenderer& r) {
        if (!r.enabled() || r.color.a <= 0) return;
        const eng::Model* model = ModelOf(engine, r);
        if (!model) return;
        Mat4 base = RendererMatrix(r);
        if (frustum) {
            eng::Vector3 centre = base.TransformPoint(model->bounds.center);
            if (!frustum->Sees(centre, model->bounds.extents.magnitude() * base.LongestAxis())) return;
        }
        add(*model, r, base);
    };
    if (renderers)
        for (eng::MeshRenderer* r : *renderers) visit(*r);
    else
        engine.ForEachObjectOfType<eng::MeshRenderer>(visit);
}

void ModelMeshes::Collect(eng::Engine& engine, const Frustum* frustum, Batches& out,
                          const std::vector<eng::MeshRenderer*>* renderers) {
    for (auto& list : out) list.clear();
    Visit(engine, frustum, renderers, [&](const eng::Model& model, const eng::MeshRenderer& r, const Mat4& base) {
        const Uploaded& up = Upload(model);
        if (out.size() < pieces_.size()) out.resize(pieces_.size());
        Pose(model, r, pose_, &poseRoom_);
        eng::Color tint = Linear(r.color);
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            Mat4 m = base * pose_[i];
            for (const auto& [piece, c] : up.nodePieces[i])
                out[static_cast<std::size_t>(piece)].push_back({m, Tinted(c, tint)});
        }
    });
}

void ModelMeshes::CollectCasters(eng::Engine& engine, const Frustum* frustum, Batches& out,
                                 const std::vector<eng::MeshRenderer*>* renderers) {
    for (auto& list : out) list.clear();
    Visit(engine, frustum, renderers, [&](const eng::Model& model, const eng::MeshRenderer& r, const Mat4& base) {
        const Uploaded& up = Upload(model);
        if (out.size() < casters_.size()) out.resize(casters_.size());
        Pose(model, r, pose_, &poseRoom_);
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (up.nodeCaster[i] >= 0) out[static_cast<std::size_t>(up.nodeCaster[i])].push_back({base * pose_[i], {1, 1, 1, 1}});
    });
}

void ModelMeshes::Append(const eng::Model& model, const eng::MeshRenderer& r, const Mat4& base, Batches& out) {
    const Uploaded& up = Upload(model);
    if (out.size() < parts_.size()) out.resize(parts_.size());
    Pose(model, r, pose_, &poseRoom_);
    eng::Color tint = Linear(r.color);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& partIds = up.nodeParts[i];
        if (partIds.empty()) continue;
        Mat4 m = base * pose_[i];
        for (std::size_t k = 0; k < partIds.size(); ++k) {
            out[static_cast<std::size_t>(partIds[k])].push_back({m, Tinted(model.nodes[i].parts[k].color, tint)});
        }
    }
}

void ModelMeshes::Shutdown() {
    for (Part& p : parts_) DestroyMesh(p.mesh);
    parts_.clear();
    for (GlMesh& m : casters_) DestroyMesh(m);
    casters_.clear();
    for (Part& p : pieces_) DestroyMesh(p.mesh);
    pieces_.clear();
    models_.clear();
}

}  // namespace app::render
