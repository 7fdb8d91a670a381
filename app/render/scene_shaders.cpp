#include "app/render/scene_shaders.h"

namespace app::render::shaders {

std::string Specialised(const char* source, int shadowTaps, int surface, bool soilFade) {
    std::string text = source;
    std::size_t line = text.find('\n') + 1;  // after the version line
    text.insert(line, "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n#define SURFACE " +
                          std::to_string(surface) + "\n#define SOIL_FADE " + (soilFade ? "1" : "0") + "\n");
    return text;
}

// The ground's hills rise outside the flat play area (uFlat: x and z of its corners) and
// fade in over 40 m, so nothing placed on the flat physics ground floats or sinks.
#define FARMSIM_RELIEF                                                                          \
    "uniform vec4 uFlat;\n"                                                                     \
    "float Hills(vec2 p) {\n"                                                                   \
    "    return 1.8 + 1.3 * sin(p.x * 0.021 + 1.3) * sin(p.y * 0.017 + 0.4)\n"                  \
    "         + 0.6 * sin(p.x * 0.047 + p.y * 0.033 + 2.0) + 0.25 * sin(p.x * 0.11 - p.y * 0.09);\n" \
    "}\n"                                                                                       \
    "float Relief(vec2 p) {\n"                                                                  \
    "    vec2 outside = max(max(uFlat.xy - p, p - uFlat.zw), vec2(0.0));\n"                     \
    "    return Hills(p) * smoothstep(0.0, 40.0, length(outside));\n"                           \
    "}\n"

// The lit programs are built once per shadow filter and surface: SHADOW_TAPS (0 none, 1,
// or 4) and SURFACE are defined ahead of the code (see Specialised). A software GL runs
// every side of a branch for every pixel, so what a pixel does not need is left out of
// its program rather than skipped at run time.
//
// Light is worked out per corner: the sun's angle, the sky and ground ambient and the fog
// are smooth over low-poly faces and the ground's metres-wide cells, so a pixel keeps only
// the surface texture and the shadow lookup (the full-screen ground is the view's main
// cost). Both lit programs share this corner code and the pixel code below.
#define FARMSIM_LIGHT_CORNER                                                                \
    "uniform mat4 uViewProj;\n"                                                             \
    "uniform mat4 uLightViewProj;\n"                                                        \
    "uniform vec3 uLightDir;\n"                                                             \
    "uniform vec3 uSun;\n"                                                                  \
    "uniform vec3 uSkyAmbient;\n"                                                           \
    "uniform vec3 uGroundAmbient;\n"                                                        \
    "uniform vec3 uCamera;\n"                                                               \
    "uniform vec2 uFog;\n"                                                                  \
    "out vec3 vLight;\n"                                                                    \
    "out vec3 vAmbient;\n"                                                                  \
    "out vec3 vSunlight;\n"                                                                 \
    "out float vFog;\n"                                                                     \
    "void Light(vec3 world, vec3 normal) {\n"                                               \
    "    vec3 n = normalize(normal);\n"                                                     \
    "    vec3 toEye = uCamera - world;\n"                                                   \
    /* Faces are drawn from both sides (content may be mirrored): light the side we see. */ \
    "    if (dot(n, toEye) < 0.0) n = -n;\n"                                                \
    "    vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);\n"                   \
    "    vSunlight = uSun * max(dot(n, -uLightDir), 0.0);\n"                                \
    "    float fog = clamp((length(toEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n"      \
    "    vFog = fog * fog * (3.0 - 2.0 * fog);\n"                                           \
    /* The sun's projection is orthographic: no divide by w. */                             \
    "    vLight = (uLightViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;\n"                   \
    "    gl_Position = uViewProj * vec4(world, 1.0);\n"                                     \
    "}\n"

#define FARMSIM_LIGHT_PIXEL                                                                 \
    "in vec3 vLight;\n"                                                                     \
    "in vec3 vAmbient;\n"                                                                   \
    "in vec3 vSunlight;\n"                                                                  \
    "in float vFog;\n"                                                                      \
    "uniform vec3 uFogColor;\n"                                                             \
    "uniform float uShadowTexel;\n"                                                         \
    "uniform sampler2D uNoise;\n"                                                           \
    "uniform sampler2DShadow uShadow;\n"                                                    \
    "out vec4 fragColor;\n"                                                                 \
    "float Sunlit() {\n"                                                                    \
    "#if SHADOW_TAPS == 0\n"                                                                \
    "    return 1.0;\n"                                                                     \
    "#else\n"                                                                               \
    /* Outside the map (far from the camera) is sunlit: a step, not a branch per pixel. */  \
    "    vec3 inside = step(vec3(0.0), vLight) * step(vLight, vec3(1.0));\n"                \
    "#if SHADOW_TAPS == 1\n"                                                                \
    "    float lit = texture(uShadow, vLight);\n"                                           \
    "#else\n"                                                                               \
    /* Percentage-closer filtering over four taps, each itself a 2x2 filtered compare: */   \
    /* a soft edge three texels wide. Only where the middle tap falls on an edge: wholly */ \
    /* lit or shadowed ground (most of it) takes one look-up. */                            \
    "    float lit = texture(uShadow, vLight);\n"                                           \
    "    if (lit > 0.0 && lit < 1.0) {\n"                                                   \
    "        vec2 o = vec2(0.75 * uShadowTexel, 0.25 * uShadowTexel);\n"                    \
    "        lit = 0.25 * (texture(uShadow, vLight + vec3(-o.x, o.y, 0.0)) +\n"             \
    "                      texture(uShadow, vLight + vec3(o.x, -o.y, 0.0)) +\n"             \
    "                      texture(uShadow, vLight + vec3(-o.y, -o.x, 0.0)) +\n"            \
    "                      texture(uShadow, vLight + vec3(o.y, o.x, 0.0)));\n"              \
    "    }\n"                                                                               \
    "#endif\n"                                                                              \
    "    return mix(1.0, lit, inside.x * inside.y * inside.z);\n"                           \
    "#endif\n"                                                                              \
    "}\n"                                                                                   \
    "vec4 Shade(vec3 base, float alpha) {\n"                                                \
    "    vec3 lit = base * (vAmbient + vSunlight * Sunlit());\n"                            \
    "    return vec4(sqrt(mix(lit, uFogColor, vFog)), alpha);\n"                            \
    "}\n"

// The fields' worked soil as the ground shows it from a texture (alpha 0 where there is
// none; x and z of its corner, and 1 / its size in metres): its colour with the clods and
// rows of the models' field-soil surface. `close` is the pixel's close look at the noise.
// Nearer the camera than uSoilNear metres the soil's models are drawn instead.
#define FARMSIM_SOIL_LOOK                                                                     \
    "uniform sampler2D uSoil;\n"                                                              \
    "uniform vec4 uSoilArea;\n"                                                               \
    "uniform vec3 uCamera;\n"                                                                 \
    "uniform float uSoilNear;\n"                                                              \
    "float FromCamera(vec2 place) { return length(vec3(place.x, 0.0, place.y) - uCamera); }\n" \
    "vec3 SoilClods(vec3 soil, vec2 place, vec4 close) {\n"                                   \
    "    return soil * (0.83 + 0.24 * close.r) * (0.9 + 0.1 * sin(place.x * 6.2832));\n"      \
    "}\n"                                                                                    \
    "vec4 SoilLook(vec2 place, vec4 close) {\n"                                               \
    "    vec4 soil = texture(uSoil, (place - uSoilArea.xy) * uSoilArea.zw);\n"                \
    "    return vec4(SoilClods(soil.rgb, place, close), soil.a);\n"                           \
    "}\n"

const char* const kLitVertex = "#version 330 core\n" FARMSIM_LIGHT_CORNER R"(
#if SOIL_FADE
// The fields' ground-hugging models fade, over the last metres before uSoilNear, into what
// the ground shows from there on. The soil texture's colour and the fade are smooth over a
// tile, so they are worked out per corner: the pixels pay only for the clods and rows.
uniform sampler2D uSoil;
uniform vec4 uSoilArea;
uniform float uSoilNear;
out vec4 vSoil;  // the soil texture's colour, and how far the ground's look has taken over
const float kFadeMetres = 6.0;
void FadeIntoSoil(vec3 world) {
    vec4 soil = textureLod(uSoil, (world.xz - uSoilArea.xy) * uSoilArea.zw, 0.0);
    float fromCamera = length(vec3(world.x, 0.0, world.z) - uCamera);
    vSoil = vec4(soil.rgb, smoothstep(uSoilNear - kFadeMetres, uSoilNear, fromCamera) * soil.a);
}
#else
void FadeIntoSoil(vec3 world) {}
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
// A model's parts that share a mesh carry their colours in its corners; white elsewhere.
layout(location = 7) in vec4 aTint;
out vec2 vPlace;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    // The model matrix is a rotation times a scale, so dividing by the squared scale gives
    // the normal matrix without an inverse per vertex.
    mat3 m = mat3(aModel);
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    Light(world.xyz, m * (aNormal / scale2));
    vPlace = world.xz;
    vColor = aColor * aTint;
    FadeIntoSoil(world.xyz);
}
)";

const char* const kLitFragment = "#version 330 core\n" FARMSIM_LIGHT_PIXEL FARMSIM_SOIL_LOOK R"(
in vec2 vPlace;
in vec4 vColor;

// SURFACE: 0 plain colour, 1 grass, 2 dirt road, 3 field soil. Two looks at the noise
// image, one wide and one close, are all a surface needs.
vec3 Surface(vec3 base) {
#if SURFACE == 0
    return base;
#else
    vec4 wide = texture(uNoise, vPlace * 0.021);
    vec4 close = texture(uNoise, vPlace * 0.37);
#if SURFACE == 1
    // grass: patches of lighter, yellower grass and tufts
    vec3 c = mix(base, base * vec3(1.2, 1.1, 0.6), smoothstep(0.45, 0.8, wide.r));
    return c * (0.74 + 0.2 * wide.g + 0.28 * close.b);
#elif SURFACE == 2
    // dirt road: two wheel ruts, pebbles
    float rut = smoothstep(0.0, 0.5, abs(fract(vPlace.x / 4.0) - 0.5));
    vec3 c = base * (0.8 + 0.2 * wide.r + 0.16 * close.g) * (0.9 + 0.1 * rut);
    return mix(c, base * 1.25, smoothstep(0.76, 0.84, close.a));
#else
    // field soil: clods and rows
    float rows = 0.9 + 0.1 * sin(vPlace.x * 6.2832);
    return base * (0.72 + 0.22 * wide.b + 0.24 * close.r) * rows;
#endif
#endif
}

#if SOIL_FADE
// The fields' ground-hugging models (SOIL_FADE): their own look gives way (vSoil.a) to the
// ground's from beyond uSoilNear, the soil texture's colour with its clods and rows lit as
// flat ground, so no line shows where the models stop and the texture begins.
in vec4 vSoil;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uLightDir;
void main() {
    float sun = Sunlit();
    vec3 own = Surface(vColor.rgb) * (vAmbient + vSunlight * sun);
    vec3 soil = SoilClods(vSoil.rgb, vPlace, texture(uNoise, vPlace * 0.37));
    vec3 ground = soil * (uSkyAmbient + uSun * (max(-uLightDir.y, 0.0) * sun));
    fragColor = vec4(sqrt(mix(mix(own, ground, vSoil.a), uFogColor, vFog)), vColor.a);
}
#else
void main() { fragColor = Shade(Surface(vColor.rgb), vColor.a); }
#endif
)";

// The ground's grid: its corners are metres apart, closer than the wide grass patches, so
// the patches' tint is looked up per corner and a pixel reads only the close tufts.
const char* const kGroundVertex = "#version 330 core\n" FARMSIM_RELIEF FARMSIM_LIGHT_CORNER R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform sampler2D uNoise;
out vec2 vPlace;
out vec3 vPatch;
out float vShade;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    world.y += Relief(world.xz);
    float e = 1.0;
    float dx = Relief(world.xz + vec2(e, 0.0)) - Relief(world.xz - vec2(e, 0.0));
    float dz = Relief(world.xz + vec2(0.0, e)) - Relief(world.xz - vec2(0.0, e));
    Light(world.xyz, vec3(-dx / (2.0 * e), 1.0, -dz / (2.0 * e)));
    // Grass: patches of lighter, yellower grass (from a smaller mip, as the corners sample
    // it sparsely), and tufts in the pixels.
    vec4 wide = textureLod(uNoise, world.xz * 0.021, 3.0);
    vPatch = mix(aColor.rgb, aColor.rgb * vec3(1.2, 1.1, 0.6), smoothstep(0.45, 0.8, wide.r));
    vShade = 0.74 + 0.2 * wide.g;
    vPlace = world.xz;
}
)";

const char* const kGroundFragment = "#version 330 core\n" FARMSIM_LIGHT_PIXEL FARMSIM_SOIL_LOOK R"(
in vec2 vPlace;
in vec3 vPatch;
in float vShade;
// Nearer than uSoilNear the soil's models are drawn, and the ground under them stays grass.
void main() {
    vec4 close = texture(uNoise, vPlace * 0.37);
    vec4 soil = SoilLook(vPlace, close);
    soil.a *= step(uSoilNear, FromCamera(vPlace));
    fragColor = Shade(mix(vPatch * (vShade + 0.28 * close.b), soil.rgb, soil.a), 1.0);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kPointVertex = R"(#version 330 core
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

const char* const kPointFragment = R"(#version 330 core
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    if (uRound == 1 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = vColor;
}
)";

const char* const kStretchVertex = R"(#version 330 core
out vec2 vPlace;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vPlace = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
in vec2 vPlace;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vPlace).rgb, 1.0); }
)";

#undef FARMSIM_RELIEF
#undef FARMSIM_LIGHT_CORNER
#undef FARMSIM_LIGHT_PIXEL
#undef FARMSIM_SOIL_LOOK

}  // namespace app::render::shaders
