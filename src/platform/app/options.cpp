#include "platform/app/options.h"

#include <charconv>

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            return used == text.size();
        } catch (...) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                parsed.error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out)) {
                parsed.error = flag + " expects a number, got \"" + text + "\"";
                return false;
            }
            return true;
        };
        bool ok = true;
        if (flag == "--headless") o.headless = true;
        else if (flag == "--autoplay") o.autoplay = true;
        else if (flag == "--fullscreen") o.fullscreen = true;
        else if (flag == "--data-dir") ok = value(o.dataDir);
        else if (flag == "--script") ok = value(o.script);
        else if (flag == "--dump") ok = value(o.dump);
        else if (flag == "--screenshot") ok = value(o.screenshot);
        else if (flag == "--scene") ok = value(o.scene);
        else if (flag == "--seed") {
            unsigned seed = 0;
            ok = number(seed);
            o.seed = seed;
        } else if (flag == "--fixed-dt") {
            ok = number(o.fixedDt);
            if (ok && !(o.fixedDt > 0)) {
                parsed.error = "--fixed-dt expects seconds above 0";
                ok = false;
            }
        } else if (flag == "--frames") ok = number(o.frames);
        else if (flag == "--width") ok = number(o.width);
        else if (flag == "--height") ok = number(o.height);
        else if (flag == "--check-content") {
            o.checkContent = "";
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkContent = args[++i];
        } else {
            parsed.error = "unknown flag " + flag;
            ok = false;
        }
        if (!ok) return parsed;
    }
    return parsed;
}

const char* UsageText() {
    return "usage: gulpwood [flags]\n"
           "  --headless            no window and no GL (a virtual screen of --width x --height)\n"
           "  --data-dir DIR        where prefs.db and analytics.jsonl live\n"
           "                        (default $XDG_DATA_HOME/gulpwood or ~/.local/share/gulpwood)\n"
           "  --seed N              seed of the random generator (repeatable runs)\n"
           "  --fixed-dt S          every frame advances game time by exactly S seconds\n"
           "  --frames N            run N frames, then quit as a player closing the window would\n"
           "  --script FILE         timed input events (JSON), see README.md\n"
           "  --dump FILE           write the game's state (JSON) at the end and at script dumps\n"
           "  --screenshot FILE     save the last frame as PNG\n"
           "  --autoplay            a bot plays level after level\n"
           "  --check-content [DIR] load every content file, print each error, exit 1 if any\n"
           "  --width W --height H  window (or virtual screen) size, default 540x960\n"
           "  --fullscreen          fullscreen window\n";
}

}  // namespace engine
