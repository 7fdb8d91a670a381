/*
 * Draws the scene with OpenGL: ground first, then primitive shapes in instanced batches, then
 * particles and trails blended on top. Init compiles the programs and builds the unit meshes, and
 * must succeed before Draw; Shutdown frees them, both with the GL context current. Each Draw turns
 * the camera into one view-projection matrix, which culls the renderers, places the vertices and
 * goes on to the effects. CollectMeshes sorts what is left into a list per shape, and Draw splits
 * round shapes by their size on screen between a fine and a coarse mesh. MeshInstance's memory
 * layout, the attribute setup in BuildMesh and the shader inputs must agree.
 */
#include "app/desktop/scene_renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/services/application.h"

namespace app::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;
// The stride of the instance attributes in floats, 16 + 4. Draw uploads MeshInstance structs as
// they are, so a field added there must change this too.
constexpr int kInstanceFloats = 20;  // a matrix and a colour
constexpr float kCoarsePixels = 40;  // round shapes smaller than this on screen use the coarse mesh

// Lower quality levels draw round shapes coarse from further up close (level 0: always).
float CoarsePixels(int qualityLevel) {
    // The highest level keeps the 40 pixel limit and each level below adds another 40, so one
    // below the highest switches at 80. Level 0 returns a limit no shape reaches, which makes
    // everything round coarse.
    int level = std::clamp(qualityLevel, 0, eng::ApplicationService::kMaxQualityLevel);
    if (level == 0) return 1e9f;
    return kCoarsePixels * static_cast<float>(1 + eng::ApplicationService::kMaxQualityLevel - level);
}

// aModel takes locations 2 to 5, one per column, which is why the colour sits at 6. For the
// normal, an axis scaled by 2 is divided by 4 and multiplied by 2, leaving the 1/2 a normal needs.
// The 1e-8 floor avoids a division by zero on an axis flattened to nothing. The result is not unit
// length; the fragment shader normalizes it.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The model matrix is a rotation times a scale, so dividing by the squared scale gives
    // the normal matrix without an inverse per vertex.
    mat3 m = mat3(aModel);
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    vNormal = m * (aNormal / scale2);
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus sign. With an ambient of 0.45 a face
// turned away keeps 0.45 of its colour and one square to the light gets all of it. The ground
// alternates between 0.93 and 1.0 brightness in cells 10 units wide. Fog rises linearly from
// uFog.x to uFog.y and leaves alpha alone.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uGround;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = uAmbient + (1.0 - uAmbient) * max(dot(n, -uLightDir), 0.0);
    vec3 base = vColor.rgb;
    if (uGround == 1) {
        vec2 cell = floor(vWorld.xz / 10.0);
        float checker = mod(cell.x + cell.y, 2.0);
        base *= 0.93 + 0.07 * checker;
    }
    vec3 lit = base * light;
    float fog = clamp((distance(vWorld, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// gl_Position.w is the depth in front of the camera, so a point shrinks with distance as a solid
// object would. The 0.01 floor keeps the division valid for points at or behind the eye.
const char* kPointVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProj;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.01), 1.0, 256.0);
    vColor = aColor;
}
)";

// uRound cuts the square point down to a disc. It must be 0 for line strips, where gl_PointCoord
// has no defined value.
const char* kPointFragment = R"(#version 330 core
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    if (uRound == 1 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = vColor;
}
)";

// Returns 0 on failure with the driver's log in `error`, cut to what fits in 1024 bytes; otherwise
// the caller owns the shader.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it, so the program keeps both until it is deleted
    // itself and nobody has to track them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Vertex lists are position + normal, 6 floats a vertex.
struct MeshData {
    std::vector<float> v;
    std::vector<unsigned> i;
    // Returns the index of the vertex just added, for use in `i`: after the first call v holds 6
    // floats, giving 6 / 6 - 1 = 0.
    unsigned Add(eng::Vector3 p, eng::Vector3 n) {
        // One float at a time: GCC 12 at -O3 takes an insert of the list into an empty vector
        // for a write past its end and stops a -Werror build with a false -Wstringop-overflow.
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z}) v.push_back(f);
        return static_cast<unsigned>(v.size() / 6 - 1);
    }
    // Takes the corners in order around the edge and splits the quad along a-c; corners given
    // crosswise would fold it.
    void Quad(unsigned a, unsigned b, unsigned c, unsigned d) { i.insert(i.end(), {a, b, c, a, c, d}); }
};

// A cube of side 1 around the origin. Every face has its own four vertices, 24 in all, because
// shared corners could hold only one normal and the edges would shade as if rounded.
MeshData BoxMesh() {
    MeshData m;
    const eng::Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const eng::Vector3& n : normals) {
        // Two axes across the face.
        eng::Vector3 u = std::fabs(n.y) > 0.5f ? eng::Vector3{1, 0, 0} : eng::Vector3{0, 1, 0};
        // n and u must not be parallel or this cross product is zero and the face collapses, so
        // the top and bottom faces take x for u instead of y.
        eng::Vector3 w = eng::Vector3::Cross(n, u);
        eng::Vector3 c = n * 0.5f;
        unsigned a = m.Add(c - u * 0.5f - w * 0.5f, n);
        unsigned b = m.Add(c + u * 0.5f - w * 0.5f, n);
        unsigned d = m.Add(c + u * 0.5f + w * 0.5f, n);
        unsigned e = m.Add(c - u * 0.5f + w * 0.5f, n);
        m.Quad(a, b, d, e);
    }
    return m;
}

// A surface of revolution around y: rings of (radius, y, normal radius, normal y).
MeshData Revolve(const std::vector<std::array<float, 4>>& profile, int segments) {
    // Each ring stores segments + 1 vertices, the last at the place of the first, so the closing
    // quad needs no wrap-around in its indices.
    MeshData m;
    for (std::size_t r = 0; r < profile.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cs = std::cos(a), sn = std::sin(a);
            const auto& p = profile[r];
            m.Add({p[0] * cs, p[1], p[0] * sn}, eng::Vector3{p[2] * cs, p[3], p[2] * sn}.normalized());
        }
    // Vertex index from ring and step. With 14 segments a ring holds 15 vertices, so ring 2, step
    // 3 is vertex 33.
    auto at = [&](std::size_t r, int s) { return static_cast<unsigned>(r * (segments + 1) + s); };
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) m.Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    return m;
}

// Adds a flat disc as a fan around a centre vertex. The rim gets vertices of its own, since those
// of the side have normals pointing outwards rather than along y.
void Cap(MeshData& m, float y, float radius, int segments, float ny) {
    unsigned centre = m.Add({0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        unsigned k = m.Add({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
        // The first rim vertex has no predecessor, so triangles start with the second; k - 1 is
        // right only because the rim vertices are added one after another.
        if (s > 0) m.i.insert(m.i.end(), {centre, k - 1, k});
    }
}

MeshData SphereMesh(float radius, float halfLength, int rings, int segments) {
    // Hemispheres joined by a straight part of 2 * halfLength (0 for a sphere).
    std::vector<std::array<float, 4>> profile;
    // Walks from the bottom pole (phi = -90 degrees) to the top one, pushing the lower half down
    // and the upper half up by halfLength.
    for (int r = 0; r <= rings; ++r) {
        float phi = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        float y = radius * std::sin(phi);
        float offset = r * 2 < rings ? -halfLength : halfLength;
        // An even ring count has a ring exactly on the equator. It goes in twice, once at each end
        // of the straight part, so 8 rings give 10 profile rows. For a sphere the two coincide and
        // the band between them has no area.
        if (rings % 2 == 0 && r * 2 == rings) {
            profile.push_back({radius, -halfLength, 1, 0});
            profile.push_back({radius, halfLength, 1, 0});
            continue;
        }
        profile.push_back({radius * std::cos(phi), y + offset, std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, segments);
}

// Radius 0.5 and y from -1 to 1, so the unit cylinder is 2 high. The caps use the side's 24
// segments so that their rims meet without gaps.
MeshData CylinderMesh() {
    MeshData m = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 24);
    Cap(m, 1, 0.5f, 24, 1);
    Cap(m, -1, 0.5f, 24, -1);
    return m;
}

// `half` is half the side: 5 gives the 10 by 10 plane shape, and 1 gives the ground mesh, which
// can then be scaled directly by half extents.
MeshData PlaneMesh(float half) {
    MeshData m;
    unsigned a = m.Add({-half, 0, -half}, {0, 1, 0});
    unsigned b = m.Add({half, 0, -half}, {0, 1, 0});
    unsigned c = m.Add({half, 0, half}, {0, 1, 0});
    unsigned d = m.Add({-half, 0, half}, {0, 1, 0});
    m.Quad(a, b, c, d);
    return m;
}

}  // namespace

// Sets only the diagonal, so it depends on a new Mat4 starting as all zeros, as PerspectiveMatrix
// does too.
Mat4 Mat4::Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

// Matrices act on column vectors: a * b applies b first, so projection * view is the order Draw
// needs.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

// The inverse of the camera's placement, had without a general inversion: the camera's axes become
// the rows, and the last column is minus the position measured along them. This needs a unit
// quaternion. An unrotated camera at (0, 0, -10) puts the world origin at z = 10, so +z is
// forward.
Mat4 ViewMatrix(eng::Vector3 p, eng::Quaternion q) {
    eng::Vector3 axes[3] = {q * eng::Vector3{1, 0, 0}, q * eng::Vector3{0, 1, 0}, q * eng::Vector3{0, 0, 1}};
    Mat4 v = Mat4::Identity();
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = axes[row].x;
        v.at(row, 1) = axes[row].y;
        v.at(row, 2) = axes[row].z;
        v.at(row, 3) = -eng::Vector3::Dot(axes[row], p);
    }
    return v;
}

// `fov` is the full vertical angle in degrees; dividing by 360 rather than 180 gives the half
// angle, so 90 degrees makes t = 1. n and f must differ.
Mat4 PerspectiveMatrix(float fov, float aspect, float n, float f) {
    Mat4 p;
    float t = 1.0f / std::tan(fov * kPi / 360.0f);
    p.at(0, 0) = t / (aspect > 0 ? aspect : 1);
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    // Copies view z into w. After the division by w, z = n lands on -1 and z = f on 1, the depth
    // range OpenGL clips to.
    p.at(3, 2) = 1;
    return p;
}

// Rotates the scaled axes, then stretches each by the renderer's own size, so the columns stay
// perpendicular. The lit vertex shader's shortcut for normals depends on that.
Mat4 RendererMatrix(const eng::MeshRenderer& r) {
    const eng::Transform& t = r.transform();
    eng::Quaternion q = t.rotation();
    eng::Vector3 s = t.lossyScale();
    eng::Vector3 axes[3] = {q * eng::Vector3{s.x, 0, 0}, q * eng::Vector3{0, s.y, 0}, q * eng::Vector3{0, 0, s.z}};
    eng::Vector3 origin = t.TransformPoint(r.center);
    // The translation is the renderer's centre taken through the transform, not the object's
    // origin, so an offset centre turns and scales with the object.
    Mat4 m = Mat4::Identity();
    const float size[3] = {r.size.x, r.size.y, r.size.z};
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = axes[c].x * size[c];
        m.at(1, c) = axes[c].y * size[c];
        m.at(2, c) = axes[c].z * size[c];
    }
    m.at(0, 3) = origin.x;
    m.at(1, 3) = origin.y;
    m.at(2, 3) = origin.z;
    return m;
}

// The planes come in pairs for x, y and z. A point is inside a pair when -w <= x <= w, which is w
// + x >= 0 and w - x >= 0, so each plane faces inwards.
Frustum::Frustum(const Mat4& viewProj) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float p[4];
        for (int c = 0; c < 4; ++c) p[c] = viewProj.at(3, c) + sign * viewProj.at(row, c);
        // Unit-length normals make the plane equation a distance in world units, which Sees needs
        // to compare it with a radius.
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len <= 0) len = 1;
        for (int c = 0; c < 4; ++c) planes[i][c] = p[c] / len;
    }
}

// Rejects a sphere only when it lies wholly behind one plane. Near a corner of the view a sphere
// outside may still pass, which costs a draw but never drops something visible.
bool Frustum::Sees(eng::Vector3 centre, float radius) const {
    for (const auto& p : planes)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

void CollectMeshes(eng::Engine& engine, std::array<std::vector<MeshInstance>, eng::kPrimitiveShapeCount>& out,
                   const Frustum* frustum) {
    // Clearing keeps the lists' capacity, so a caller that reuses them each frame seldom
    // allocates.
    for (auto& list : out) list.clear();
    for (eng::MeshRenderer* r : engine.FindObjectsOfType<eng::MeshRenderer>()) {
        if (!r->enabled() || r->color.a <= 0) continue;
        // A negative shape value turns into a huge index here, so the one bound check below covers
        // both ends.
        auto shape = static_cast<std::size_t>(r->shape);
        if (shape >= out.size()) continue;
        Mat4 model = RendererMatrix(*r);
        if (frustum) {
            // A sphere around the primitive: its unit half-diagonal times the largest axis.
            float longest = 0;
            for (int c = 0; c < 3; ++c)
                longest = std::max(longest, model.at(0, c) * model.at(0, c) + model.at(1, c) * model.at(1, c) +
                                                model.at(2, c) * model.at(2, c));
            float radius = eng::MeshRenderer::UnitExtents(r->shape).magnitude() * std::sqrt(longest);
            if (!frustum->Sees({model.at(0, 3), model.at(1, 3), model.at(2, 3)}, radius)) continue;
        }
        out[shape].push_back({model, r->color});
    }
}

// Records a mesh's whole vertex layout in its VAO, so drawing needs only that bound. The element
// buffer binding is part of the VAO and must be made while it is bound; the array buffer is
// remembered separately by each glVertexAttribPointer call.
void SceneRenderer::BuildMesh(Mesh& mesh, const std::vector<float>& v, const std::vector<unsigned>& i) {
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(unsigned)), i.data(),
                 GL_STATIC_DRAW);
    mesh.indexCount = static_cast<int>(i.size());
    glGenBuffers(1, &mesh.instances);
    // This buffer gets no data here. The attribute pointers keep its name, so the draw functions
    // can refill it without repeating the layout.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        // Divisor 1 moves on once per instance instead of once per vertex, so all the vertices of
        // a copy share one matrix and colour.
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(16 * sizeof(float)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
}

// A failure in the second program leaves the first one alive; Shutdown still frees it, since it
// tests each object separately.
bool SceneRenderer::Init(std::string& error) {
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    if (!litProgram_) return false;
    pointProgram_ = Link(kPointVertex, kPointFragment, error);
    if (!pointProgram_) return false;

    auto build = [&](eng::PrimitiveShape shape, const MeshData& m) {
        BuildMesh(meshes_[static_cast<std::size_t>(shape)], m.v, m.i);
    };
    build(eng::PrimitiveShape::Box, BoxMesh());
    build(eng::PrimitiveShape::Sphere, SphereMesh(0.5f, 0, 8, 14));
    build(eng::PrimitiveShape::Cylinder, CylinderMesh());
    build(eng::PrimitiveShape::Plane, PlaneMesh(5));
    build(eng::PrimitiveShape::Capsule, SphereMesh(0.5f, 0.5f, 8, 14));
    // Only spheres and capsules get a coarse mesh: 70 triangles against 252. The other slots keep
    // a VAO of 0, which Draw reads as having no far version.
    auto coarse = [&](eng::PrimitiveShape shape, const MeshData& m) {
        BuildMesh(farMeshes_[static_cast<std::size_t>(shape)], m.v, m.i);
    };
    coarse(eng::PrimitiveShape::Sphere, SphereMesh(0.5f, 0, 4, 7));
    coarse(eng::PrimitiveShape::Capsule, SphereMesh(0.5f, 0.5f, 4, 7));
    MeshData ground = PlaneMesh(1);
    BuildMesh(ground_, ground.v, ground.i);

    glGenVertexArrays(1, &pointVao_);
    glBindVertexArray(pointVao_);
    glGenBuffers(1, &pointBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glEnableVertexAttribArray(0);
    // Point vertices are 8 floats: position, colour from offset 3 and size at offset 7.
    // DrawEffects must append its data in that order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Shutdown() {
    auto drop = [](Mesh& m) {
        if (!m.vao) return;
        glDeleteVertexArrays(1, &m.vao);
        unsigned buffers[3] = {m.vertices, m.indices, m.instances};
        glDeleteBuffers(3, buffers);
        // Zeroing the names makes a second Shutdown harmless and lets Init build everything anew.
        m = {};
    };
    for (Mesh& m : meshes_) drop(m);
    for (Mesh& m : farMeshes_) drop(m);
    drop(ground_);
    if (pointVao_) glDeleteVertexArrays(1, &pointVao_);
    if (pointBuffer_) glDeleteBuffers(1, &pointBuffer_);
    pointVao_ = pointBuffer_ = 0;
    if (litProgram_) glDeleteProgram(litProgram_);
    if (pointProgram_) glDeleteProgram(pointProgram_);
    litProgram_ = pointProgram_ = 0;
}

void SceneRenderer::Draw(eng::Engine& engine, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    eng::Camera* camera = eng::Camera::main();
    // Leaving here on a zero height also protects the aspect division below.
    if (!camera || width <= 0 || height <= 0) {
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    eng::Color sky = camera->backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // content may be mirrored by negative scales
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const eng::Transform& eye = camera->transform();
    // The limits keep the near plane in front of the eye and the depth range at least 1 wide, so
    // the projection never divides by zero.
    float nearPlane = std::max(0.01f, camera->nearClipPlane);
    float farPlane = std::max(nearPlane + 1, camera->farClipPlane);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = PerspectiveMatrix(camera->fieldOfView, aspect, nearPlane, farPlane) *
                    ViewMatrix(eye.position(), eye.rotation());
    eng::Vector3 cameraPos = eye.position();

    glUseProgram(litProgram_);
    glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    eng::Vector3 light = eng::Vector3{-0.35f, -1.0f, 0.45f}.normalized();
    glUniform3f(glGetUniformLocation(litProgram_, "uLightDir"), light.x, light.y, light.z);
    glUniform1f(glGetUniformLocation(litProgram_, "uAmbient"), 0.45f);
    glUniform3f(glGetUniformLocation(litProgram_, "uCamera"), cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform3f(glGetUniformLocation(litProgram_, "uFogColor"), sky.r, sky.g, sky.b);
    // With a far plane at 1000 fog starts at 350 and is complete at 1000, so objects have faded
    // into the background colour by the time the far plane clips them.
    glUniform2f(glGetUniformLocation(litProgram_, "uFog"), farPlane * 0.35f, farPlane);
    int groundFlag = glGetUniformLocation(litProgram_, "uGround");

    // The ground: the top surface of each ground collider (screens without one, such as
    // the menus, show only their camera's background).
    glUniform1i(groundFlag, 1);
    for (eng::GroundCollider* g : engine.FindObjectsOfType<eng::GroundCollider>())
        if (g->enabled()) DrawGround(g->transform().TransformPoint(g->center), g->size.x * 0.5f, g->size.z * 0.5f);
    glUniform1i(groundFlag, 0);

    Frustum frustum(viewProj);
    CollectMeshes(engine, batches_, &frustum);
    float projScale = 1.0f / std::tan(camera->fieldOfView * kPi / 360.0f);
    // At 90 degrees and a height of 1080 this is 540: an object 1 unit wide covers 540 pixels at
    // distance 1 and 54 at distance 10.
    float pixelsPerUnit = projScale * static_cast<float>(height) * 0.5f;  // at one metre
    auto* app = engine.Find<eng::ApplicationService>();
    // Without an application service the highest quality level is assumed.
    float coarsePixels = CoarsePixels(app ? app->qualityLevel() : eng::ApplicationService::kMaxQualityLevel);
    auto draw = [&](const Mesh& mesh, const std::vector<MeshInstance>& list) {
        if (list.empty()) return;
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        // Each draw replaces the buffer's whole storage, so the driver need not wait for an
        // earlier draw that still reads the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)), list.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        stats_.meshes += static_cast<int>(list.size());
        ++stats_.drawCalls;
    };
    for (std::size_t s = 0; s < batches_.size(); ++s) {
        if (!farMeshes_[s].vao) {
            draw(meshes_[s], batches_[s]);
            continue;
        }
        // Round shapes far away, a few pixels across, take the coarse mesh: a field of
        // bushes then costs a fraction of its triangles.
        nearList_.clear();
        farList_.clear();
        for (const MeshInstance& m : batches_[s]) {
            eng::Vector3 centre{m.model.at(0, 3), m.model.at(1, 3), m.model.at(2, 3)};
            // The absolute parts of a column add up to at least its length, so this can overrate a
            // rotated shape, which errs towards the fine mesh. At 540 pixels per unit an unrotated
            // sphere of width 1 is 27 pixels at distance 20 and goes coarse under a limit of 40;
            // at distance 10 it is 54 and stays fine.
            float size = 0;
            for (int c = 0; c < 3; ++c)
                size = std::max(size, std::fabs(m.model.at(0, c)) + std::fabs(m.model.at(1, c)) + std::fabs(m.model.at(2, c)));
            // The floor avoids dividing by zero when the camera sits at a shape's centre.
            float distance = std::max(0.1f, eng::Vector3::Distance(centre, cameraPos));
            (size * pixelsPerUnit / distance < coarsePixels ? farList_ : nearList_).push_back(m);
        }
        draw(meshes_[s], nearList_);
        draw(farMeshes_[s], farList_);
    }

    // Effects come last because they blend over, and are depth tested against, what is already
    // drawn.
    DrawEffects(engine, viewProj, projScale, height);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

// Expects the lit program in use with uGround set to 1, as Draw leaves it. The ground mesh reaches
// from -1 to 1, so the half extents serve directly as scale.
void SceneRenderer::DrawGround(eng::Vector3 centre, float halfX, float halfZ) {
    MeshInstance ground{Mat4::Identity(), {0.40f, 0.56f, 0.28f, 1}};
    ground.model.at(0, 0) = std::clamp(halfX, 0.0f, 20000.0f);
    ground.model.at(2, 2) = std::clamp(halfZ, 0.0f, 20000.0f);
    ground.model.at(0, 3) = centre.x;
    ground.model.at(1, 3) = centre.y - 0.01f;  // under anything laid flat on it
    ground.model.at(2, 3) = centre.z;
    glBindVertexArray(ground_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ground_.instances);
    glBufferData(GL_ARRAY_BUFFER, sizeof ground, &ground, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, ground_.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
}

// Gathers particles and then trails into one vertex list, uploads it once and draws ranges of it.
// The particles must come first, since their draw starts at vertex 0.
void SceneRenderer::DrawEffects(eng::Engine& engine, const Mat4& viewProj, float projScale, int height) {
    pointData_.clear();
    for (eng::ParticleSystem* ps : engine.FindObjectsOfType<eng::ParticleSystem>()) {
        auto* renderer = ps->gameObject().GetComponent<eng::ParticleSystemRenderer>();
        if (!ps->enabled() || (renderer && !renderer->enabled())) continue;
        eng::Color c = ps->startColor;
        if (renderer) c = {c.r * renderer->color.r, c.g * renderer->color.g, c.b * renderer->color.b, c.a * renderer->color.a};
        float life = std::max(0.001f, ps->startLifetime);
        for (const auto& p : ps->particles()) {
            // Alpha falls linearly with age: halfway through its life a particle has half its
            // alpha, and past the end it stays at 0. The floor on `life` avoids a division by
            // zero.
            float fade = 1 - std::min(1.0f, p.age / life);
            pointData_.insert(pointData_.end(),
                              {p.position.x, p.position.y, p.position.z, c.r, c.g, c.b, c.a * fade, ps->startSize});
        }
    }
    // Has to be counted before the trails are appended, or their points would be drawn as
    // particles as well.
    auto pointCount = static_cast<GLsizei>(pointData_.size() / 8);
    stats_.particles = pointCount;

    std::vector<std::pair<GLint, GLsizei>> strips;
    for (eng::TrailRenderer* t : engine.FindObjectsOfType<eng::TrailRenderer>()) {
        if (!t->enabled() || t->points().size() < 2) continue;
        // The strip's start in vertices, not floats: after 10 particles a trail of 5 points
        // becomes the range (10, 5). Separate ranges keep one trail from being joined to the next.
        auto first = static_cast<GLint>(pointData_.size() / 8);
        for (const eng::Vector3& p : t->points())
            pointData_.insert(pointData_.end(), {p.x, p.y, p.z, t->color.r, t->color.g, t->color.b, t->color.a, t->width});
        strips.emplace_back(first, static_cast<GLsizei>(t->points().size()));
    }
    if (pointData_.empty()) return;

    glUseProgram(pointProgram_);
    glUniformMatrix4fv(glGetUniformLocation(pointProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    glUniform1f(glGetUniformLocation(pointProgram_, "uPixelsPerUnit"), projScale * static_cast<float>(height) * 0.5f);
    // Without this, core OpenGL ignores the gl_PointSize written by the vertex shader.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pointData_.size() * sizeof(float)), pointData_.data(),
                 GL_STREAM_DRAW);
    // Effects still test depth but do not write it, so a faint particle cannot hide another one
    // drawn after it.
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
    // Must be restored before the next frame, because glClear leaves the depth buffer untouched
    // while depth writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_PROGRAM_POINT_SIZE);
}

}  // namespace app::desktop
