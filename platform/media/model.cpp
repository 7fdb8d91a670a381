/*
 * Turns a glTF file into a Model, mirroring positions, normals and rotations in x as they are
 * read, so that later code meets only the engine's axes. ReadModel loads the file, walks the
 * scene's node trees depth first, then reads the minimap colour and the first root's animations,
 * and last joins the nodes' boxes into the model's bounds. Reader checks an accessor's range
 * before its data is copied. A fault on the way puts its text in the caller's error string and
 * ends the read with null. ModelLibrary keeps either outcome by name, and CheckModelFields ties it
 * to the field checks of MeshRenderer.
 */
#include "platform/media/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/data/registry.h"

namespace eng {

namespace {

// glTF is right-handed with the asset's front towards +Z, so its left is +X; the engine's
// x points right. Mirroring x turns one into the other (rotations lose their y and z).
Vector3 FromGltf(const double* v) {
    return {-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Trims the end, then cuts at the first line break, so a loader report of several lines fits in
// one message: "bad json\nmore\n" becomes "bad json".
std::string FirstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (auto nl = text.find('\n'); nl != std::string::npos) text = text.substr(0, nl);
    return text;
}

// Copies accessor data out of the loaded file into plain vectors. It holds references to the
// file's model and to the error string, so both must outlive it.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string& error) : g_(gltf), error_(error) {}

    // Returns false so that a check can report and leave in one statement.
    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }

    // Float vectors of `width` components of an accessor, checked against its buffer.
    bool Floats(int index, int type, int width, const std::string& what, std::vector<float>& out) {
        const tinygltf::Accessor* a = nullptr;
        const unsigned char* base = nullptr;
        std::size_t stride = 0;
        if (!Locate(index, what, a, base, stride)) return false;
        if (a->type != type || a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            return Fail(what + " is not a list of float vectors of " + std::to_string(width));
        // The output is packed whatever the stride in the buffer: 4 elements of width 3 give 12
        // floats in a row.
        out.resize(a->count * width);
        for (std::size_t i = 0; i < a->count; ++i) {
            // Copied as bytes, because the file's offsets need not suit the alignment of a float.
            // A value that is not finite stops the read with the output part filled, so callers
            // must drop it on false.
            std::memcpy(&out[i * width], base + i * stride, sizeof(float) * width);
            for (int c = 0; c < width; ++c)
                if (!std::isfinite(out[i * width + c])) return Fail(what + " holds a value that is not a number");
        }
        return true;
    }

    bool Indices(int index, std::size_t corners, const std::string& what, std::vector<std::uint32_t>& out) {
        // A negative index means the primitive has no index list, and its corners are taken in the
        // order they are stored: 6 corners give 0 to 5.
        if (index < 0) {
            out.resize(corners);
            for (std::size_t i = 0; i < corners; ++i) out[i] = static_cast<std::uint32_t>(i);
            return true;
        }
        const tinygltf::Accessor* a = nullptr;
        const unsigned char* base = nullptr;
        std::size_t stride = 0;
        if (!Locate(index, what, a, base, stride)) return false;
        if (a->type != TINYGLTF_TYPE_SCALAR) return Fail(what + " is not a list of numbers");
        out.resize(a->count);
        for (std::size_t i = 0; i < a->count; ++i) {
            const unsigned char* p = base + i * stride;
            std::uint32_t v = 0;
            // The three unsigned widths are all widened to 32 bits, so a part has one index type
            // whatever the file used.
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, sizeof s);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, sizeof v); break;
                default: return Fail(what + " is not of unsigned integers");
            }
            // Checked against the number of positions, so an index that is kept names a corner
            // that exists: with 24 corners, 23 passes and 24 fails.
            if (v >= corners) return Fail(what + " names corner " + std::to_string(v) + " of " + std::to_string(corners));
            out[i] = v;
        }
        if (out.size() % 3 != 0) return Fail(what + " is not a whole number of triangles");
        return true;
    }

private:
    // Finds where an accessor's data starts and how far apart its elements lie. The chain goes
    // accessor, view, buffer, and each index is checked before it is followed. The base pointer
    // goes into the loaded file's own buffer, so it is good only while that model lives unchanged.
    bool Locate(int index, const std::string& what, const tinygltf::Accessor*& a, const unsigned char*& base,
                std::size_t& stride) {
        if (index < 0 || index >= static_cast<int>(g_.accessors.size())) return Fail(what + " names no accessor");
        a = &g_.accessors[index];
        if (a->bufferView < 0 || a->bufferView >= static_cast<int>(g_.bufferViews.size()))
            return Fail(what + " has no buffer view");
        const tinygltf::BufferView& view = g_.bufferViews[a->bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(g_.buffers.size())) return Fail(what + " has no buffer");
        const tinygltf::Buffer& buffer = g_.buffers[view.buffer];
        int element = tinygltf::GetComponentSizeInBytes(a->componentType) * tinygltf::GetNumComponentsInType(a->type);
        if (element <= 0) return Fail(what + " has an unknown element type");
        // A stride of 0 means the elements are packed: three floats then lie 12 bytes apart.
        stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(element);
        std::size_t start = view.byteOffset + a->byteOffset;
        // The last element needs only its own size, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes, not 48. A count of 0 is set apart because the
        // unsigned count - 1 would wrap to a huge number.
        std::size_t need = a->count == 0 ? 0 : (a->count - 1) * stride + static_cast<std::size_t>(element);
        // The range has to fit both the view and the buffer behind it, since the view's own offset
        // and length come from the file as well.
        if (a->byteOffset + need > view.byteLength || start + need > buffer.data.size())
            return Fail(what + " reaches past the end of its buffer");
        base = buffer.data.data() + start;
        return true;
    }

    const tinygltf::Model& g_;
    std::string& error_;
};

// Walks the vertices six floats at a time and uses the first three, the position; the normal plays
// no part in the box.
Bounds PartBounds(const ModelNode& node) {
    bool any = false;
    Bounds b;
    for (const ModelPart& p : node.parts)
        for (std::size_t i = 0; i + 5 < p.vertices.size(); i += 6) {
            Vector3 v{p.vertices[i], p.vertices[i + 1], p.vertices[i + 2]};
            // The first corner starts the box as a point. Growing the default box instead would
            // count the place where it stands as a corner.
            if (!any) b = {v, Vector3::zero()};
            else b.Encapsulate(v);
            any = true;
        }
    return b;
}

// Adds one node and, by recursion, everything below it. Two numberings meet here: index and the
// child numbers count the file's nodes, while parent and self count out.nodes. The caller must
// have checked index against the file's nodes, as both the recursion and ReadModel do.
bool ReadNode(const tinygltf::Model& g, Reader& reader, int index, int parent, Model& out, std::string& error) {
    const tinygltf::Node& n = g.nodes[index];
    std::string at = "node " + std::to_string(index) + (n.name.empty() ? "" : " (\"" + n.name + "\")");
    if (!n.matrix.empty()) {
        error = at + " is placed by a matrix; write translation, rotation and scale";
        return false;
    }
    ModelNode node;
    node.name = n.name;
    node.parent = parent;
    // The loader leaves these lists empty when the file does not give them, and the defaults of
    // ModelNode then stand.
    if (n.translation.size() == 3) node.position = FromGltf(n.translation.data());
    // A mirror in x keeps turns about x and reverses those about y and z: a quarter turn about y,
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
    if (n.rotation.size() == 4)
        node.rotation = Quaternion(static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                                   -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]));
    // Scale is taken as it is, since a stretch along x is the same after the mirror.
    if (n.scale.size() == 3)
        node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
    // Only the upper end is tested here; a negative mesh means the node has none, and such a node
    // is kept for its place in the tree.
    if (n.mesh >= static_cast<int>(g.meshes.size())) {
        error = at + " names no mesh";
        return false;
    }
    if (n.mesh >= 0) {
        const tinygltf::Mesh& mesh = g.meshes[n.mesh];
        for (std::size_t k = 0; k < mesh.primitives.size(); ++k) {
            const tinygltf::Primitive& prim = mesh.primitives[k];
            std::string what = "mesh " + std::to_string(n.mesh) + " primitive " + std::to_string(k);
            // A mode of -1 is the loader's value for one that is not set, and glTF then means
            // triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                error = what + " is not made of triangles";
                return false;
            }
            auto pos = prim.attributes.find("POSITION");
            auto nor = prim.attributes.find("NORMAL");
            if (pos == prim.attributes.end() || nor == prim.attributes.end()) {
                error = what + " has no " + (pos == prim.attributes.end() ? "POSITION" : "NORMAL");
                return false;
            }
            std::vector<float> p, nr;
            if (!reader.Floats(pos->second, TINYGLTF_TYPE_VEC3, 3, what + " POSITION", p) ||
                !reader.Floats(nor->second, TINYGLTF_TYPE_VEC3, 3, what + " NORMAL", nr))
                return false;
            // Positions and normals are paired by place, and the loop below reads the normals up
            // to the size of the positions.
            if (p.size() != nr.size()) {
                error = what + " has " + std::to_string(p.size() / 3) + " positions and " +
                        std::to_string(nr.size() / 3) + " normals";
                return false;
            }
            ModelPart part;
            if (!reader.Indices(prim.indices, p.size() / 3, what + " indices", part.indices)) return false;
            // Three floats of position and three of normal make twice the size of the positions. A
            // corner at (1, 2, 3) with normal (1, 0, 0) is stored as -1 2 3 -1 0 0.
            part.vertices.reserve(p.size() * 2);
            for (std::size_t i = 0; i < p.size(); i += 3) {
                part.vertices.insert(part.vertices.end(), {-p[i], p[i + 1], p[i + 2], -nr[i], nr[i + 1], nr[i + 2]});
            }
            if (prim.material >= static_cast<int>(g.materials.size())) {
                error = what + " names no material";
                return false;
            }
            // Without a material the part keeps an empty material name and the default white.
            if (prim.material >= 0) {
                const tinygltf::Material& m = g.materials[prim.material];
                part.material = m.name;
                const auto& f = m.pbrMetallicRoughness.baseColorFactor;
                if (f.size() == 4)
                    part.color = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                  static_cast<float>(f[3])};
            }
            node.parts.push_back(std::move(part));
        }
    }
    // Must come before the node is moved into the list, as the parts go with it.
    node.bounds = PartBounds(node);
    // The children get this number and not a reference, because adding them may move the whole
    // list in memory. Adding the node before its children is also what puts parents first.
    int self = static_cast<int>(out.nodes.size());
    out.nodes.push_back(std::move(node));
    // A file whose nodes form a loop would never end; glTF forbids it, the reader stops it.
    if (out.nodes.size() > g.nodes.size()) {
        // In a proper tree each node is read at most once, so the list cannot outgrow the file's.
        // Two nodes that name each other as children stop at the third one added.
        error = "its nodes form a loop";
        return false;
    }
    for (int child : n.children) {
        if (child < 0 || child >= static_cast<int>(g.nodes.size())) {
            error = at + " has a child that does not exist";
            return false;
        }
        if (!ReadNode(g, reader, child, self, out, error)) return false;
    }
    return true;
}

// Rest-pose placement of node `i` in the model: rotation, scale and offset.
void NodeToModel(const Model& m, int i, Quaternion& rotation, Vector3& scale, Vector3& offset) {
    rotation = Quaternion::identity();
    scale = Vector3::one();
    offset = Vector3::zero();
    std::vector<int> chain;
    // The chain is gathered from the node up to its root, then applied in reverse, because a
    // placement builds from the root down.
    for (int k = i; k >= 0; k = m.nodes[k].parent) chain.push_back(k);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ModelNode& n = m.nodes[*it];
        // The offset has to be worked out first, while rotation and scale still hold only the
        // ancestors' share: a node's position is given in its parent. A parent at x = 1 with scale
        // 2 and a child at x = 3, neither turned, put the child at 1 + 2 * 3 = 7.
        offset = offset + rotation * Vector3::Scale(scale, n.position);
        rotation = rotation * n.rotation;
        scale = Vector3::Scale(scale, n.scale);
    }
}

// The scene's "minimapColor": three numbers 0..1; absent leaves `out` as it is.
bool ReadMinimapColor(const tinygltf::Value& extras, Color& out, std::string& error) {
    if (!extras.IsObject() || !extras.Has("minimapColor")) return true;
    const tinygltf::Value& v = extras.Get("minimapColor");
    float c[3] = {};
    bool ok = v.IsArray() && v.ArrayLen() == 3;
    // The loop ends at the first bad entry, and the caller's colour stays untouched until all
    // three have passed.
    for (int i = 0; ok && i < 3; ++i) {
        const tinygltf::Value& e = v.Get(i);
        ok = e.IsNumber() && e.GetNumberAsDouble() >= 0 && e.GetNumberAsDouble() <= 1;
        if (ok) c[i] = static_cast<float>(e.GetNumberAsDouble());
    }
    if (!ok) {
        error = "its scene's minimapColor is not three numbers from 0 to 1";
        return false;
    }
    // Alpha 1 marks the colour as given, which tells a black one from the clear default.
    out = {c[0], c[1], c[2], 1};
    return true;
}

// The file's animations, the channels on its scene's root node `root` read.
bool ReadAnimations(const tinygltf::Model& g, Reader& reader, int root, Model& out, std::string& error) {
    for (std::size_t a = 0; a < g.animations.size(); ++a) {
        const tinygltf::Animation& anim = g.animations[a];
        ModelAnimation m;
        m.name = anim.name.empty() ? "animation " + std::to_string(a) : anim.name;
        for (std::size_t c = 0; c < anim.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = anim.channels[c];
            const std::string what = "animation \"" + m.name + "\" channel " + std::to_string(c);
            // Channels on other nodes are passed over, but the animation is still listed: one that
            // never touches the root has no keys and length 0.
            if (ch.target_node != root) continue;
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size())) {
                error = what + " names no sampler";
                return false;
            }
            const tinygltf::AnimationSampler& sampler = anim.samplers[static_cast<std::size_t>(ch.sampler)];
            // An empty name counts as LINEAR, the glTF default; other kinds are refused, since the
            // keys are later blended straight from one to the next.
            if (sampler.interpolation != "LINEAR" && !sampler.interpolation.empty()) {
                error = what + " is not LINEAR";
                return false;
            }
            std::vector<float> times, values;
            const bool rotation = ch.target_path == "rotation";
            if (ch.target_path != "scale" && ch.target_path != "translation" && !rotation) continue;
            if (!reader.Floats(sampler.input, TINYGLTF_TYPE_SCALAR, 1, what + " times", times) ||
                !reader.Floats(sampler.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, rotation ? 4 : 3,
                               what + " values", values))
                return false;
            const std::size_t width = rotation ? 4 : 3;
            // There must be one value per time and at least one key, because Span reads the first
            // and last time without asking. Five rotation keys need 20 floats.
            if (times.empty() || values.size() != times.size() * width) {
                error = what + " has " + std::to_string(times.size()) + " times for " +
                        std::to_string(values.size() / width) + " values";
                return false;
            }
            // Times must rise strictly: Span divides by the gap between neighbouring keys, which
            // equal times would make 0.
            for (std::size_t k = 1; k < times.size(); ++k)
                if (!(times[k] > times[k - 1])) {
                    error = what + " has times that do not rise";
                    return false;
                }
            // The longest channel sets the length: scale keys up to 1 s and rotation keys up to
            // 1.5 s give 1.5. It is read before the times are moved away below.
            m.length = std::max(m.length, times.back());
            for (std::size_t k = 0; k < times.size(); ++k) {
                const float* v = &values[k * width];
                // Keys get the same mirror as the nodes' rest pose, so a pose from here can stand
                // in for a node's own: position turns x, rotation turns y and z, scale stays.
                if (ch.target_path == "scale") m.scales.push_back({v[0], v[1], v[2]});
                else if (!rotation) m.positions.push_back({-v[0], v[1], v[2]});
                else m.rotations.push_back(Quaternion(v[0], -v[1], -v[2], v[3]));
            }
            (ch.target_path == "scale" ? m.scaleTimes : rotation ? m.rotationTimes : m.positionTimes) = std::move(times);
        }
        out.animations.push_back(std::move(m));
    }
    return true;
}

// Where `time` falls among rising `times`: the key before it and how far towards the next.
void Span(const std::vector<float>& times, float time, std::size_t& at, float& t) {
    at = 0;
    t = 0;
    if (time <= times.front()) return;
    if (time >= times.back()) {
        at = times.size() - 1;
        return;
    }
    // The first key later than the time is found, and the one before it is taken. With times 0, 1,
    // 3 and time 2 that gives key 1 and the fraction (2 - 1) / (3 - 1) = 0.5. The early returns
    // above make sure there is a next key.
    at = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    t = (time - times[at]) / (times[at + 1] - times[at]);
}

Vector3 Between(const std::vector<float>& times, const std::vector<Vector3>& values, float time) {
    std::size_t at;
    float t;
    Span(times, time, at, t);
    // At the last key there is no next value to blend with.
    if (at + 1 >= values.size()) return values[at];
    return values[at] + (values[at + 1] - values[at]) * t;
}

}  // namespace

// When there are no scale keys the output is left as the caller set it; position and rotation
// behave alike.
bool ModelAnimation::ScaleAt(float time, Vector3& out) const {
    if (scales.empty()) return false;
    out = Between(scaleTimes, scales, time);
    return true;
}

bool ModelAnimation::PositionAt(float time, Vector3& out) const {
    if (positions.empty()) return false;
    out = Between(positionTimes, positions, time);
    return true;
}

bool ModelAnimation::RotationAt(float time, Quaternion& out) const {
    if (rotations.empty()) return false;
    std::size_t at;
    float t;
    Span(rotationTimes, time, at, t);
    // Rotations go through Slerp and not through Between, whose straight blend would leave a
    // quaternion shorter than unit length.
    out = at + 1 >= rotations.size() ? rotations[at] : Quaternion::Slerp(rotations[at], rotations[at + 1], t);
    return true;
}

// Of several animations with one name the first in file order is found. The pointer goes into the
// model's list and lasts no longer than the model.
const ModelAnimation* Model::FindAnimation(std::string_view name) const {
    for (const ModelAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const Model> ReadModel(const std::filesystem::path& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    // Only the extension decides how the file is read: .glb as binary, the rest as JSON text.
    bool ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&g, &err, &warn, file.string())
                                         : loader.LoadASCIIFromFile(&g, &err, &warn, file.string());
    if (!ok) {
        error = "not a valid glTF file: " + (err.empty() ? std::string("it does not read") : FirstLine(err));
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->name = file.stem().string();
    Reader reader(g, error);
    // A negative default scene means the file names none, and the first is taken. With no scenes
    // at all, 0 fails the test below as well.
    int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (scene >= static_cast<int>(g.scenes.size())) {
        error = "it has no scene";
        return nullptr;
    }
    for (int root : g.scenes[scene].nodes) {
        if (root < 0 || root >= static_cast<int>(g.nodes.size())) {
            error = "its scene names a node that does not exist";
            return nullptr;
        }
        // A parent of -1 marks a root, which is where NodeToModel ends its climb.
        if (!ReadNode(g, reader, root, -1, *model, error)) return nullptr;
    }
    if (!ReadMinimapColor(g.scenes[scene].extras, model->minimapColor, error)) return nullptr;
    // Of several roots only the first one's animations are read. This must be the file's own node
    // number, since the channels name their targets by it.
    if (!g.scenes[scene].nodes.empty() && !ReadAnimations(g, reader, g.scenes[scene].nodes.front(), *model, error))
        return nullptr;
    bool any = false;
    for (std::size_t i = 0; i < model->nodes.size(); ++i) {
        const ModelNode& n = model->nodes[i];
        // A node without parts has an empty box, which would pull the node's origin into the
        // model's bounds.
        if (n.parts.empty()) continue;
        Quaternion r;
        Vector3 s, o;
        NodeToModel(*model, static_cast<int>(i), r, s, o);
        // All eight corners are placed, since a turned box may have its outermost point at any of
        // them. The bits of c pick the sides: 5 is binary 101, which gives +x, -y, +z.
        for (int c = 0; c < 8; ++c) {
            Vector3 e = n.bounds.extents;
            Vector3 corner = n.bounds.center + Vector3{(c & 1) ? e.x : -e.x, (c & 2) ? e.y : -e.y, (c & 4) ? e.z : -e.z};
            Vector3 p = o + r * Vector3::Scale(s, corner);
            if (!any) model->bounds = {p, Vector3::zero()};
            else model->bounds.Encapsulate(p);
            any = true;
        }
    }
    if (!any) {
        error = "it has no triangles";
        return nullptr;
    }
    return model;
}

bool IsModelName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // Plain ranges keep the locale out of it. Dots and slashes fail, so neither ".." nor a
    // subfolder can be named, and so do the bytes of an accented letter in UTF-8.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

ModelLibrary::ModelLibrary(std::filesystem::path folder, std::string shownFolder)
    : folder_(std::move(folder)), shownFolder_(std::move(shownFolder)) {}

// Entries are kept as long as the library, so a file that changes or appears after its first
// request is not seen.
std::shared_ptr<const Model> ModelLibrary::Load(std::string_view name, std::string& error) {
    std::string key(name);
    if (auto it = cache_.find(key); it != cache_.end()) {
        // The error is set on a hit too, so a good model clears text left from an earlier call.
        error = it->second.error;
        return it->second.model;
    }
    Entry entry;
    // Only plain names: a scene file must not reach files outside the models folder.
    std::string shown = shownFolder_ + "/" + key + ".gltf";
    if (!IsModelName(name)) {
        entry.error = "model \"" + key + "\" is not a plain name (letters, digits, _ and -)";
    } else {
        std::filesystem::path file = folder_ / (key + ".gltf");
        // With an error code the query does not throw; a path that cannot be examined is reported
        // as having no file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            entry.error = "model \"" + key + "\": no file " + shown;
        } else {
            std::string why;
            entry.model = ReadModel(file, why);
            if (!entry.model) entry.error = "model \"" + key + "\": " + shown + ": " + why;
        }
    }
    // Copied out before the entry is moved into the cache on the next line.
    error = entry.error;
    return cache_.emplace(key, std::move(entry)).first->second.model;
}

// Null stands for both a name not asked for yet and one that failed. The raw pointer stays good
// while the library lives, as entries are not removed or replaced.
const Model* ModelLibrary::Loaded(std::string_view name) const {
    auto it = cache_.find(std::string(name));
    return it == cache_.end() ? nullptr : it->second.model.get();
}

// The check holds a reference to the library, so the library must outlive the registry's use of
// it. Only types already registered at this call get the check. Because the check loads the model,
// Loaded finds it afterwards without reading a file.
void CheckModelFields(TypeRegistry& registry, ModelLibrary& library) {
    for (auto& type : registry.types()) {
        if (type->name != "MeshRenderer") continue;
        for (FieldInfo& f : type->fields)
            if (f.name == "model")
                f.checkText = [&library](const std::string& name, std::string& error) {
                    if (name.empty()) return true;  // no model: the renderer draws its shape
                    return library.Load(name, error) != nullptr;
                };
    }
}

}  // namespace eng
