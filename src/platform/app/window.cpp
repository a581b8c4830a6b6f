/*
 * Opens an SDL window with a GL context and keeps its drawable size up to date. Window::Open works
 * in a fixed order: video subsystem, driver check, window, context, vsync, size. Once the Window
 * object exists, its destructor undoes whatever was made, so later failures simply return null;
 * before that, Open has to shut the subsystem down itself.
 */
#include "platform/app/window.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/core/log.h"

namespace engine {
namespace {

// Asks for desktop OpenGL 3.3 core first, then OpenGL ES 3.0 (the same shaders run on both).
SDL_GLContext CreateContext(SDL_Window* window) {
    // Each row is profile, major, minor, in order of preference. The attributes only affect
    // contexts created after they are set, so they are renewed before each try.
    const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    for (const auto& [profile, major, minor] : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) return context;
    }
    return nullptr;
}

void LogNoDisplay(const std::string& why) {
    Log::Error("WINDOW: no display (" + why +
               "); run with --headless, or set SDL_VIDEODRIVER=offscreen for an invisible window");
}

// Without a display SDL falls back to a driver that shows nothing; unless the user asked for it,
// that is a game running invisibly for ever.
bool FellBackToAnInvisibleDriver() {
    // An empty variable counts as not set. With SDL_VIDEODRIVER=offscreen the invisible driver is
    // accepted; with none set, ending up on "dummy" is a failure.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogNoDisplay(SDL_GetError());
        return nullptr;
    }
    if (FellBackToAnInvisibleDriver()) {
        // The message is built before the subsystem quits, while SDL can still name its current
        // driver.
        LogNoDisplay(std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " video driver");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on the destructor
    // balances SDL_InitSubSystem.
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own targets
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (def.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Sizes of zero or below are raised to 1.
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(def.width, 1), std::max(def.height, 1), flags);
    if (!w->window_) {
        Log::Error(std::string("WINDOW: cannot open a window (") + SDL_GetError() +
                   "); run with --headless, or set SDL_VIDEODRIVER=offscreen for an invisible window");
        return nullptr;
    }
    w->context_ = CreateContext(w->window_);
    if (!w->context_) {
        Log::Error(std::string("WINDOW: no OpenGL 3.3 or OpenGL ES 3.0 context (") + SDL_GetError() +
                   "); run with --headless");
        return nullptr;
    }
    // Needs the context to be current, which creating it has done; a refusal is only logged and
    // the window still opens.
    if (def.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("WINDOW: no vsync here; frames are paced by the target frame rate");
    // Sets the first size directly, without waiting for a resize event.
    w->RefreshSize();
    return w;
}

// The context goes before the window it draws to; either may be null after a failed Open.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == Id() &&
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        RefreshSize();
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

unsigned Window::Id() const { return SDL_GetWindowID(window_); }

void Window::RefreshSize() { SDL_GL_GetDrawableSize(window_, &width_, &height_); }

}  // namespace engine
