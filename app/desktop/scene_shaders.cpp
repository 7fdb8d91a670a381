/*
 * Holds the GLSL of three programs as string constants. The lit pair places each instanced vertex
 * in the world, bends the ground into hills, passes the light-space position along, then shades
 * with sun, shadow, ambient light, surface pattern and fog. The depth pair draws instances from
 * the light's view, which gives the depths that the lit fragment stage compares against. The point
 * pair turns single vertices into squares or discs sized by their distance. Attribute locations
 * are fixed in the text, so vertex layouts have to match them.
 */
#include "app/desktop/scene_shaders.h"

namespace app::desktop::shaders {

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

// The mat4 aModel fills locations 2 to 5, which is why aColor sits at 6. With uGround at 1 the
// height is added in world space and aNormal is ignored: the normal comes from the height
// difference over two units, so a rise of 0.4 gives a slope of 0.2 and the direction (-0.2, 1, 0)
// before normalizing. Otherwise a scale of 2 on an axis turns a normal's part n into 2 * n / 4,
// half of it, as a stretched surface needs; the 1e-8 floor keeps a zero scale from dividing by
// zero.
const char* const kLitVertex = "#version 330 core\n" FARMSIM_RELIEF R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uGround;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    if (uGround == 1) {
        world.y += Relief(world.xz);
        float e = 1.0;
        float dx = Relief(world.xz + vec2(e, 0.0)) - Relief(world.xz - vec2(e, 0.0));
        float dz = Relief(world.xz + vec2(0.0, e)) - Relief(world.xz - vec2(0.0, e));
        vNormal = normalize(vec3(-dx / (2.0 * e), 1.0, -dz / (2.0 * e)));
    } else {
        // The model matrix is a rotation times a scale, so dividing by the squared scale
        // gives the normal matrix without an inverse per vertex.
        mat3 m = mat3(aModel);
        vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
        vNormal = m * (aNormal / scale2);
    }
    vWorld = world.xyz;
    vColor = aColor;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Sunlit maps light space from -1..1 to 0..1 and counts points outside the shadow map as lit. The
// normal is flipped towards the camera before both sun and ambient use it, so a back face is lit
// like a front one. uLightDir points the way the light travels, hence the minus. Fog runs from
// uFog.x to uFog.y, which must differ: with 100 and 300, a distance of 200 gives half fog. The
// square root stands in for gamma encoding and comes last, so lighting and fog mix in linear
// values.
const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vLight;
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uSurface;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform sampler2D uNoise;
uniform sampler2DShadow uShadow;
out vec4 fragColor;

float Sunlit() {
    if (uShadowTaps == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    if (uShadowTaps == 1) return texture(uShadow, p);
    // Percentage-closer filtering over four taps, each itself a 2x2 filtered compare: a
    // soft edge three texels wide.
    vec2 o = vec2(0.75 * uShadowTexel, 0.25 * uShadowTexel);
    return 0.25 * (texture(uShadow, p + vec3(-o.x, o.y, 0.0)) + texture(uShadow, p + vec3(o.x, -o.y, 0.0)) +
                   texture(uShadow, p + vec3(-o.y, -o.x, 0.0)) + texture(uShadow, p + vec3(o.y, o.x, 0.0)));
}

vec3 Surface(vec3 base) {
    if (uSurface == 0) return base;
    // Two looks at the noise image, one wide and one close, are all a surface needs.
    vec4 wide = texture(uNoise, vWorld.xz * 0.021);
    vec4 close = texture(uNoise, vWorld.xz * 0.37);
    if (uSurface == 1) {  // grass: patches of lighter, yellower grass and tufts
        vec3 c = mix(base, base * vec3(1.2, 1.1, 0.6), smoothstep(0.45, 0.8, wide.r));
        return c * (0.74 + 0.2 * wide.g + 0.28 * close.b);
    }
    if (uSurface == 2) {  // dirt road: two wheel ruts, pebbles
        float rut = smoothstep(0.0, 0.5, abs(fract(vWorld.x / 4.0) - 0.5));
        vec3 c = base * (0.8 + 0.2 * wide.r + 0.16 * close.g) * (0.9 + 0.1 * rut);
        return mix(c, base * 1.25, smoothstep(0.76, 0.84, close.a));
    }
    // field soil: clods and rows
    float rows = 0.9 + 0.1 * sin(vWorld.x * 6.2832);
    return base * (0.72 + 0.22 * wide.b + 0.24 * close.r) * rows;
}

void main() {
    vec3 n = normalize(vNormal);
    // Faces are drawn from both sides (content may be mirrored): light the side we see.
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    vec3 base = Surface(vColor.rgb);
    float sun = max(dot(n, -uLightDir), 0.0) * Sunlit();
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uSun * sun);
    float d = distance(vWorld, uCamera);
    float fog = clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vec3 c = mix(lit, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(sqrt(c), vColor.a);
}
)";

// Uses the same model transform as the lit shader but without Relief, so hills raised there do not
// appear in this depth.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

// The body is empty because depth is written without a colour output.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Size shrinks with clip-space w: aSize 0.5 at 800 pixels per unit and w 20 gives 20 pixels. The
// 0.01 floor keeps w at or below zero from breaking the division. Desktop GL heeds gl_PointSize
// only while GL_PROGRAM_POINT_SIZE is enabled.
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

// gl_PointCoord runs 0..1 across the square, so dropping what lies over 0.5 from the middle leaves
// a disc.
const char* const kPointFragment = R"(#version 330 core
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    if (uRound == 1 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = vColor;
}
)";

#undef FARMSIM_RELIEF

}  // namespace app::desktop::shaders
