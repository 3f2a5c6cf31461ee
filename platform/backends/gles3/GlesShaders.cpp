#include "platform/backends/gles3/GlesShaders.h"

#include "platform/render/BlockCues.h"
#include "platform/render/Material.h"

#include <iterator>
#include <limits>

namespace Platform::Gles {

namespace {

constexpr std::string_view MESH_VERTEX = R"(#version 300 es
uniform mat4 u_viewProjection;
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(u_model) * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

// The sky's three colours, shared by the sky and by everything that fades
// into it with distance: eased from the bottom colour to the middle one over
// the lower half, and from the middle one to the top over the upper half.
// Each half eases on its own, so a pixel pays for one smoothstep, not two.
#define PLENARA_SKY_GRADIENT                                            \
    "uniform vec4 u_sky1;\n"                                            \
    "uniform vec4 u_sky2;\n"                                            \
    "uniform vec4 u_sky3;\n"                                            \
    "uniform vec2 u_viewport;\n"                                        \
    "vec3 skyAt(float y) {\n"                                           \
    "    float t = clamp(y, 0.0, 1.0);\n"                               \
    "    bool upper = t > 0.5;\n"                                       \
    "    float h = clamp(upper ? t * 2.0 - 1.0 : t * 2.0, 0.0, 1.0);\n" \
    "    vec3 from = upper ? u_sky2.rgb : u_sky3.rgb;\n"                \
    "    vec3 to = upper ? u_sky1.rgb : u_sky2.rgb;\n"                  \
    "    return mix(from, to, h * h * (3.0 - 2.0 * h));\n"              \
    "}\n"

#define PLENARA_TEXT(x) #x
#define PLENARA_NUMBER_TEXT(x) PLENARA_TEXT(x)

// Block faces are flat, so their tone is worked out per vertex. Their fade
// into the sky with distance is not straight across a face that spans many
// blocks, so it is worked out per pixel, from the offset to the camera (which
// interpolates exactly) and the sky behind the pixel; near pixels, which do
// not fade, skip it on the squared distance, before any square root.
constexpr std::string_view BLOCK_VERTEX = "#version 300 es\n"
                                          "const int MAX_SHADOWS = " PLENARA_NUMBER_TEXT(PLENARA_BLOCK_SHADOWS) ";\n" R"(
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform vec3 u_cameraPosition;
uniform vec4 _UpVector;
uniform vec4 _FrontVector;
uniform vec4 _SideVector;
uniform vec4 _Color;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform vec4 _FrontColor;
uniform vec4 _SideColor;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform float _ShadowCount;
uniform vec4 _ShadowDowns[MAX_SHADOWS];
out vec3 v_color;
out vec3 v_fromCamera;
out vec3 v_world;
out vec3 v_normal;
flat out int v_takesShadows;
// Whether any caster's shadow can fall on this face: only faces that look
// up against a caster's gravity take one, so walls and undersides, most of
// what is drawn, skip the per-pixel work.
int TakesShadows(vec3 n) {
    for (int i = 0; i < MAX_SHADOWS; ++i) {
        if (float(i) >= _ShadowCount) break;
        if (dot(n, _ShadowDowns[i].xyz) < -0.7) return 1;
    }
    return 0;
}
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    gl_Position = u_viewProjection * world;
    v_fromCamera = world.xyz - u_cameraPosition;
    v_world = world.xyz;
    vec3 n = normalize(mat3(u_model) * a_normal);
    v_normal = n;
    v_takesShadows = TakesShadows(n);
    vec3 up = _UpVector.xyz;
    vec3 front = _FrontVector.xyz;
    vec3 side = _SideVector.xyz;
    if (dot(up, up) < 0.25) {
        up = vec3(0.0, 1.0, 0.0);
        front = vec3(1.0, 0.0, 0.0);
        side = vec3(0.0, 0.0, 1.0);
    }
    // Faces take their tone from how they lie relative to the creature: the
    // squares of the three components sum to one, so bevels blend smoothly.
    float u = dot(n, up);
    float f = dot(n, front);
    float s = dot(n, side);
    vec3 tone = max(u, 0.0) * max(u, 0.0) * _TopColor.rgb + max(-u, 0.0) * max(-u, 0.0) * _BottomColor.rgb
              + f * f * _FrontColor.rgb + s * s * _SideColor.rgb;
    v_color = tone * a_color.rgb * _Color.rgb;
}
)";

// Three depth cues on top of the tone. A step of colour per block layer
// of the level, so higher reads as higher and not as further back (a top
// face counts by its own height, so a half step's top sits half a step
// below the block beside it). Soft contact shadows of the creature, the
// boxes and the diamond on the faces just below them along each one's
// gravity. And blocks that hide the creature or the diamond from the
// camera: a screen-door dither of the blocks in the faded cells, clear
// wholly around the line of sight to what they hide, so that never is.
#define PLENARA_BLOCK_CUES(SHADOWS, FADES) \
    "const int MAX_SHADOWS = " PLENARA_NUMBER_TEXT(SHADOWS) ";\n"                                \
    "const int MAX_FADES = " PLENARA_NUMBER_TEXT(FADES) ";\n"                                    \
    "uniform vec4 _LayerBands;\n"                                                                \
    "uniform float _ShadowCount;\n"                                                              \
    "uniform vec4 _ShadowCasters[MAX_SHADOWS];\n"                                                \
    "uniform vec4 _ShadowDowns[MAX_SHADOWS];\n"                                                  \
    "uniform float _FadeCount;\n"                                                                \
    "uniform vec4 _FadeCells[MAX_FADES];\n"                                                      \
    "uniform vec4 _FadeHalves[MAX_FADES];\n"                                                     \
    "uniform vec4 _SeeThroughA;\n"                                                               \
    "uniform vec4 _SeeThroughB;\n"

static_assert(PLENARA_BLOCK_SHADOWS == BlockCues::MAX_SHADOWS && PLENARA_BLOCK_FADES == BlockCues::MAX_FADES,
              "the block shader's arrays and the properties written for it");

constexpr std::string_view BLOCK_FRAGMENT =
    "#version 300 es\n"
    "precision highp float;\n" PLENARA_SKY_GRADIENT PLENARA_BLOCK_CUES(PLENARA_BLOCK_SHADOWS, PLENARA_BLOCK_FADES) R"(
uniform float _DistanceFallofStart;
uniform float _DistanceFallofEnd;
uniform vec3 u_cameraPosition;
in vec3 v_color;
in vec3 v_fromCamera;
in vec3 v_world;
in vec3 v_normal;
flat in int v_takesShadows;
out vec4 fragColor;

// x: the layer brightness is measured from, y: the step per layer, z and w its limits.
// Lower layers step down towards the dusk's slate (blue keeps more than red
// and green), higher ones up towards warm white.
vec3 layerTone(vec3 n) {
    if (_LayerBands.y == 0.0) return vec3(1.0);
    float layer = n.y > 0.9 ? v_world.y - 0.5 : floor(v_world.y - 0.25 * n.y + 0.5);
    float k = clamp(_LayerBands.y * (layer - _LayerBands.x), _LayerBands.z - 1.0, _LayerBands.w - 1.0);
    return vec3(1.0) + k * vec3(1.0, 1.0, 0.45);
}

// Caster: xyz where it meets its floor, w the shadow's radius; down: xyz its
// gravity, w how far below that point a face still takes the shadow.
float contactShadow(vec3 n) {
    float light = 1.0;
    for (int i = 0; i < MAX_SHADOWS; ++i) {
        if (float(i) >= _ShadowCount) break;
        vec3 down = _ShadowDowns[i].xyz;
        float reach = _ShadowDowns[i].w;
        float radius = _ShadowCasters[i].w;
        vec3 d = v_world - _ShadowCasters[i].xyz;
        float below = dot(d, down);
        float aside = length(d - below * down);
        // Without branches: the software renderer pays less for arithmetic
        // than for pixels going different ways.
        float lies = step(0.7, -dot(n, down)) * step(-0.05, below) * step(below, reach);
        float strength = lies * (1.0 - smoothstep(radius * 0.35, radius, aside)) * (1.0 - max(below, 0.0) / reach);
        light *= 1.0 - 0.5 * strength;
    }
    return light;
}

// How far the line of sight through this pixel passes from a point kept in sight.
float offSight(vec4 target) {
    vec3 toTarget = target.xyz - u_cameraPosition;
    vec3 sight = normalize(v_fromCamera);
    return length(toTarget - sight * dot(toTarget, sight));
}

float bayer4(vec2 p) {
    ivec2 i = ivec2(mod(p, 4.0));
    int index = i.x + 4 * i.y;
    const float pattern[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                        3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    return (pattern[index] + 0.5) / 16.0;
}

// The fade of the faded box this pixel's block is, judged a little inside
// its surface (0 when it is not faded).
float cellFade(vec3 n) {
    vec3 inside = v_world - 0.1 * n;
    for (int i = 0; i < MAX_FADES; ++i) {
        if (float(i) >= _FadeCount) break;
        if (all(lessThan(abs(inside - _FadeCells[i].xyz), _FadeHalves[i].xyz))) return _FadeCells[i].w;
    }
    return 0.0;
}

void main() {
    vec3 n = normalize(v_normal);
    float fade = _FadeCount > 0.0 ? cellFade(n) : 0.0;
    if (fade > 0.0) {
        bool clearA = _SeeThroughA.w > 0.0 && offSight(_SeeThroughA) < _SeeThroughA.w * fade;
        bool clearB = _SeeThroughB.w > 0.0 && offSight(_SeeThroughB) < _SeeThroughB.w * fade;
        if (clearA || clearB || bayer4(gl_FragCoord.xy) < 0.7 * fade) discard;
    }
    vec3 color = v_color * layerTone(n);
    if (v_takesShadows != 0) color *= contactShadow(n);
    float squared = dot(v_fromCamera, v_fromCamera);
    if (_DistanceFallofEnd > _DistanceFallofStart && squared > _DistanceFallofStart * _DistanceFallofStart) {
        float distant = smoothstep(_DistanceFallofStart, _DistanceFallofEnd, sqrt(squared));
        color = mix(color, skyAt(gl_FragCoord.y / u_viewport.y), distant);
    }
    fragColor = vec4(color, 1.0);
}
)";

constexpr std::string_view LIT_FRAGMENT =
    "#version 300 es\n"
    "precision highp float;\n" PLENARA_SKY_GRADIENT R"(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec4 _RimColor;
uniform vec3 u_lightDirection;
uniform vec4 u_ambient;
uniform vec3 u_cameraPosition;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    vec3 toLight = -normalize(u_lightDirection);
    // Wrapped diffuse keeps the shadowed side soft.
    float diffuse = clamp((dot(n, toLight) + 0.35) / 1.35, 0.0, 1.0);
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
    vec4 base = v_color * _Color;
    vec3 color = base.rgb * (u_ambient.rgb + diffuse * 0.55) + rim * _RimColor.rgb + _EmissionColor.rgb;
    fragColor = vec4(color, base.a);
}
)";

constexpr std::string_view UNLIT_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec4 _Color;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = v_color * _Color;
}
)";

// A strip of SKY_ROWS bands across the screen at the far plane, the gradient
// worked out at its edges: between them the eased gradient is so nearly
// straight that interpolated colour stays within a step of 8-bit colour,
// and each sky pixel costs a single read, close to what a clear costs.
constexpr std::string_view SKY_VERTEX = "#version 300 es\n" PLENARA_SKY_GRADIENT
                                        "const float SKY_ROWS = " PLENARA_NUMBER_TEXT(PLENARA_SKY_ROWS) ".0;\n" R"(
out vec3 v_color;
void main() {
    float t = float(gl_VertexID / 2) / SKY_ROWS;
    gl_Position = vec4(gl_VertexID % 2 == 0 ? -1.0 : 1.0, t * 2.0 - 1.0, 1.0, 1.0);
    v_color = skyAt(t);
}
)";

constexpr std::string_view SKY_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 fragColor;
void main() {
    fragColor = vec4(v_color, 1.0);
}
)";

constexpr std::string_view SHAPE_VERTEX = R"(#version 300 es
uniform mat4 u_viewProjection;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_shape;
out vec4 v_color;
out vec2 v_uv;
flat out vec4 v_shape;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_shape = a_shape;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr std::string_view SHAPE_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
in vec4 v_color;
in vec2 v_uv;
flat in vec4 v_shape;
out vec4 fragColor;
// Coverage of the inside of a signed distance (negative inside), one pixel soft.
float cover(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
    int kind = int(v_shape.x + 0.5);
    vec2 p = v_uv;
    float alpha = 1.0;
    if (kind == 1) {
        alpha = cover(length(p) - 1.0);
    } else if (kind == 2) {
        // A stroke: a capsule of half length v_shape.y and radius v_shape.z.
        vec2 q = vec2(max(abs(p.x) - v_shape.y, 0.0), p.y);
        alpha = cover(length(q) - v_shape.z);
    } else if (kind == 3) {
        alpha = cover(max(abs(p.x), abs(p.y)) - 1.0);
    } else if (kind == 4) {
        vec2 half_size = v_shape.yz;
        float r = min(v_shape.w, min(half_size.x, half_size.y));
        vec2 q = abs(p) - half_size + r;
        alpha = cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
    } else if (kind == 5) {
        alpha = cover(abs(length(p) - 0.8) - 0.2);
    } else if (kind == 6) {
        alpha = cover(abs(p.x) + abs(p.y) - 1.0);
    } else if (kind == 7) {
        float d = clamp(1.0 - length(p), 0.0, 1.0);
        alpha = d * d;
    } else if (kind == 8) {
        vec2 q = max(abs(p) - 0.35, 0.0) / 0.65;
        alpha = 1.0 - smoothstep(0.0, 1.0, length(q));
    } else if (kind == 9) {
        alpha = cover(abs(p.y) - 1.0);
    } else if (kind == 10) {
        // A letter: the atlas holds the distance to its outline, 0.5 on the outline.
        float d = texture(u_atlas, p).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        alpha = smoothstep(0.5 - w, 0.5 + w, d);
    }
    if (alpha <= 0.0) discard;
    fragColor = vec4(v_color.rgb, v_color.a * alpha);
}
)";

const ShaderSource SOURCES[] = {
    {"Block", BLOCK_VERTEX, BLOCK_FRAGMENT}, {"Lit", MESH_VERTEX, LIT_FRAGMENT},
    {"Unlit", MESH_VERTEX, UNLIT_FRAGMENT},  {"Sky", SKY_VERTEX, SKY_FRAGMENT},
    {"Shape", SHAPE_VERTEX, SHAPE_FRAGMENT},
};

}  // namespace

const ShaderSource* FindShaderSource(std::string_view name) {
    for (const ShaderSource& s : SOURCES) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

float SkyDistance(const Material& material) {
    // Only the block shader fades; past the fall-off's end it draws the sky's own colour.
    const float start = material.GetFloat("_DistanceFallofStart");
    const float end = material.GetFloat("_DistanceFallofEnd");
    const bool fades = material.shader() == "Block" && material.blend() == BlendMode::Opaque && end > start;
    return fades ? end : std::numeric_limits<float>::infinity();
}

const ShaderSource* AllShaderSources(std::size_t& count) {
    count = std::size(SOURCES);
    return SOURCES;
}

}  // namespace Platform::Gles
