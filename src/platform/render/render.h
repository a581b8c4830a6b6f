#pragma once
// Rendering: the Renderer service (platform/render/renderer.h) draws the world's render
// components through OpenGL 3.3 once the window has a context, or counts them headless. It owns
// GPU copies of meshes and the font atlas; components hold no GPU state and can die any time.
// Screen pixels have their origin top-left. Components: MeshRenderer, Camera, DirectionalLight,
// LineRenderer, WorldText, ParticleRenderer; meshes come from Meshes::Find or code (mesh.h).
// DebugDraw (debug_draw.h) takes lines, boxes and spheres for one frame while a debug tool has it on.

#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/directional_light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/render/world_text.h"

namespace engine {
/// Makes cameras, lights, mesh, line, particle and world-text renderers loadable from content files.
void RegisterRenderComponents();
}  // namespace engine
