/*
 * Turns an argument list into a ParsedOptions and leaves printing and exiting to the caller.
 * CommandLine describes the flags to CLI11 and binds each value to a variable of ParseOptions, so
 * a successful parse writes straight into the result. Two values go through locals first, because
 * whether the flag was given matters as well as its value. Help, version and bad input come back
 * as exceptions, which ParseOptions turns into `text` or `error`.
 */
#include "platform/app/options.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>

#include <CLI/CLI.hpp>

namespace engine {
namespace {

// Checks of a value whose refusal names what is allowed: "--width: expects ..., got "0"".
CLI::Validator WholeNumber(long long min, long long max) {
    // Captured by value below, since the validator runs long after this call has returned.
    const std::string allowed = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, allowed](std::string& text) -> std::string {
            long long value = 0;
            // Accepts the text only if the number reaches its very end: "540" passes, while
            // "540px" stops at the p and "5.5" at the dot. A number too big for long long fails
            // through `ec`. An empty return tells CLI11 that the value is fine.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max) return {};
            return "expects " + allowed + ", got \"" + text + "\"";
        },
        "");
}

// Seconds of one fixed frame: above 0 and at most one second (a larger step tunnels the tree
// through walls); NaN and infinities fall outside too, they would spread into every position.
CLI::Validator FrameSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            // `end` stops at the first character that is not part of the number, so "0.02" passes
            // and "0.02s" does not. Empty text needs its own test, because there `end` also points
            // at the terminator.
            const double value = std::strtod(text.c_str(), &end);
            if (!text.empty() && *end == '\0' && value > 0 && value <= 1) return {};
            return "expects seconds above 0 and at most 1, got \"" + text + "\"";
        },
        "");
}

// Upper limit for both sides; the help texts of --width and --height spell the number out, so
// change them together.
constexpr int kMaxScreenSide = 16384;

// Every flag, once: parsing and --help both read these definitions. Values land in `o`,
// the seed and the folder to check in `seed` and `checkDir` (flags that may be absent).
std::unique_ptr<CLI::App> CommandLine(Options& o, unsigned& seed, std::string& checkDir) {
    // The app keeps references to `o`, `seed` and `checkDir`, so all three must still exist when
    // it parses.
    auto app = std::make_unique<CLI::App>(
        "Gulpwood: steer a growing tree through rooms and swallow what its head reaches.", "gulpwood");
    app->set_version_flag("--version", GW_VERSION, "print the version and exit");
    app->set_help_flag("-h,--help", "print this text and exit");
    app->get_formatter()->column_width(24);
    // As in most programs, a flag given twice takes its last value (scripts append overrides).
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app->footer(
        "Without flags the game opens a window and plays until it is closed. With --seed, --fixed-dt\n"
        "and --script a run is deterministic. Exit status: 0 when the run did what was asked; 1 when it\n"
        "did not (a click that found no button, a frame or dump not written, bad content); 2 when the\n"
        "command line, the script or the dump path cannot be used. The line before says why.");

    // The take-last policy reaches only options added after it was set, so new ones belong below:
    // `--width 540 --width 800` gives 800.
    app->add_flag("--headless", o.headless, "no window and no GL: a virtual screen of --width x --height");
    // The defaults in these help texts are typed by hand and have to match the initialisers in
    // Options.
    app->add_option("--width", o.width, "window (or virtual screen) width in pixels, 1 to 16384; default 540")
        ->type_name("W")
        ->check(WholeNumber(1, kMaxScreenSide));
    app->add_option("--height", o.height, "window (or virtual screen) height in pixels, 1 to 16384; default 960")
        ->type_name("H")
        ->check(WholeNumber(1, kMaxScreenSide));
    app->add_flag("--fullscreen", o.fullscreen, "fullscreen window");
    app->add_option("--data-dir", o.dataDir,
                    "the saves (prefs.db, analytics.jsonl); default $XDG_DATA_HOME/gulpwood")
        ->type_name("DIR");
    app->add_option("--content", o.content,
                    "the content folder; default content/ beside the program, or ../share/gulpwood/content")
        ->type_name("DIR");
    app->add_option("--scene", o.scene, "the scene to play, inside the content folder; default scenes/main.json")
        ->type_name("PATH");
    app->add_option("--seed", seed, "seed of the random generator, 0 to 4294967295; default from the clock")
        ->type_name("N")
        ->check(WholeNumber(0, UINT_MAX));
    app->add_option("--fixed-dt", o.fixedDt,
                    "each frame advances game time by exactly S seconds (above 0, at most 1)")
        ->type_name("S")
        ->check(FrameSeconds());
    // The range leaves out -1, the field's default for no limit, so that state is reached only by
    // omitting the flag.
    app->add_option("--frames", o.frames, "run N frames (0 or more), then quit as a player closing the window would")
        ->type_name("N")
        ->check(WholeNumber(0, INT_MAX));
    app->add_option("--script", o.script, "timed input events (JSON, see README.md)")
        ->type_name("FILE");
    app->add_option("--dump", o.dump, "write the game's state (JSON) at the end and at the script's dumps")
        ->type_name("FILE");
    app->add_option("--screenshot", o.screenshot,
                    "save the last frame as PNG; needs a window (SDL_VIDEODRIVER=offscreen: none shown)")
        ->type_name("FILE");
    app->add_flag("--autoplay", o.autoplay, "a bot presses start and steers towards the richest props, level after level");
    // The folder is optional: a bare --check-content leaves `checkDir` empty, and ParseOptions
    // tells that from an absent flag by its count.
    app->add_option("--check-content", checkDir,
                    "load every content file (under DIR if given), print each error, exit 1 if any")
        ->type_name("[DIR]")
        ->expected(0, 1);
    return app;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    unsigned seed = 0;
    std::string checkDir;
    const std::unique_ptr<CLI::App> app = CommandLine(parsed.options, seed, checkDir);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // the parser takes them from the back
    // CLI11 throws for --help and --version too, with types derived from ParseError, so their
    // handlers must stand before the general one or a request for help would end up in `error`.
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.text = app->help();
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.text = std::string("gulpwood ") + e.what() + "\n";
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.error = e.what();
        return parsed;
    }
    // The count decides, not the value: `--seed 0` is a real seed, while no flag leaves the
    // optional empty.
    if (app->count("--seed")) parsed.options.seed = seed;
    if (app->count("--check-content")) {
        parsed.options.checkContent = true;
        // A folder given here wins over --content, wherever the two stand on the command line.
        if (!checkDir.empty()) parsed.options.content = checkDir;
    }
    // Each flag is valid alone, so no single validator can refuse the pair; it is checked once all
    // values are in.
    if (parsed.options.headless && !parsed.options.screenshot.empty())
        parsed.error = "--screenshot needs a window: drop --headless (SDL_VIDEODRIVER=offscreen works without a display)";
    return parsed;
}

// Takes the same path as a real --help, so the two texts cannot differ.
std::string HelpText() { return ParseOptions({"--help"}).text; }

}  // namespace engine
