// The models of the 3D view: each model's parts uploaded once as GL meshes (keyed by model
// name), and, per frame, the instances of every MeshRenderer that names a loaded model:
// node by node, wheels turned with their car's distance and steering, drone rotors spun,
// the farmer's arms and legs swung while he walks and, seated, bent onto the hand and foot
// goals of his animator. Init-free; Shutdown before the context.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/gl_mesh.h"
#include "platform/core/engine.h"
#include "platform/media/model.h"

namespace app::render {

// How a part's surface is drawn: plain colour, or one of the ground textures over it.
enum class Surface { Plain = 0, Grass = 1, Dirt = 2, Soil = 3 };

class ModelMeshes {
public:
    // Instances of every part ever uploaded, indexed like parts().
    using Batches = std::vector<std::vector<MeshInstance>>;
    struct Part {
        GlMesh mesh;
        Surface surface = Surface::Plain;
    };

    // Fills `out` with the instances of the model renderers that `frustum` sees (all when
    // null), of `renderers` or, when null, of the whole scene, indexed like pieces().
    // Renderers whose model does not load are left to the primitive shapes.
    void Collect(eng::Engine& engine, const Frustum* frustum, Batches& out,
                 const std::vector<eng::MeshRenderer*>* renderers = nullptr);
    // Adds one renderer's instances, drawn as `model` from `base` (its RendererMatrix), to
    // `out` (grown to every part, indexed like parts()), uploading the model the first time.
    void Append(const eng::Model& model, const eng::MeshRenderer& renderer, const Mat4& base, Batches& out);
    const std::vector<Part>& parts() const { return parts_; }
    // As Collect, for the sun's depth picture: one instance per node of the node's plain
    // parts in one mesh (other surfaces cast no shadow), indexed like casters().
    void CollectCasters(eng::Engine& engine, const Frustum* frustum, Batches& out,
                        const std::vector<eng::MeshRenderer*>* renderers = nullptr);
    const std::vector<GlMesh>& casters() const { return casters_; }
    // What Collect draws: a node's opaque parts of one surface in one mesh, their colours in
    // its corners (a call per node and surface, not per part), and each see-through part on
    // its own.
    const std::vector<Part>& pieces() const { return pieces_; }
    void Shutdown();

    // The pose of a model's nodes for one renderer: node matrices in the renderer's space
    // (exposed for tests of the wheel and limb motion).
    // Room Pose works in, kept by a caller that poses every frame.
    struct PoseRoom {
        std::vector<eng::Quaternion> turns, globals;
    };
    static void Pose(const eng::Model& model, const eng::MeshRenderer& renderer, std::vector<Mat4>& nodes,
                     PoseRoom* room = nullptr);

private:
    struct Uploaded {
        std::vector<std::vector<int>> nodeParts;  // per node, indices into parts_
        std::vector<int> nodeCaster;              // per node, an index into casters_ or -1
        // per node, indices into pieces_ with the colour their instances take on (white for a
        // piece of several parts)
        std::vector<std::vector<std::pair<int, eng::Color>>> nodePieces;
    };
    void UploadPieces(const eng::ModelNode& node, std::vector<std::pair<int, eng::Color>>& out);
    const Uploaded& Upload(const eng::Model& model);
    template <typename Add>
    void Visit(eng::Engine& engine, const Frustum* frustum, const std::vector<eng::MeshRenderer*>* renderers, Add&& add);

    std::unordered_map<std::string, Uploaded> models_;
    std::vector<Part> parts_;
    std::vector<GlMesh> casters_;
    std::vector<Part> pieces_;
    std::vector<Mat4> pose_;
    PoseRoom poseRoom_;
};

// Whether a model looks the same every frame: no wheels, rotors or limbs that the view turns
// (ModelMeshes::Pose).
bool StillModel(const eng::Model& model);

// Whether a renderer is drawn as its model (the model loads) rather than its shape.
const eng::Model* ModelOf(eng::Engine& engine, const eng::MeshRenderer& renderer);

}  // namespace app::render
