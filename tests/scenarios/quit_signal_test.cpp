// Whole-binary runs ended by a termination signal, with and without a window: each quits as a
// player closing the window would (quit callbacks, the store's flush, the dump).
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/prefs/preference_store.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// The name becomes part of the test's name and of the data folder's, so it must be unique and hold
// only letters, digits and underscores.
struct Ending {
    const char* name;
    int signal;
    bool windowed;
};

class QuitSignal : public ::testing::TestWithParam<Ending> {};

TEST_P(QuitSignal, QuitsAsAPlayerClosingTheWindowWould) {
    const Ending& ending = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("gw-signal-" + std::to_string(getpid()) + "-" + ending.name);
    const fs::path dump = dir.string() + "-dump.json";
    fs::remove_all(dir);
    std::vector<std::string> args{"--data-dir", dir.string(), "--dump", dump.string(), "--fixed-dt", "0.0166"};
    if (!ending.windowed) args.push_back("--headless");
    // A bare name removes the variable, so a headless run does not inherit a video driver from the
    // caller's environment.
    const pid_t game = StartGame(args, {ending.windowed ? "SDL_VIDEODRIVER=offscreen" : "SDL_VIDEODRIVER"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "prefs.db"); }, 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // into its frame loop
    // Waiting 0 s checks once without blocking: an empty result means the game still runs, while
    // an exit code, even 0, means it ended before the signal. That check also reaps it, so the
    // skip leaves no process behind.
    if (ending.windowed && WaitForExit(game, 0)) GTEST_SKIP() << "SDL's offscreen video driver is not available here";

    kill(game, ending.signal);
    const std::optional<int> code = WaitForExit(game, 30);
    // The assertion below leaves the test at once, so a game still running has to be killed and
    // reaped first.
    if (!code) KillGame(game);
    ASSERT_TRUE(code) << "the signal did not end the run";
    // Death by the signal's default action would give 128 plus its number, 143 for SIGTERM, so 0
    // means the game exited by itself.
    EXPECT_EQ(*code, 0);
    std::ifstream in(dump);
    const nlohmann::json written = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(written["final"]["prefs"]["money"], 1000) << "the dump is written at the end";
    const auto store = engine::PreferenceStore::OpenIn(dir);
    EXPECT_EQ(store->GetInt("firstRun"), 1) << "the first-run values were flushed at the quit";
    EXPECT_EQ(store->GetInt("money"), 1000);
    fs::remove_all(dir);
    fs::remove(dump);
}

const Ending kEndings[] = {
    {"headless_term", SIGTERM, false}, {"headless_int", SIGINT, false}, {"headless_hup", SIGHUP, false},
    {"window_term", SIGTERM, true},    {"window_int", SIGINT, true},    {"window_hup", SIGHUP, true},
};
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
