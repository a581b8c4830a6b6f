#pragma once
// The debug overlay: a Dear ImGui window over the game with the frame time graph, the renderer's
// draw calls, the time scale and the world's object tree with every component's fields. F3 (a
// key of the Input service, so input scripts can press it too) opens and closes it; it starts
// closed. It stands on the window's SDL2 / OpenGL context and draws through the Renderer's
// overlay hook; while open it switches the DebugDraw service on, so the game's debug views show.
// Create it only with a window, after Renderer::StartGl; destroy it before its world.

#include <array>
#include <chrono>
#include <memory>

union SDL_Event;

namespace engine {

class Component;
class SceneObject;
class World;

class DebugOverlay {
  public:
    /// Starts ImGui on the current GL context and its window and hooks the overlay into the
    /// world's renderer; null (with one "DEBUG:" warning line) when it cannot draw there.
    [[nodiscard]] static std::unique_ptr<DebugOverlay> Create(World& world);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    /// Hands an SDL event to the overlay first; true when the open overlay takes it (the pointer
    /// is over its window, or it is being typed into), so the game must not see it. Releases and
    /// F3 are never taken.
    bool HandleEvent(const SDL_Event& event);
    bool IsOpen() const { return open_; }

  private:
    static constexpr int kGraphFrames = 240;

    explicit DebugOverlay(World& world);
    [[nodiscard]] bool Start();
    void Frame();
    void RecordFrameTime();
    void DrawWindow();
    void DrawFrameTimes() const;
    void DrawRenderStats() const;
    void DrawTimeScale() const;
    void DrawObjectTree() const;
    void DrawObject(const SceneObject& object) const;
    void DrawComponent(Component& component) const;

    World& world_;
    bool sdlStarted_ = false, glStarted_ = false;
    bool open_ = false;
    std::array<float, kGraphFrames> frameMs_{};  // a ring; next_ is the oldest
    int next_ = 0, recorded_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace engine
