#include "platform/app/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <variant>

#include "platform/app/input_script.h"
#include "platform/app/snapshot.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/prefs/preference_store.h"

namespace engine {
namespace {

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

nlohmann::json PrefsSection() {
    nlohmann::json prefs = nlohmann::json::object();
    const PreferenceStore& store = Preferences();
    for (const std::string& key : store.Keys())
        std::visit([&](const auto& v) { prefs[key] = v; }, *store.Get(key));
    return prefs;
}

bool WriteJson(const std::string& path, const nlohmann::json& value) {
    std::ofstream out(path);
    out << value.dump(2) << "\n";
    if (!out) Log::Error("DUMP: cannot write " + path);
    return static_cast<bool>(out);
}

}  // namespace

const std::filesystem::path& DataDirectory() { return DataDir(); }

void Snapshots::AddSection(std::string name, std::function<nlohmann::json()> section) {
    Sections()[std::move(name)] = std::move(section);
}

nlohmann::json Snapshots::Take(const std::string& label) {
    nlohmann::json snap = {{"label", label}, {"frame", Time::FrameCount()}, {"time", Time::Now()}};
    snap["prefs"] = PrefsSection();
    nlohmann::json log = nlohmann::json::array();
    for (const LogLine& line : RunLog().Problems())
        log.push_back((line.level == LogLevel::Error ? "error: " : "warning: ") + line.text);
    snap["log"] = std::move(log);
    for (const auto& [name, section] : Sections()) snap[name] = section();
    return snap;
}

int Application::Run() {
    RunLog();  // capture from the first line on
    DataDir() = options_.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options_.dataDir);
    InstallPreferences(PreferenceStore::OpenIn(DataDir()));
    Random::Seed(options_.seed ? *options_.seed
                               : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));

    InputScript script;
    if (!options_.script.empty() && !script.Load(options_.script)) return 2;

    World world;
    LoadResult scene = Templates::Load(options_.scene);
    if (!scene) {
        for (const std::string& e : scene.errors) Log::Error(e);
        return 1;
    }
    InstantiateScene(world, *scene.value);

    nlohmann::json snapshots = nlohmann::json::array();
    bool quit = false;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; !quit && (options_.frames < 0 || frame < options_.frames); ++frame) {
        float dt = options_.fixedDt;
        if (dt <= 0) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        for (const ScriptEvent& event : script.Due(Time::Now())) {
            switch (event.kind) {
                case ScriptEvent::Kind::Pause: world.SendApplicationPause(event.paused); break;
                case ScriptEvent::Kind::Dump: snapshots.push_back(Snapshots::Take(event.label)); break;
                case ScriptEvent::Kind::Quit: quit = true; break;
                default: script.Dispatch(world, event); break;
            }
        }
        if (quit) break;
        world.Step(dt);
    }
    world.SendApplicationQuit();
    if (!options_.dump.empty()) {
        nlohmann::json dump = {{"final", Snapshots::Take("final")}, {"snapshots", std::move(snapshots)}};
        if (!WriteJson(options_.dump, dump)) return 1;
    }
    return 0;
}

int CheckContent(const std::filesystem::path& dir) {
    if (!dir.empty()) Templates::SetContentRoot(dir);
    const std::filesystem::path root = Templates::ContentRoot();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        std::fprintf(stderr, "error: %s is not a folder\n", root.string().c_str());
        return 1;
    }
    int files = 0, bad = 0;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        ++files;
        LoadResult result = Templates::Load(std::filesystem::relative(path, root).generic_string());
        if (result) continue;
        ++bad;
        for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    }
    std::printf("checked %d content files under %s: %d bad\n", files, root.string().c_str(), bad);
    return bad ? 1 : 0;
}

}  // namespace engine
