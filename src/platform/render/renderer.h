#pragma once
// The world's Renderer service: each frame (at the Render phase) it gathers the enabled render
// components of active objects, batches them, and hands the frame to a backend: OpenGL once the
// window called StartGl, else a null backend that draws nothing and counts what it would draw.
// The screen UI is submitted with DrawQuad / DrawText during the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/ui_draw.h"

namespace engine {

namespace render::detail {
class RenderBackend;
class FrameBuilder;
struct FrameData;
}  // namespace render::detail

/// What the last frame drew (the same figures from the OpenGL and the null backend).
struct RenderStats {
    int drawCalls = 0;        // every draw call of the frame, shadow pass and screen UI included
    int shadowDrawCalls = 0;  // of which the shadow map pass
    int instances = 0;        // mesh instances drawn in the main pass
    int triangles = 0;        // triangles of the main pass
    int uiQuads = 0;          // screen quads and glyphs
};

class Renderer : public Service {
public:
    explicit Renderer(World& world);
    ~Renderer() override;
    /// Starts making the text font on another thread (where there are threads), so that the
    /// first frame that draws text finds it made instead of making it.
    static void PrepareFont();

    /// Draws with OpenGL into the context current on this thread from now on; false (with one
    /// "RENDER:" error line) when the context cannot run the shaders, and the null backend stays.
    [[nodiscard]] bool StartGl();
    /// True once StartGl succeeded.
    bool UsesGl() const { return usesGl_; }
    /// The size of the drawable (or of the virtual screen when headless), in pixels.
    void SetScreenSize(int width, int height);
    Vector2 ScreenSize() const { return screen_; }

    /// Queues a screen quad for this frame (coordinates in ui_draw.h).
    void DrawQuad(const UiQuad& quad);
    /// Queues a screen text for this frame.
    void DrawText(const UiText& text);
    /// Queues a mesh on the screen for this frame (see UiMesh).
    void DrawMesh(const UiMesh& mesh);
    /// Width and height in pixels that `text` takes at `size` pixels per line (tags left out).
    Vector2 MeasureText(std::string_view text, float size);
    /// Calls `pass` every frame just before the screen UI is drawn; what it queues draws this
    /// frame. Passes run in the order added, for as long as the world lives.
    void AddScreenPass(std::function<void()> pass);
    /// Calls `draw` in every frame the OpenGL backend draws, after the screen UI, with the frame's
    /// colour target bound (the image screenshots read); an empty function removes it. For debug
    /// tools: what it draws is not counted in Stats.
    void SetOverlay(std::function<void()> draw);

    /// Figures of the last frame drawn.
    const RenderStats& Stats() const { return stats_; }
    /// Writes the last frame drawn as a PNG; false (with an error line) when there is no image
    /// (headless) or the file cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);

    /// Builds and draws one frame; the Render phase hook calls it.
    void Render();

private:
    /// A queued screen text with its own copy of the letters (`look.text` points at them once
    /// the frame is built).
    struct QueuedText {
        UiText look;
        std::string text;
    };
    using ScreenItem = std::variant<UiQuad, QueuedText, UiMesh>;
    /// The slot for the next screen item of this frame.
    ScreenItem& NextScreenItem();
    void CollectScene(render::detail::FrameBuilder& build);
    void CollectScreen(render::detail::FrameBuilder& build);

    World& world_;
    std::unique_ptr<render::detail::RenderBackend> backend_;
    // Kept from frame to frame so that their lists keep their room; the builder is made at the
    // first frame, which needs the font.
    std::unique_ptr<render::detail::FrameData> frame_;
    std::unique_ptr<render::detail::FrameBuilder> builder_;
    std::vector<std::function<void()>> screenPasses_;
    // In submission order; the first screenItemCount_ are this frame's, the rest keep their room
    // (a text's letters) for the next frames.
    std::vector<ScreenItem> screenItems_;
    std::size_t screenItemCount_ = 0;
    Vector2 screen_{540, 960};
    bool usesGl_ = false;
    RenderStats stats_;
};

}  // namespace engine
