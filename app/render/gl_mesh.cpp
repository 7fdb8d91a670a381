/*
 * Turns shader text into linked programs and corner lists into vertex array objects whose
 * attributes advance either per corner or per instance. A build call records the buffers and
 * attribute layout in the vertex array, so a draw needs only to bind that and give a count. The
 * instance buffer starts without storage and must be filled before drawing, either by a separate
 * upload or by the call that uploads and draws together. A zero vertex array marks an empty mesh,
 * which the upload, draw and destroy calls skip.
 */
#include "app/render/gl_mesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace app::render {

namespace {

// Also the stride of the instance attributes: 20 floats, 80 bytes, with the colour starting at
// byte 64. The assert stops the build if the struct and this layout drift apart.
constexpr int kInstanceFloats = 20;  // a matrix and a colour
static_assert(sizeof(MeshInstance) == kInstanceFloats * sizeof(float));

// The shaders are written for GL 3.3 core; WebGL 2 wants the same code as GLSL ES 3.00.
static std::string ShaderSource(const char* source) {
    std::string text = source;
#ifdef __EMSCRIPTEN__
    // Only a source that begins with exactly this text is changed, since the version directive has
    // to come first. The precisions are added because ES fragment shaders have no default for
    // float, nor for shadow samplers.
    const std::string desktop = "#version 330 core";
    if (text.compare(0, desktop.size(), desktop) == 0)
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;");
#endif
    return text;
}

// Returns a shader the caller must delete, or 0 with the compile log in `error`.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    unsigned shader = glCreateShader(type);
    std::string text = ShaderSource(source);
    const char* code = text.c_str();
    glShaderSource(shader, 1, &code, nullptr);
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

// Position and normal of the corners, from the bound vertex buffer.
void AttachCorners() {
    // Corners are 24 bytes apart with the normal at byte 12. The pointers keep the buffer bound at
    // this moment, so the vertex buffer must be bound first.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
}

// A matrix and a colour per instance, from a buffer of the mesh's own.
void AddInstanceBuffer(GlMesh& mesh) {
    glGenBuffers(1, &mesh.instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    // A matrix attribute takes four locations, one per column: 2 to 5, at bytes 0, 16, 32 and 48.
    // The divisor of 1 advances them once per instance instead of once per corner.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(16 * sizeof(float)));
    glVertexAttribDivisor(6, 1);
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error) {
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
    // Attached shaders are only marked for deletion here and go away with the program.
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

void BuildMesh(GlMesh& mesh, const std::vector<float>& v, const std::vector<unsigned>& i) {
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    AttachCorners();
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(unsigned)), i.data(),
                 GL_STATIC_DRAW);
    mesh.indexCount = static_cast<int>(i.size());
    AddInstanceBuffer(mesh);
    // The index buffer binding belongs to the vertex array, so this is unbound before other code
    // can bind another index buffer into it.
    glBindVertexArray(0);
}

void BuildTintedMesh(GlMesh& mesh, const std::vector<float>& v, const std::vector<float>& tints,
                     const std::vector<unsigned>& i) {
    BuildMesh(mesh, v, i);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.tints);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.tints);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tints.size() * sizeof(float)), tints.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kTintAttribute);
    glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

// A disabled attribute array reads this current value, which is context state and not part of any
// mesh.
void SetWhiteTint() { glVertexAttrib4f(kTintAttribute, 1, 1, 1, 1); }

void ShareMesh(GlMesh& mesh, const GlMesh& source) {
    // Old handles are dropped without being freed, so a mesh in use must be destroyed first. Tints
    // stay 0: the source's corner tints are not shared.
    mesh = {};
    if (!source.vao) return;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    mesh.vertices = source.vertices;
    mesh.indices = source.indices;
    mesh.indexCount = source.indexCount;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    AttachCorners();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    AddInstanceBuffer(mesh);
    glBindVertexArray(0);
}

void UploadInstances(const GlMesh& mesh, const MeshInstance* list, std::size_t count) {
    if (!mesh.vao) return;
    // No vertex array needs binding, as the attributes already refer to this buffer. The new data
    // replaces the old entirely.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), list, GL_STATIC_DRAW);
}

// `count` must not exceed the instances last uploaded. The vertex array stays bound afterwards.
void DrawUploaded(const GlMesh& mesh, std::size_t count) {
    if (count == 0 || !mesh.vao) return;
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

void DestroySharedMesh(GlMesh& m) {
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    // The vertex and index buffers belong to the source mesh and are left alone.
    glDeleteBuffers(1, &m.instances);
    m = {};
}

bool DrawInstanced(const GlMesh& mesh, const MeshInstance* list, std::size_t count) {
    if (count == 0 || !mesh.vao) return false;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), list, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    return true;
}

void DestroyMesh(GlMesh& m) {
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    unsigned buffers[4] = {m.vertices, m.indices, m.instances, m.tints};
    // Tints come last in the array, so a count of 3 leaves them out for an untinted mesh.
    glDeleteBuffers(m.tints ? 4 : 3, buffers);
    m = {};
}

}  // namespace app::render
