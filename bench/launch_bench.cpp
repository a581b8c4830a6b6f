// The game as a player meets it, one whole process per iteration: how long after launch its first
// frame is done (headless, and in a window on the offscreen video driver), how long it takes to
// end once it has quit, and how much memory it holds at its peak while a room is played in a
// window. Each figure is a counter; run one benchmark at a time with --benchmark_filter.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double firstFrameMs = 0;  // launch to the first frame's log line
    double exitMs = 0;        // that line to the end of the process (with --frames 1: the quit)
    double peakMb = 0;        // the process's largest resident size
};

// The game binary of this build, or the one GW_GAME names (to hold two builds against each other).
const char* Game() {
    const char* other = std::getenv("GW_GAME");
    return other && *other ? other : GW_BINARY;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A data folder whose saved level is `level` (0 is room 1), so a run starts in that room's menu.
fs::path DataFolderAt(int level) {
    fs::path dir = fs::temp_directory_path() / ("gw-launch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto store = engine::PreferenceStore::OpenIn(dir);
    store->SetInt("lvl", level);
    if (!store->Flush()) std::fprintf(stderr, "cannot write the saved level into %s\n", dir.c_str());
    return dir;
}

// Starts the game with `args` (and the offscreen video driver when `window`), reads its log
// until it ends.
Run Launch(std::vector<std::string> args, bool window) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const auto launched = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dup2(pipeFds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(pipeFds[0]);
        std::vector<char*> argv{const_cast<char*>(Game())};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(Game(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    Clock::time_point firstFrame = launched;
    FILE* log = fdopen(pipeFds[0], "r");
    char line[4096];
    while (std::fgets(line, sizeof line, log)) {
        if (firstFrame == launched && std::string(line).find("START: first frame done") != std::string::npos)
            firstFrame = Clock::now();
    }
    fclose(log);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto ended = Clock::now();
    run.firstFrameMs = Ms(firstFrame - launched);
    run.exitMs = Ms(ended - firstFrame);
    run.peakMb = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || firstFrame == launched)
        std::fprintf(stderr, "the game did not run to its end cleanly (status %d)\n", status);
    return run;
}

// One frame and the quit: where start-up and exit show.
void Start(benchmark::State& state, bool window) {
    const fs::path data = DataFolderAt(0);
    Run total;
    for (auto _ : state) {
        std::vector<std::string> args{"--frames", "1", "--data-dir", data.string()};
        if (!window) args.insert(args.begin(), "--headless");
        const Run run = Launch(args, window);
        state.SetIterationTime((run.firstFrameMs + run.exitMs) / 1000);
        total.firstFrameMs += run.firstFrameMs;
        total.exitMs += run.exitMs;
        total.peakMb += run.peakMb;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = total.firstFrameMs / n;
    state.counters["exit_ms"] = total.exitMs / n;
    state.counters["peak_MB"] = total.peakMb / n;
    fs::remove_all(data);
}
void BM_StartHeadless(benchmark::State& state) { Start(state, false); }
void BM_StartInAWindow(benchmark::State& state) { Start(state, true); }
BENCHMARK(BM_StartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartInAWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The bot plays room range(0) + 1 in a window for range(1) frames of 1/30 s: the peak resident
// size, which must not grow with the frames played.
void BM_PeakMemoryInAWindow(benchmark::State& state) {
    const fs::path data = DataFolderAt(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Run run = Launch({"--frames", std::to_string(state.range(1)), "--fixed-dt", "0.0333", "--autoplay",
                                "--data-dir", data.string()},
                               true);
        state.SetIterationTime((run.firstFrameMs + run.exitMs) / 1000);
        state.counters["peak_MB"] = run.peakMb;
    }
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryInAWindow)
    ->ArgsProduct({{0, 9}, {200, 600}})
    ->ArgNames({"level", "frames"})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
