#include "platform/app/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <map>
#include <set>
#include <optional>
#include <variant>

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/app/input_script.h"
#include "platform/app/quit_signals.h"
#include "platform/app/window.h"
#include "platform/debug/debug_overlay.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "platform/services/analytics_client.h"
#include "platform/services/haptics.h"
#include "platform/app/snapshot.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content_check.h"
#include "platform/data/json_text.h"
#include "platform/data/template.h"
#include "platform/prefs/preference_store.h"

namespace engine {
namespace {

// When the program started, near enough: the first frame's line counts from here.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();

std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gulpwood";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gulpwood";
    return std::filesystem::current_path() / "gulpwood-data";
}

std::map<std::string, std::function<nlohmann::json()>>& Sections() {
    static std::map<std::string, std::function<nlohmann::json()>> sections;
    return sections;
}

// Warning and error lines of the whole run, for the dump.
LogCapture& RunLog() {
    static LogCapture capture;
    return capture;
}

nlohmann::json PrefsSection(World& world) {
    nlohmann::json prefs = nlohmann::json::object();
    const PreferenceStore& store = Preferences(world);
    for (const std::string& key : store.Keys())
        std::visit([&](const auto& v) { prefs[key] = v; }, *store.Get(key));
    return prefs;
}

bool WriteJson(const std::string& path, const nlohmann::json& value) {
    std::ofstream out(path);
    out << JsonText(value, 2) << "\n";
    if (!out) Log::Error("DUMP: cannot write " + path);
    return static_cast<bool>(out);
}

}  // namespace

const std::filesystem::path& DataDirectory() { return DataDir(); }

void Snapshots::AddSection(std::string name, std::function<nlohmann::json()> section) {
    Sections()[std::move(name)] = std::move(section);
}

nlohmann::json Snapshots::Take(World& world, const std::string& label) {
    nlohmann::json snap = {{"label", label}, {"frame", world.time().FrameCount()}, {"time", world.time().Now()}};
    snap["prefs"] = PrefsSection(world);
    nlohmann::json log = nlohmann::json::array();
    for (const LogLine& line : RunLog().Problems())
        log.push_back((line.level == LogLevel::Error ? "error: " : "warning: ") + line.text);
    snap["log"] = std::move(log);
    for (const auto& [name, section] : Sections()) snap[name] = section();
    return snap;
}

namespace {

// Turns the window's events into the application's life (pause, resume, quit) and the input
// service's fingers and keys; the debug overlay, when there is one, sees them first and keeps
// what it takes (a click on its window). SDL would otherwise make every touch a mouse click as
// well and every click a touch, so that one touch arrives twice: both translations are switched
// off and the input service makes fingers from each source once.
class EventPump {
public:
    EventPump(World& world, Window& window, DebugOverlay* overlay, std::filesystem::path screenshots)
        : world_(world), window_(window), overlay_(overlay), screenshots_(std::move(screenshots)) {}

    /// Handles every pending event; false once the player asked to quit.
    bool Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            window_.HandleEvent(e);
            if (!overlay_ || !overlay_->HandleEvent(e)) world_.Get<Input>().HandleEvent(e);
            switch (e.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING: return false;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) SaveScreenshot();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
                    break;
                default: break;
            }
        }
        return true;
    }

    /// Pauses or resumes the game once per change (the page's visibility changes it too).
    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        // Fingers held when the game goes away are cancelled, never finished as taps.
        if (paused) world_.Get<Input>().ReleaseAll();
        world_.SendApplicationPause(paused);
    }

private:
    void SaveScreenshot() {
        const auto path = NextScreenshotPath(screenshots_, static_cast<long long>(std::time(nullptr)));
        if (world_.Get<Renderer>().SaveScreenshot(path.string())) Log::Info("Screenshot saved to " + path.string());
    }

    World& world_;
    Window& window_;
    DebugOverlay* overlay_;
    std::filesystem::path screenshots_;
    bool paused_ = false;
};

#ifndef __EMSCRIPTEN__
// Sanitizer builds check for leaks as the process ends, so there every block is handed back
// before it does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// Ends the process at once. The system takes back its memory, files, locks and GL context as it
// ends; freeing the world object by object first would only keep a quitting player waiting.
[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

// Waits out the rest of the frame when a target frame rate is set and vsync did not.
void Pace(std::chrono::steady_clock::time_point frameStart, int fps) {
    if (fps <= 0) return;
    const auto end = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    if (end > now) SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(end - now).count()));
}
#endif

}  // namespace

// Everything one run holds, in the order it is torn down backwards: the event pump and the
// overlay before the world they reach, the world before the window its GL context lives in.
struct Application::Session {
    InputScript script;
    std::unique_ptr<Window> window;
    World world;
    std::unique_ptr<DebugOverlay> overlay;
    std::optional<EventPump> events;
    nlohmann::json snapshots = nlohmann::json::array();
    int missedEvents = 0;  // script events that could not be played
    int frame = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

Application::Application(Options options) : options_(std::move(options)) {}
Application::Application(Application&&) noexcept = default;
Application::~Application() = default;

int Application::Run() {
    if (const int failed = Start()) {
        session_.reset();
        SDL_Quit();
        return failed;
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls a frame per display frame and this returns at once,
    // so the application moves to where it outlives main.
    LiveApplication() = new Application(std::move(*this));
    emscripten_set_main_loop_arg([](void* app) { static_cast<Application*>(app)->BrowserTick(); },
                                 LiveApplication(), 0, 0);
    return 0;
#else
    while (Frame()) {
    }
    return Finish();
#endif
}

int Application::Start() {
#ifdef __GLIBC__
    // Every thread that allocates would get a heap of its own (up to eight per core), each keeping
    // what it once held: the GL driver's, the font's and the sounds' threads kept ~18 MB that way.
    mallopt(M_ARENA_MAX, 2);
#endif
    RunLog();  // capture from the first line on
    CatchQuitSignals();
    Renderer::PrepareFont();  // made while the window opens and the scene loads
    DataDir() = options_.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options_.dataDir);
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenIn(DataDir());
    const unsigned seed = options_.seed ? *options_.seed
                                        : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());

    InputScript script;
    if (!options_.script.empty() && !script.Load(options_.script)) return 2;
    // A dump that cannot be written is found out now, not after the whole run.
    if (!options_.dump.empty() && !std::ofstream(options_.dump, std::ios::app)) {
        Log::Error("DUMP: cannot write " + options_.dump);
        return 2;
    }

    std::unique_ptr<Window> window;
    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        window = Window::Open({.width = options_.width, .height = options_.height, .fullscreen = options_.fullscreen});
        if (!window) return 1;  // the window said why, and what to run instead
    }
    session_ = std::make_unique<Session>();
    session_->script = std::move(script);
    session_->window = std::move(window);
    World& world = session_->world;
    InstallPreferences(world, std::move(store));
    world.random().Seed(seed);
    Window* win = session_->window.get();
    Renderer& renderer = world.Get<Renderer>();
    renderer.SetScreenSize(win ? win->Width() : options_.width, win ? win->Height() : options_.height);
    if (win && !renderer.StartGl()) return 1;
    Snapshots::AddSection("analytics", [&world] { return world.Get<AnalyticsClient>().EventsJson(); });
    Snapshots::AddSection("haptics", [&world] { return world.Get<Haptics>().RequestsJson(); });
    Snapshots::AddSection("drawCalls", [&renderer] { return renderer.Stats().drawCalls; });

    LoadResult scene = Templates::Load(options_.scene);
    if (!scene) {
        for (const std::string& e : scene.errors) Log::Error(e);
        return 1;
    }
    InstantiateScene(world, *scene.value);
    if (sceneLoaded_) sceneLoaded_(world);

    if (win) {
        session_->overlay = DebugOverlay::Create(world);
        session_->events.emplace(world, *win, session_->overlay.get(), DataDir());
    }
    return 0;
}

bool Application::Frame() {
    Session& s = *session_;
    if (QuitSignalled() || (options_.frames >= 0 && s.frame >= options_.frames)) return false;
    ++s.frame;
    const auto frameStart = std::chrono::steady_clock::now();
    float dt = options_.fixedDt;
    if (dt <= 0) {
        dt = std::min(std::chrono::duration<float>(frameStart - s.last).count(), 0.1f);
        s.last = frameStart;
    }
    if (s.events && !s.events->Pump()) return false;
    if (s.window) s.world.Get<Renderer>().SetScreenSize(s.window->Width(), s.window->Height());
    for (const ScriptEvent& event : s.script.Due(s.world.time().Now())) {
        switch (event.kind) {
            case ScriptEvent::Kind::Pause: s.world.SendApplicationPause(event.paused); break;
            case ScriptEvent::Kind::Dump: s.snapshots.push_back(Snapshots::Take(s.world, event.label)); break;
            // The frame drawn last, so one run can take pictures of several moments.
            case ScriptEvent::Kind::Screenshot: s.missedEvents += !s.world.Get<Renderer>().SaveScreenshot(event.label); break;
            case ScriptEvent::Kind::Quit: return false;
            default: s.missedEvents += !s.script.Dispatch(s.world, event); break;
        }
    }
    s.world.Step(dt);
    if (s.window) s.window->Present();
    if (s.frame == 1) {
        const auto sinceLaunch = std::chrono::steady_clock::now() - kLaunched;
        Log::Info("START: first frame done " +
                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(sinceLaunch).count()) +
                  " ms after launch");
    }
#ifndef __EMSCRIPTEN__
    if (s.window && options_.fixedDt <= 0) Pace(frameStart, s.world.time().TargetFrameRate());
#endif
    return true;
}

int Application::Finish() {
    Session& s = *session_;
    s.world.SendApplicationQuit();
    int exitCode = 0;
    if (!options_.screenshot.empty() && !s.world.Get<Renderer>().SaveScreenshot(options_.screenshot)) exitCode = 1;
    if (s.missedEvents > 0) {
        Log::Error("SCRIPT: " + std::to_string(s.missedEvents) + " event(s) of " + options_.script +
                   " could not be played (see above)");
        exitCode = 1;
    }
    if (!options_.dump.empty()) {
        nlohmann::json dump = {{"final", Snapshots::Take(s.world, "final")}, {"snapshots", std::move(s.snapshots)}};
        if (!WriteJson(options_.dump, dump)) exitCode = 1;
    }
#ifndef __EMSCRIPTEN__
    if (!kLeakChecked) EndProcess(exitCode);
#endif
    session_.reset();
    SDL_Quit();
    return exitCode;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir, long long now) {
    const std::string stem = "screenshot-" + std::to_string(now);
    std::filesystem::path path = dir / (stem + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = dir / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

bool UseContentFolder(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) {
        if (!std::filesystem::is_directory(dir, ec)) {
            Log::Error("--content " + dir + " is not a folder");
            return false;
        }
        Templates::SetContentRoot(dir);
        return true;
    }
    if (!Templates::ContentRoot().empty()) return true;
    std::string looked;
    for (const std::filesystem::path& candidate : Templates::ContentCandidates())
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    Log::Error("no content folder found (looked in " + looked + "); pass --content DIR");
    return false;
}

namespace {

// Every .json file in `dir` and its subfolders (symlinked folders are not entered), as
// content-relative paths; an entry or folder that cannot be read adds one line to `errors`.
void ListContentFiles(const std::filesystem::path& root, const std::filesystem::path& dir,
                      std::vector<std::string>& files, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const auto name = [&](const fs::path& p) { return fs::relative(p, root).generic_string(); };
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code kind;
        if (it->is_symlink(kind) ? false : it->is_directory(kind)) {
            ListContentFiles(root, path, files, errors);
        } else if (path.extension() == ".json") {
            if (it->is_regular_file(kind)) files.push_back(name(path));
            else errors.push_back(name(path) + ": " + (kind ? "cannot be read (" + kind.message() + ")" : "is not a file"));
        }
    }
    if (ec) errors.push_back((dir == root ? "." : name(dir)) + "/: the folder cannot be read (" + ec.message() + ")");
}

}  // namespace

#ifdef __EMSCRIPTEN__
Application*& Application::LiveApplication() {
    static Application* live = nullptr;
    return live;
}

void Application::BrowserTick() {
    // A window steps one frame per display frame. A headless run (a bot, a recorded script)
    // steps as many as fit in a slice of the tick, so that it is not held to the display's rate.
    const auto start = std::chrono::steady_clock::now();
    do {
        if (!Frame()) {
            emscripten_cancel_main_loop();
            const int code = Finish();
            EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
            return;
        }
    } while (!session_->window && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(25));
}

void Application::SetPageHidden(bool hidden) {
    if (session_ && session_->events) session_->events->SetPaused(hidden);
    else if (session_) session_->world.SendApplicationPause(hidden);
}
#endif

int CheckContent() {
    const std::filesystem::path root = Templates::ContentRoot();
    std::vector<std::string> files, errors;
    ListContentFiles(root, root, files, errors);
    std::sort(files.begin(), files.end());
    const std::string mainScene = Options{}.scene;
    if (std::find(files.begin(), files.end(), mainScene) == files.end())
        errors.push_back(mainScene + ": missing: the game starts with this scene");
    int bad = static_cast<int>(errors.size());
    // A template nested in several files reports its shortfalls once.
    std::set<std::string> reported;
    for (const std::string& file : files) {
        LoadResult result = Templates::Load(file);
        std::vector<std::string> lines = result ? CheckNeeds(*result.value) : result.errors;
        std::erase_if(lines, [&](const std::string& line) { return !reported.insert(line).second; });
        if (lines.empty()) continue;
        ++bad;
        errors.insert(errors.end(), lines.begin(), lines.end());
    }
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::printf("checked %zu content files under %s: %d bad\n", files.size(), root.string().c_str(), bad);
    return bad ? 1 : 0;
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// What the page calls: the state as the dump has it (for its tests), and its visibility. A phone
// browser may end a hidden page without another frame, so hiding pauses (and saves) at once.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* gw_state() {
    static std::string text;
    // The page has no world at hand: the running game's is the current one.
    text = engine::World::Exists() ? engine::Snapshots::Take(engine::World::Current(), "state").dump() : "null";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void gw_page_hidden(int hidden) {
    if (engine::Application* app = engine::Application::LiveApplication()) app->SetPageHidden(hidden != 0);
}
}
#endif
