/*
 * Holds the GLSL texts that GlProgram::Build compiles. No text has a version line, since Build
 * puts one in front, so each must be valid in both GLSL 3.30 and ES 3.00. Adjacent string literals
 * join, which places the colour and shape macros ahead of the fragment code that calls them; their
 * lines need the \n, or a GLSL comment would swallow what follows. The lit, sky, line and sprite
 * shaders compute in linear space, darken by Vignette, which needs uScreen set, and encode to sRGB
 * last; the screen shader passes colours through unconverted. Attribute locations must match the
 * vertex setup.
 */
#include "platform/render/gl_shaders.h"

namespace engine::shaders {
namespace {

// Colour helpers shared by the scene shaders: inputs are sRGB, lighting is linear.
#define GW_COLOR_GLSL                                                                       \
    "vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"                 \
    "vec3 ToSrgb(vec3 c) { return pow(clamp(c, vec3(0.0), vec3(1.0)), vec3(1.0 / 2.2)); }\n" \
    "uniform vec2 uScreen;\n"                                                               \
    "// Half a step of 8-bit noise, so that gentle gradients show no bands.\n"               \
    "vec3 Dither() {\n"                                                                      \
    "    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));\n" \
    "    return vec3((n - 0.5) / 255.0);\n"                                                   \
    "}\n"                                                                                    \
    "float Vignette() {\n"                                                                  \
    "    vec2 d = gl_FragCoord.xy / uScreen - 0.5;\n"                                       \
    "    return 1.0 - 0.2 * smoothstep(0.15, 0.75, dot(d, d) * 1.6);\n"                    \
    "}\n"

// Signed distances of the procedural sprites in units of their half size (y up); negative inside.
#define GW_SHAPES_GLSL                                                                          \
    "float Box(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }\n" \
    "float Segment(vec2 p, vec2 a, vec2 b, float r) {\n"                                        \
    "    vec2 pa = p - a, ba = b - a;\n"                                                        \
    "    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);\n"                               \
    "    return length(pa - ba * h) - r;\n"                                                     \
    "}\n"                                                                                       \
    "float SmoothUnion(float a, float b, float k) {\n"                                          \
    "    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);\n"                                 \
    "    return mix(b, a, h) - k * h * (1.0 - h);\n"                                            \
    "}\n"                                                                                       \
    "float Star(vec2 p) {\n"                                                                    \
    "    const float n = 5.0, outer = 0.95, inner = 0.42;\n"                                    \
    "    float sector = 6.2831853 / n;\n"                                                       \
    "    float a = mod(atan(p.x, p.y) + sector * 0.5, sector) - sector * 0.5;\n"                \
    "    vec2 q = length(p) * vec2(abs(sin(a)), cos(a));\n"                                     \
    "    vec2 tip = vec2(0.0, outer), valley = inner * vec2(sin(sector * 0.5), cos(sector * 0.5));\n" \
    "    vec2 e = valley - tip, w = q - tip;\n"                                                 \
    "    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);\n"                                   \
    "    float s = sign(e.x * w.y - e.y * w.x);\n"                                              \
    "    return length(w - e * h) * s - 0.03;\n"                                               \
    "}\n"                                                                                       \
    "float Hand(vec2 p) {\n"                                                                    \
    "    float palm = Box(p - vec2(0.08, -0.38), vec2(0.3, 0.3)) - 0.16;\n"                     \
    "    float index = Segment(p, vec2(-0.16, -0.2), vec2(-0.16, 0.78), 0.15);\n"               \
    "    float f1 = Segment(p, vec2(0.1, -0.1), vec2(0.1, 0.14), 0.13);\n"                      \
    "    float f2 = Segment(p, vec2(0.33, -0.14), vec2(0.33, 0.06), 0.12);\n"                   \
    "    float f3 = Segment(p, vec2(0.52, -0.22), vec2(0.52, -0.04), 0.1);\n"                   \
    "    float thumb = Segment(p, vec2(-0.2, -0.5), vec2(-0.55, -0.18), 0.13);\n"               \
    "    float d = SmoothUnion(palm, index, 0.06);\n"                                           \
    "    d = SmoothUnion(d, min(f1, min(f2, f3)), 0.04);\n"                                     \
    "    return SmoothUnion(d, thumb, 0.08);\n"                                                 \
    "}\n"                                                                                       \
    "float Gear(vec2 p) {\n"                                                                    \
    "    float sector = 6.2831853 / 8.0;\n"                                                     \
    "    float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;\n"                \
    "    vec2 q = length(p) * vec2(cos(a), sin(a));\n"                                          \
    "    float tooth = Box(q - vec2(0.8, 0.0), vec2(0.16, 0.17)) - 0.04;\n"                     \
    "    float body = min(length(p) - 0.72, tooth);\n"                                          \
    "    return max(body, 0.3 - length(p));\n"                                                  \
    "}\n"                                                                                       \
    "float Arrow(vec2 p) {\n"                                                                   \
    "    float shaft = Box(p - vec2(-0.35, 0.0), vec2(0.55, 0.2)) - 0.04;\n"                    \
    "    vec2 q = vec2(p.x - 0.95, abs(p.y));\n"                                                \
    "    vec2 e = vec2(-0.95, 0.75);\n"                                                         \
    "    float side = (q.x * e.y - q.y * e.x) / length(e);\n"                                   \
    "    float head = max(side, -p.x) - 0.03;\n"                                                \
    "    return min(shaft, head);\n"                                                            \
    "}\n"                                                                                       \
    "// Distance in pixels to the edge of `shape` over a rectangle of half size `halfSize` (pixels).\n" \
    "float ShapeDistance(int shape, vec2 p, vec2 halfSize, float radius) {\n"                       \
    "    float s = min(halfSize.x, halfSize.y);\n"                                                      \
    "    if (shape == 1) return (length(p / halfSize) - 1.0) * s;\n"                                \
    "    if (shape == 2) return (length(p / halfSize) - 1.0) * s;\n"                                \
    "    if (shape == 3) { float r = min(radius, s); return Box(p, halfSize - r) - r; }\n"          \
    "    if (shape == 4) return Star(p / s) * s;\n"                                             \
    "    if (shape == 5) return Hand(p / s) * s;\n"                                             \
    "    if (shape == 6) { float t = radius > 0.0 ? min(radius, s) : s * 0.25;\n"               \
    "                      return abs(length(p) - (s - t * 0.5)) - t * 0.5; }\n"                \
    "    if (shape == 7) return Gear(p / s) * s;\n"                                             \
    "    if (shape == 8) return Arrow(p / s) * s;\n"                                            \
    "    return Box(p, halfSize);\n"                                                                \
    "}\n"                                                                                       \
    "// Coverage of a soft circle (shape 2) or the anti-aliased inside of any other shape.\n"   \
    "float ShapeCoverage(int shape, float d, vec2 p, vec2 halfSize) {\n"                            \
    "    if (shape == 2) { float r = length(p / halfSize); return pow(clamp(1.0 - r, 0.0, 1.0), 1.6); }\n" \
    "    float aa = max(fwidth(d), 1e-4);\n"                                                    \
    "    return clamp(0.5 - d / aa, 0.0, 1.0);\n"                                               \
    "}\n"                                                                                       \
    "// Signed-distance text: colour with an optional outline (the distance the outline reaches).\n" \
    "vec4 TextColor(float value, vec4 color, vec4 outlineColor, float outline) {\n"             \
    "    float w = max(fwidth(value) * 0.7, 1e-4);\n"                                           \
    "    float inside = smoothstep(0.5 - w, 0.5 + w, value);\n"                                 \
    "    if (outline >= 0.5) return vec4(color.rgb, color.a * inside);\n"                       \
    "    float edge = smoothstep(outline - w, outline + w, value);\n"                           \
    "    vec4 c = mix(outlineColor, color, inside);\n"                                          \
    "    return vec4(c.rgb, c.a * edge);\n"                                                     \
    "}\n"

}  // namespace

// aModel fills locations 3 to 6, one per column, so aColor starts at 7. The inverse transpose
// keeps normals perpendicular under uneven scale and needs an invertible model matrix.
// uLightDirection must have unit length, as it isn't normalized here. Light wraps past the
// horizon: facing -0.35 gives 0, 0 gives about 0.26 and 1 gives 1. Lit averages eight shadow taps
// from a point pushed two texels along the normal, against self-shadowing, and fades to fully lit
// near the map's border. uLightColor and uFogColor are used as linear values, without ToLinear.
// Fog is squared: halfway between uFog.x and uFog.y it mixes in a quarter.
const Source kLit{"lit",
                  R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec4 aMorph;  // a family member drawn from its base mesh
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vec4 world = aModel * vec4(aPosition * aMorph.x + aNormal * aMorph.y, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProjection * world;
}
)",
                  GW_COLOR_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform mat4 uShadowViewProjection;
uniform float uShadowTexelWorld;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uGlass;
layout(location = 0) out vec4 fragColor;

const vec2 kTaps[8] = vec2[8](vec2(-0.94, -0.40), vec2(0.95, 0.29), vec2(-0.09, -0.93), vec2(0.34, 0.94),
                              vec2(-0.82, 0.54), vec2(0.54, -0.79), vec2(-0.28, 0.28), vec2(0.31, -0.18));

float Lit(vec3 n) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec4 clip = uShadowViewProjection * vec4(vWorld + n * uShadowTexelWorld * 2.0, 1.0);
    vec3 s = clip.xyz / clip.w * 0.5 + 0.5;
    float border = max(abs(s.x - 0.5), abs(s.y - 0.5)) * 2.0;
    if (border >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int i = 0; i < 8; ++i) sum += texture(uShadowMap, vec3(s.xy + kTaps[i] * texel * 2.2, s.z - 0.0008));
    return mix(sum / 8.0, 1.0, smoothstep(0.85, 1.0, border));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0 && uGlass > 0.5) n = -n;
    vec3 toLight = -uLightDirection;
    float facing = dot(n, toLight);
    float wrap = clamp((facing + 0.35) / 1.35, 0.0, 1.0);
    float shadow = mix(1.0, Lit(n), uShadowStrength * smoothstep(-0.35, 0.1, facing));
    vec3 ambient = mix(ToLinear(uAmbientGround), ToLinear(uAmbientSky), n.y * 0.5 + 0.5);
    vec3 albedo = ToLinear(vColor.rgb);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec3 color = albedo * (ambient * 0.62 + uLightColor * wrap * shadow * 0.9) + ToLinear(vEmission);
    color += rim * 0.12 * ToLinear(uAmbientSky);
    float alpha = 1.0;
    if (uGlass > 0.5) {
        vec3 halfway = normalize(toLight + toEye);
        float highlight = pow(max(dot(n, halfway), 0.0), 80.0) * shadow;
        color += uLightColor * highlight * 0.8 + rim * 0.35;
        alpha = clamp(vColor.a + rim * 0.45 + highlight, 0.0, 1.0);
    }
    float fog = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(ToSrgb(color * Vignette()) + Dither(), alpha);
}
)"};

// Draws the scene from the light to fill the depth that the lit shader compares against through
// uShadowMap; the constant colour carries no information. The morph formula must stay the same as
// in kLit, or shadows would no longer fit their objects: with aMorph.x 2 and aMorph.y 0.1, a
// vertex at (1, 0, 0) with normal (1, 0, 0) moves to (2.1, 0, 0) in both. Both shaders also need
// the same uShadowViewProjection. The attribute numbers repeat those of kLit, skipping colour and
// emission at 7 and 8, so the same vertex layout serves both passes.
const Source kShadow{"shadow",
                     R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
layout(location = 9) in vec4 aMorph;
uniform mat4 uShadowViewProjection;
void main() { gl_Position = uShadowViewProjection * aModel * vec4(aPosition * aMorph.x + aNormal * aMorph.y, 1.0); }
)",
                     R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)"};

// The corners are already clip coordinates from -1 to 1, so no camera matrix takes part and the
// gradient stays fixed to the screen. With z and w both 1 the depth is 1.0, the far plane; a
// strict less-than depth test against a buffer cleared to 1.0 would reject it. The smoothstep
// flattens both ends of the gradient: a quarter of the way up, the mix is about 0.16. Vignette
// leaves the centre at 1.0 and takes the screen corners down to 0.8. Dither comes after ToSrgb
// because banding arises when the encoded value is rounded to 8 bits, and it shifts a channel by
// at most half a step.
const Source kSky{"sky",
                  R"(
layout(location = 0) in vec2 aCorner;
out float vHeight;
void main() {
    vHeight = aCorner.y * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)",
                  GW_COLOR_GLSL R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 color = mix(ToLinear(uHorizon), ToLinear(uTop), smoothstep(0.0, 1.0, vHeight));
    fragColor = vec4(ToSrgb(color * Vignette()) + Dither(), 1.0);
}
)"};

// Positions go straight through uViewProjection, with no model matrix, so they must already be in
// world space. The colour is decoded and encoded again only so that the vignette multiplies linear
// light, as it does in the other scene shaders. Where Vignette returns 1.0 the two powers cancel
// and a colour within 0..1 comes out unchanged; in a screen corner the linear factor 0.8 becomes
// about 0.9 on the sRGB value. Alpha passes through untouched, and neither lighting nor fog
// applies.
const Source kLine{"line",
                   R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                   GW_COLOR_GLSL R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(ToSrgb(ToLinear(vColor.rgb) * Vignette()), vColor.a); }
)"};

// The quad spans aCenter plus and minus the two half axes, so their directions and lengths set its
// facing and size. The v coordinate is flipped: the top corner, y = 1, reads aUv.y and the bottom
// one aUv.w. An aShape.x above 99 means text, with aShape.y as the outline's distance; 0.5 or more
// draws no outline. Otherwise it is a shape number, rounded by adding 0.5. Shapes are measured
// with a half size of 1, so they stretch with the quad, and ShapeCoverage divides by fwidth to
// keep edges about one pixel soft at each scale. The discard stops nearly empty pixels from
// writing depth.
const Source kSprite{"sprite",
                     R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCenter;
layout(location = 2) in vec3 aHalfRight;
layout(location = 3) in vec3 aHalfUp;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aUv;
layout(location = 6) in vec4 aShape;
layout(location = 7) in vec4 aOutlineColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
flat out vec2 vShape;
void main() {
    vLocal = aCorner;
    vUv = mix(aUv.xy, aUv.zw, vec2(aCorner.x * 0.5 + 0.5, 0.5 - aCorner.y * 0.5));
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vShape = aShape.xy;
    gl_Position = uViewProjection * vec4(aCenter + aHalfRight * aCorner.x + aHalfUp * aCorner.y, 1.0);
}
)",
                     GW_COLOR_GLSL GW_SHAPES_GLSL R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
flat in vec2 vShape;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c;
    if (vShape.x > 99.0) {
        c = TextColor(texture(uAtlas, vUv).r, vColor, vOutlineColor, vShape.y);
    } else {
        int shape = int(vShape.x + 0.5);
        float d = ShapeDistance(shape, vLocal, vec2(1.0), 0.0);
        c = vec4(vColor.rgb, vColor.a * ShapeCoverage(shape, d, vLocal, vec2(1.0)));
    }
    if (c.a <= 0.002) discard;
    fragColor = vec4(ToSrgb(ToLinear(c.rgb) * Vignette()), c.a);
}
)"};

// aRect is left, top, width and height in pixels, y down. On a 200 by 100 screen, (10, 20, 100,
// 40) puts its first corner at pixel (10, 20), clip (-0.9, 0.6). aExtra.x turns the quad about its
// centre, while vLocal stays unturned, so shapes and fills turn along. The shapes expect y up,
// hence the flipped p. An outline of vExtra.z pixels lies inside the edge. Fill method 1 grows
// from the left, 3 sweeps clockwise from the top, and other nonzero methods grow from the bottom;
// vExtra.y reverses them. At amount 0.25, method 1 shows 25 of 100 pixels.
const Source kScreen{"screen",
                     R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aUv;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aExtra;
layout(location = 6) in vec4 aOutlineColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
flat out vec4 vShape;
flat out vec4 vExtra;
flat out vec2 vHalf;
void main() {
    vec2 corner = aCorner * 0.5 + 0.5;  // 0..1 from the top-left
    vHalf = aRect.zw * 0.5;
    vLocal = (corner - 0.5) * aRect.zw;
    float c = cos(aExtra.x), s = sin(aExtra.x);
    vec2 turned = vec2(c * vLocal.x - s * vLocal.y, s * vLocal.x + c * vLocal.y);
    vec2 pixel = aRect.xy + vHalf + turned;
    vUv = mix(aUv.xy, aUv.zw, corner);
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(pixel.x / uScreen.x * 2.0 - 1.0, 1.0 - pixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)",
                     GW_SHAPES_GLSL R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
flat in vec4 vShape;
flat in vec4 vExtra;
flat in vec2 vHalf;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

// How much of the pixel the fill shows (1 everywhere without a fill).
float Fill(int method, float amount, bool fromEnd) {
    if (method == 0) return 1.0;
    if (method == 3) {
        float a = atan(vLocal.x, -vLocal.y) / 6.2831853;
        a = a < 0.0 ? a + 1.0 : a;
        if (fromEnd) a = 1.0 - a;
        return amount >= 1.0 ? 1.0 : step(a, amount);
    }
    float t = method == 1 ? (vLocal.x + vHalf.x) : (vHalf.y - vLocal.y);
    float size = method == 1 ? vHalf.x * 2.0 : vHalf.y * 2.0;
    if (fromEnd) t = size - t;
    return clamp(amount * size - t + 0.5, 0.0, 1.0);
}

void main() {
    vec4 c;
    if (vShape.x > 99.0) {
        c = TextColor(texture(uAtlas, vUv).r, vColor, vOutlineColor, vShape.y);
    } else {
        int shape = int(vShape.x + 0.5);
        vec2 p = vec2(vLocal.x, -vLocal.y);
        float d = ShapeDistance(shape, p, vHalf, vShape.y);
        float coverage = ShapeCoverage(shape, d, p, vHalf);
        c = vColor;
        if (vExtra.z > 0.0 && shape != 2) {
            float aa = max(fwidth(d), 1e-4);
            c = mix(vOutlineColor, vColor, clamp(0.5 - (d + vExtra.z) / aa, 0.0, 1.0));
        }
        c.a *= coverage * Fill(int(vShape.z + 0.5), vShape.w, vExtra.y > 0.5);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)"};

}  // namespace engine::shaders
