#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context made current on the main
// thread, portrait 540x960 by default, resizable, optionally fullscreen, with vsync when the
// driver allows it. Without a display Open fails with one error line and the game can run
// --headless (or under SDL_VIDEODRIVER=offscreen). Destroy the World before its Window.

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowDef {
    std::string title = "Gulpwood";
    int width = 540;   // pixels
    int height = 960;  // pixels
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    /// Opens the window and its GL context; null (after one "WINDOW:" error line) when it cannot.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels (can differ from the window size on high-density screens).
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Tracks resizes of this window; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Shows the frame drawn since the last call.
    void Present();
    /// SDL's id of this window, to match window events.
    unsigned Id() const;

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0, height_ = 0;
};

}  // namespace engine
