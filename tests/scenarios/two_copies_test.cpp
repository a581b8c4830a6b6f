// Two real copies of the game on one data folder: the second must not write over the first one's
// progress. It shows the saved progress, saves nothing and says so in one line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <csignal>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/prefs/preference_store.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the settings and flips one toggle, so that the run has something to save at its quit.
fs::path WriteToggleScript(const fs::path& file, const char* toggle) {
    std::ofstream(file) << R"({"events": [{"t": 0.1, "click": "SettingsButton"}, {"t": 0.6, "click": ")" << toggle
                        << R"("}]})";
    return file;
}

bool LockedByAnotherProcess(const fs::path& lockFile) {
    const int fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

TEST(TwoCopies, TheSecondCopyOnOneDataFolderSavesNothingAndSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("gw-two-copies-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        auto store = engine::PreferenceStore::OpenIn(dir);
        store->SetInt("firstRun", 1);
        store->SetInt("lvl", 13);
        store->SetInt("Smusic", 0);
        store->SetInt("SSounnd", 0);
        ASSERT_TRUE(store->Flush());
    }
    const pid_t first = StartGame({"--headless", "--data-dir", dir.string(), "--fixed-dt", "0.0166", "--script",
                                   WriteToggleScript(dir.string() + "-first.json", "SoundToggle").string()});
    const auto firstStarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] { return LockedByAnotherProcess(dir / "instance.lock"); }, 10))
        << "the first copy holds the data folder";

    const std::string before = ReadAll(dir / "prefs.db");
    const fs::path dump = dir.string() + "-second-dump.json";
    const pid_t second = StartGame({"--headless", "--data-dir", dir.string(), "--fixed-dt", "0.0166", "--frames", "60",
                                    "--script", WriteToggleScript(dir.string() + "-second.json", "MusicToggle").string(),
                                    "--dump", dump.string()});
    const std::optional<int> secondCode = WaitForExit(second, 60);
    if (!secondCode) KillGame(second);
    EXPECT_EQ(secondCode, 0);
    std::ifstream in(dump);
    const nlohmann::json final = nlohmann::json::parse(in, nullptr, false)["final"];
    EXPECT_EQ(final["prefs"]["lvl"], 13) << "the second copy shows the saved progress";
    EXPECT_EQ(final["prefs"]["Smusic"], 1) << "its toggle changed its own settings";
    EXPECT_EQ(final["log"].size(), 1u) << final["log"].dump();
    EXPECT_NE(final["log"].dump().find("another copy"), std::string::npos);
    EXPECT_TRUE(ReadAll(dir / "prefs.db") == before) << "the second copy wrote nothing";

    // The first copy flips its toggle 0.6 s of game time in, a few dozen frames: it is told to
    // quit only once it has had time enough for that on a busy machine (the sanitizer build on a
    // loaded one took more than 3 s), at least as long again as the second copy's whole run.
    const auto secondEnded = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(std::max(firstStarted + std::chrono::seconds(6),
                                           secondEnded + (secondEnded - firstStarted)));
    kill(first, SIGTERM);
    const std::optional<int> firstCode = WaitForExit(first, 60);
    if (!firstCode) KillGame(first);
    ASSERT_EQ(firstCode, 0);
    auto store = engine::PreferenceStore::OpenIn(dir);
    EXPECT_EQ(store->GetInt("lvl"), 13);
    EXPECT_EQ(store->GetInt("SSounnd"), 1) << "the first copy saved its own change";
    EXPECT_EQ(store->GetInt("Smusic"), 0) << "the second copy's change never reached the disk";
    store.reset();
    fs::remove_all(dir);
    for (const char* suffix : {"-first.json", "-second.json", "-second-dump.json"}) fs::remove(dir.string() + suffix);
}

}  // namespace
