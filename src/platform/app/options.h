#pragma once
// The command line of `gulpwood`, parsed once at start. One binary serves players, tests and
// benchmarks: see README.md for every flag.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool headless = false;
    std::string dataDir;            // empty: $XDG_DATA_HOME/gulpwood
    std::optional<unsigned> seed;   // empty: seeded from the clock
    float fixedDt = 0;              // 0: real frame time
    int frames = -1;                // -1: until the player quits
    std::string script;
    std::string dump;
    std::string screenshot;
    bool autoplay = false;
    std::optional<std::string> checkContent;  // set (possibly empty: content/) to check files
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string scene = "scenes/main.json";
};

struct ParsedOptions {
    Options options;
    std::string error;  // non-empty: what was wrong, for the usage message
};

/// Reads argv (without the program name).
ParsedOptions ParseOptions(const std::vector<std::string>& args);
/// One paragraph per flag.
const char* UsageText();

}  // namespace engine
