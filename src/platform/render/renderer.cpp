/*
 * Turns the world's render components and the queued screen items into one FrameData and hands it
 * to a backend. Quads, texts and meshes wait in reused slots until Render, run by the Render phase
 * hook, collects the scene, runs the screen passes, empties the slots in order, draws and counts.
 * A null backend is there from construction and StartGl replaces it only once OpenGL is up, so a
 * frame can be built either way.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/directional_light.h"
#include "platform/render/font.h"
#include "platform/render/frame_builder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_backend.h"
#include "platform/render/world_text.h"

namespace engine {

using render::detail::CreateGlBackend;
using render::detail::Font;
using render::detail::FrameBuilder;
using render::detail::FrameData;
using render::detail::MeshBatch;
using render::detail::NullBackend;
using render::detail::RenderBackend;
using render::detail::WritePng;

namespace {

// This frame's debug lines as pairs of ends, once there is a view to draw them from; the
// requests are used up either way.
void TakeDebugLines(DebugDraw& debug, FrameData& frame) {
    // The frame data is reused, so the last frame's lines have to go even when there is no camera.
    frame.debugLines.clear();
    if (frame.view.hasCamera) {
        for (const DebugLine& line : debug.Lines()) {
            frame.debugLines.push_back({line.from, line.color});
            frame.debugLines.push_back({line.to, line.color});
        }
    }
    debug.Clear();
}

}  // namespace

Renderer::Renderer(World& world)
    : world_(world), backend_(std::make_unique<NullBackend>()), frame_(std::make_unique<FrameData>()) {
    // The hook captures `this`, so the renderer must stay at this address for as long as the world
    // runs Render phases.
    world.AddHook(Phase::Render, [this] { Render(); });
}

// Defined here, where the backend, frame and builder types are complete, as unique_ptr needs to
// delete them.
Renderer::~Renderer() = default;

bool Renderer::StartGl() {
    std::unique_ptr<RenderBackend> gl = CreateGlBackend();
    if (!gl) return false;
    backend_ = std::move(gl);
    usesGl_ = true;
    return true;
}

void Renderer::SetScreenSize(int width, int height) {
    screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Renderer::ScreenItem& Renderer::NextScreenItem() {
    // Grows only when each slot is taken: with 5 slots kept and 3 in use, the fourth item reuses
    // index 3 and a sixth adds a slot. Growth can move the slots, so the returned reference holds
    // only until the next call.
    if (screenItemCount_ == screenItems_.size()) screenItems_.emplace_back();
    return screenItems_[screenItemCount_++];
}

void Renderer::DrawQuad(const UiQuad& quad) { NextScreenItem() = quad; }

// Into a slot that held a text before where there is one, so that its letters reuse their room.
void Renderer::DrawText(const UiText& text) {
    ScreenItem& slot = NextScreenItem();
    QueuedText* queued = std::get_if<QueuedText>(&slot);
    if (!queued) queued = &slot.emplace<QueuedText>();
    // `look.text` still views the caller's letters here; CollectScreen points it at the copy
    // before it is used.
    queued->look = text;
    queued->text.assign(text.text);
}

void Renderer::DrawMesh(const UiMesh& mesh) { NextScreenItem() = mesh; }

void Renderer::PrepareFont() { Font::StartMaking(); }

Vector2 Renderer::MeasureText(std::string_view text, float size) { return Font::Default().Measure(text, size); }

void Renderer::AddScreenPass(std::function<void()> pass) { screenPasses_.push_back(std::move(pass)); }

void Renderer::SetOverlay(std::function<void()> draw) { frame_->overlay = std::move(draw); }

void Renderer::Render() {
    if (!builder_) builder_ = std::make_unique<FrameBuilder>(*frame_, Font::Default(), 0);
    FrameData& frame = *frame_;
    builder_->Begin(world_.time().UnscaledNow());
    frame.screen = screen_;
    CollectScene(*builder_);
    CollectScreen(*builder_);
    builder_->Finish();
    // Comes after the scene and the passes: keeping the lines depends on the frame's view, and a
    // line requested by a pass still makes this frame.
    TakeDebugLines(world_.Get<DebugDraw>(), frame);
    int shadowCalls = 0;
    stats_.drawCalls = backend_->Draw(frame, shadowCalls);
    stats_.shadowDrawCalls = shadowCalls;
    stats_.instances = 0;
    stats_.triangles = 0;
    // Counted from the batches, not by the backend, so both backends give the same figures: 10
    // instances of a 12-triangle mesh add 10 and 120.
    for (const auto* list : {&frame.opaque, &frame.glass}) {
        for (const MeshBatch& batch : *list) {
            stats_.instances += static_cast<int>(batch.instances.size());
            stats_.triangles += static_cast<int>(batch.instances.size()) * batch.mesh->TriangleCount();
        }
    }
    stats_.uiQuads = static_cast<int>(frame.screen2d.size());
}

void Renderer::CollectScene(FrameBuilder& build) {
    build.SetView(Camera::Main());
    build.SetLight(world_.FindFirst<DirectionalLight>());
    for (const MeshRenderer* r : world_.FindAll<MeshRenderer>()) build.Add(*r);
    for (const LineRenderer* r : world_.FindAll<LineRenderer>()) build.Add(*r);
    for (const WorldText* r : world_.FindAll<WorldText>()) build.Add(*r);
    for (const ParticleRenderer* r : world_.FindAll<ParticleRenderer>()) build.Add(*r);
}

void Renderer::CollectScreen(FrameBuilder& build) {
    // Passes queue into the same slots, so they run before the loop, and their items land on top
    // of those queued earlier in the frame.
    for (const auto& pass : screenPasses_) pass();
    for (std::size_t i = 0; i < screenItemCount_; ++i) {
        ScreenItem& item = screenItems_[i];
        if (QueuedText* queued = std::get_if<QueuedText>(&item)) {
            // Set only now that queuing is over: a growing slot list moves its strings, and a view
            // of a short one stored inline would dangle.
            queued->look.text = queued->text;
            build.Add(queued->look);
        } else if (UiMesh* mesh = std::get_if<UiMesh>(&item)) {
            build.Add(*mesh);
            mesh->mesh.reset();  // the slot does not keep the mesh alive
        } else {
            build.Add(std::get<UiQuad>(item));
        }
    }
    screenItemCount_ = 0;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!backend_->ReadPixels(rgba, width, height)) {
        Log::Error("RENDER: no frame to save as " + path + " (headless runs draw no image)");
        return false;
    }
    if (!WritePng(path, rgba, width, height)) {
        Log::Error("RENDER: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace engine
