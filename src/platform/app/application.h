#pragma once
// The application: sets up the data directory, the preference store and the seed, loads the
// main scene and runs the frame loop (headless, or in a window) until the player quits, a
// termination signal arrives or --frames is reached, then sends the application quit to every
// component and writes the dump.

#include <filesystem>
#include <functional>

#include "platform/app/options.h"

namespace engine {

class InputScript;
class Window;
class World;

/// The folder of prefs.db and analytics.jsonl for this run.
const std::filesystem::path& DataDirectory();

class Application {
public:
    explicit Application(Options options) : options_(std::move(options)) {}
    /// Runs the game; the process exit code.
    int Run();
    /// Called once the main scene is in the world, before the first frame (the game adds its
    /// automation there, such as the --autoplay bot).
    void OnSceneLoaded(std::function<void(World&)> hook) { sceneLoaded_ = std::move(hook); }

private:
    int RunWorld(World& world, Window* window, InputScript& script);

    Options options_;
    std::function<void(World&)> sceneLoaded_;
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
