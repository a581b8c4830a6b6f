#pragma once
// The command line of `gulpwood`, parsed once at start. One binary serves players, tests and
// benchmarks; `gulpwood --help` lists every flag (README.md shows the same text).
// Parsing looks at nothing but the arguments (no file checks), so the browser page can hand
// its arguments to the same function.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool headless = false;
    std::string dataDir;            // empty: $XDG_DATA_HOME/gulpwood
    std::string content;            // empty: found next to the executable
    std::optional<unsigned> seed;   // empty: seeded from the clock
    float fixedDt = 0;              // 0: real frame time
    int frames = -1;                // -1: until the player quits
    std::string script;
    std::string dump;
    std::string screenshot;
    bool autoplay = false;
    bool checkContent = false;      // check every content file instead of playing
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string scene = "scenes/main.json";
};

struct ParsedOptions {
    Options options;
    std::string error;  // non-empty: one line saying what was wrong (exit 2)
    std::string text;   // non-empty: --help or --version asked for this text (exit 0)
};

/// Reads argv (without the program name).
ParsedOptions ParseOptions(const std::vector<std::string>& args);
/// What --help prints.
std::string HelpText();

}  // namespace engine
