#pragma once
// One frame as the renderer hands it to a backend: everything the scene and the screen UI
// drew, batched and ordered, with no reference back into the scene. Module-internal.

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace engine::render::detail {

// Laid out as the GPU reads them (per-instance vertex attributes).
struct MeshInstance {
    Matrix4 model;
    Color color;     // sRGB; alpha for glass
    Color emission;  // sRGB
    Vector4 morph{1, 0, 0, 0};  // x: scale of the batch mesh's positions, y: push along its normals (MeshMorph)
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;  // a family's base for its members (MeshMorph)
    std::vector<MeshInstance> instances;
};

/// A quad in the scene: centre and half axes in world space (particles, world text glyphs).
struct SpriteInstance {
    Vector3 center;
    Vector3 halfRight;
    Vector3 halfUp;
    Color color;
    Vector4 uv;     // atlas min (xy) and max (zw); text only
    Vector4 shape;  // x: SpriteShape, or kTextShape; y: outline distance (text)
    Color outlineColor;
};

/// A quad on the screen in pixels (origin top-left).
struct ScreenInstance {
    Vector4 rect;   // x, y, width, height
    Color color;
    Vector4 uv;     // atlas min (xy) and max (zw); text only
    Vector4 shape;  // x: SpriteShape or kTextShape, y: corner radius px or outline distance, z: FillMethod, w: fill amount
    Vector4 extra;  // x: rotation (radians, clockwise), y: fill from end (0/1), z: outline px
    Color outlineColor;
};

inline constexpr float kTextShape = 100;

struct LineVertex {
    Vector3 position;
    Color color;
};

struct ViewSetup {
    bool hasCamera = false;
    Matrix4 view{1}, projection{1};
    Vector3 eye{0, 0, 0};
    Color skyTop = Color::Hex(0x7fc8f8), skyHorizon = Color::Hex(0xfdf0d5);
    float fogStart = 60, fogEnd = 300;
};

struct LightSetup {
    Vector3 direction = glm::normalize(Vector3(0.35f, -0.8f, 0.45f));  // the way the light travels
    Color color = Color::Hex(0xfff4e0);
    float intensity = 1;
    float shadowStrength = 0.7f;
    Color ambientSky = Color::Hex(0xbfd9f2), ambientGround = Color::Hex(0x8a7f73);
    Matrix4 shadowViewProjection{1};  // world to the shadow map's clip space
    float shadowTexelWorld = 0.02f;   // world units one shadow texel covers
};

struct FrameData {
    Vector2 screen{540, 960};
    ViewSetup view;
    LightSetup light;
    std::vector<MeshBatch> shadowCasters;  // one batch per drawn mesh; empty without shadows
    std::vector<MeshBatch> opaque;         // one batch per drawn mesh
    std::vector<MeshBatch> glass;          // runs of one drawn mesh, back to front
    std::vector<LineVertex> lines;         // triangle list
    std::vector<LineVertex> debugLines;    // pairs of ends, drawn over the scene without depth
    std::vector<SpriteInstance> worldText;
    std::vector<SpriteInstance> particles;          // back to front
    std::vector<SpriteInstance> additiveParticles;
    std::vector<ScreenInstance> screen2d;           // in submission order
    std::vector<MeshBatch> screenMeshes;            // one batch per drawn mesh; model matrices in screen pixels, y up
    std::size_t screen2dUnderMeshes = 0;            // how many of screen2d lie under screenMeshes
    std::function<void()> overlay;                  // a debug tool drawing over the screen UI; may be empty

    /// The draw calls a backend makes for this frame: one per batch and per non-empty list,
    /// plus the sky.
    int PlannedDrawCalls() const {
        const auto any = [](const auto& list) { return list.empty() ? 0 : 1; };
        const bool split = !screenMeshes.empty() && screen2dUnderMeshes > 0 && screen2dUnderMeshes < screen2d.size();
        return static_cast<int>(shadowCasters.size() + opaque.size() + glass.size() + screenMeshes.size()) + 1 +
               any(lines) + any(debugLines) + any(worldText) + any(particles) + any(additiveParticles) + any(screen2d) + (split ? 1 : 0);
    }
};

}  // namespace engine::render::detail
