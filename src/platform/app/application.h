#pragma once
// The application: sets up the data directory, the preference store and the seed, loads the
// main scene and runs the frame loop (headless, or in a window) until the player quits, a
// termination signal arrives or --frames is reached, then sends the application quit to every
// component and writes the dump.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/app/options.h"

namespace engine {

class World;

/// The folder of prefs.db and analytics.jsonl for this run.
const std::filesystem::path& DataDirectory();

class Application {
public:
    explicit Application(Options options);
    Application(Application&&) noexcept;
    ~Application();
    /// Runs the game; the process exit code. On the desktop a run that got to play ends the
    /// process itself once the quit is handled and the dump written, without freeing the world
    /// piece by piece (sanitizer builds free it and return). In the browser it starts the game
    /// and returns 0 at once: the page then calls every frame, and the application lives as
    /// long as the page.
    int Run();
    /// Called once the main scene is in the world, before the first frame (the game adds its
    /// automation there, such as the --autoplay bot).
    void OnSceneLoaded(std::function<void(World&)> hook) { sceneLoaded_ = std::move(hook); }

#ifdef __EMSCRIPTEN__
    /// The application the browser runs, once `Run` has started it.
    static Application*& LiveApplication();
    /// The page went out of sight (or came back): pauses or resumes the game.
    void SetPageHidden(bool hidden);
#endif

private:
    struct Session;
    /// Opens the store, the window and the scene; an exit code when the run cannot start.
    int Start();
    /// One frame; false once the run is over (quit, the script's end, --frames reached).
    bool Frame();
    /// Sends the application quit, writes the screenshot and the dump; the exit code (or, see
    /// Run, the end of the process with it).
    int Finish();
#ifdef __EMSCRIPTEN__
    void BrowserTick();
#endif

    Options options_;
    std::function<void(World&)> sceneLoaded_;
    std::unique_ptr<Session> session_;
};

/// Where the F12 screenshot taken at `now` goes in `dir`: screenshot-<unix time>.png, with -2,
/// -3, ... added while that name is taken, so shots in one second never replace one another.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir, long long now);

/// Makes `dir` the content folder when given, else keeps the one found beside the executable;
/// false, with one line saying where it looked, when there is no such folder.
bool UseContentFolder(const std::string& dir);

/// Loads every .json under the content folder, prints each error line; the process exit code
/// (1 when any file is bad).
int CheckContent();

}  // namespace engine
