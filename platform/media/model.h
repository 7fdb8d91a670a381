// Models: glTF 2.0 files under content/models/, read with tinygltf into plain mesh data in
// the engine's axes. ModelLibrary is the engine service that reads each file once and keeps
// it (or its fault) for every renderer that names it; the desktop view uploads the meshes,
// headless runs only check them. A missing or broken model is a load fault of the scene
// file that names it, through CheckModelFields.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/media/renderers.h"

namespace eng {

class TypeRegistry;

// The triangles of one material of a node.
struct ModelPart {
    std::string material;
    Color color = Color::white();     // the material's base colour, linear (as glTF keeps it)
    std::vector<float> vertices;      // x y z nx ny nz per corner, node space, engine axes
    std::vector<std::uint32_t> indices;
};

// A node of the model's tree; parents come before their children.
struct ModelNode {
    std::string name;
    int parent = -1;
    Vector3 position;  // in the parent, metres
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ModelPart> parts;
    Bounds bounds;  // of its own parts, node space (zero extents when it has none)
};

// An animation of the model's root node, as keys of the pose it takes over time (each list
// may be empty: that part of the pose is left alone). Channels on other nodes are not read.
struct ModelAnimation {
    std::string name;
    float length = 0;  // seconds: its last key
    std::vector<float> scaleTimes, positionTimes, rotationTimes;
    std::vector<Vector3> scales, positions;
    std::vector<Quaternion> rotations;

    // The pose at `time` (held at the first key before it and the last after it), each part
    // linearly between its keys; false for a part the animation does not move.
    bool ScaleAt(float time, Vector3& out) const;
    bool PositionAt(float time, Vector3& out) const;
    bool RotationAt(float time, Quaternion& out) const;
};

struct Model {
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<ModelAnimation> animations;
    Bounds bounds;  // of everything, model space, nodes at rest
    // The colour the model stands for on the minimap (sRGB), from the scene's extras
    // "minimapColor"; alpha 0 when the file gives none and the model stays off the map.
    Color minimapColor = Color::clear();
    // Index of the first node of that name, -1 when none.
    int FindNode(std::string_view name) const;
    // The animation of that name, null when none.
    const ModelAnimation* FindAnimation(std::string_view name) const;
};

// Reads one .gltf (or .glb) file; null with `error` saying what is wrong with it.
std::shared_ptr<const Model> ReadModel(const std::filesystem::path& file, std::string& error);

class ModelLibrary {
public:
    // `folder` holds the models (content/models); `shownFolder` is how messages name it.
    explicit ModelLibrary(std::filesystem::path folder, std::string shownFolder = "content/models");

    // The model <folder>/<name>.gltf, read on first use and kept; null with `error` when the
    // name is not a plain name, the file does not exist or it does not read. Faults are kept
    // too, so each file is read once.
    std::shared_ptr<const Model> Load(std::string_view name, std::string& error);
    // The model when it has been read without a fault; null otherwise (never reads).
    const Model* Loaded(std::string_view name) const;

private:
    struct Entry {
        std::shared_ptr<const Model> model;
        std::string error;
    };
    std::filesystem::path folder_;
    std::string shownFolder_;
    std::unordered_map<std::string, Entry> cache_;
};

// Whether `name` can name a model: letters, digits, '_' and '-' only, 1..64 of them.
bool IsModelName(std::string_view name);

// Makes MeshRenderer.model a checked field: a scene or template naming a model that does
// not load has a fault at that field.
void CheckModelFields(TypeRegistry& registry, ModelLibrary& library);

}  // namespace eng
