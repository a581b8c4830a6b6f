// Whole-binary runs: the first start of the game with a new data directory, and a second start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

// The outcome of one process. The dump stays null when no dump file can be opened and is a
// discarded value when the file is not valid JSON, so tests assert the exit code before they read
// fields.
struct GameRun {
    int exitCode;
    nlohmann::json dump;
};

// Leaves the data directory as it finds it: a test clears it once, and a second call with the same
// path then plays a later start on the data the first one saved. The default 5 frames cover only 5
// * 0.0166 = 0.083 s, so a script with later events needs more frames.
GameRun RunGame(const std::filesystem::path& dataDir, const std::string& extra = "", int frames = 5) {
    // Beside the data directory, not in it, so removing the directory does not remove the dump and
    // each test deletes it separately.
    const std::filesystem::path dumpFile = dataDir.string() + "-dump.json";
    const std::string command = "ALSOFT_DRIVERS=null " + std::string(GW_BINARY) + " --headless --frames " + std::to_string(frames) +
                                " --fixed-dt 0.0166 --seed 11 --data-dir " +
                                dataDir.string() + " --dump " + dumpFile.string() + " " + extra + " 2>/dev/null";
    // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
    const int status = std::system(command.c_str());
    GameRun run{WEXITSTATUS(status), nullptr};
    std::ifstream in(dumpFile);
    if (in) run.dump = nlohmann::json::parse(in, nullptr, false);
    return run;
}

TEST(FirstRun, NewDataDirectoryGetsTheFirstRunValuesAndASecondRunKeepsThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-first-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameRun first = RunGame(dir);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    // A copy, so it can be compared with the second run's values after that run has written its
    // dump to the same path.
    const nlohmann::json prefs = first.dump["final"]["prefs"];
    EXPECT_EQ(prefs["firstRun"], 1);
    EXPECT_EQ(prefs["money"], 1000);
    EXPECT_EQ(prefs["userHat"], -1);
    const std::string name = prefs["username"];
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 4), "USER");
    EXPECT_TRUE(first.dump["final"]["log"].empty()) << first.dump["final"]["log"].dump();

    // The other seed gives values that were drawn again, instead of read from the store, a chance
    // to differ from the first run's.
    GameRun second = RunGame(dir, "--seed 12");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.dump["final"]["prefs"], prefs);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir.string() + "-dump.json");
}

TEST(FirstRun, CorruptStoreIsMovedAsideAndTheGameStartsFresh) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-corrupt-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Plain text under the store's file name, so opening it as a database has to fail.
    std::ofstream(dir / "prefs.db") << "this is not a database, just some bytes that happen to be here";
    GameRun run = RunGame(dir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump["final"]["prefs"]["money"], 1000);
    int asides = 0;
    // rfind with position 0 can match only at the start, so this tests for a prefix; the
    // comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        asides += e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    // Exactly one log line, and it names the file: the recovery is reported, and nothing else went
    // wrong on the way.
    ASSERT_EQ(run.dump["final"]["log"].size(), 1u);
    EXPECT_NE(run.dump["final"]["log"][0].get<std::string>().find("prefs.db"), std::string::npos);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir.string() + "-dump.json");
}

struct ExitCase {
    std::string args;
    int exitCode;
    std::string says;  // a fragment of what the run printed
};

// 0 only when the run did what was asked; otherwise a line saying why.
TEST(FirstRun, ExitStatusSaysWhetherTheRunDidWhatWasAsked) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-exit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "bad-content");
    // The JSON stops inside an array, so it cannot be parsed.
    std::ofstream(dir / "bad-content" / "broken.json") << "{\"objects\": [";
    std::ofstream(dir / "missing-button.json") << R"({"events": [{"t": 0.1, "click": "NoSuchButton"}]})";
    std::ofstream(dir / "shot.json") << R"({"events": [{"t": 0.1, "screenshot": "never.png"}]})";
    // 20 frames of 0.02 s make 0.4 s, enough to reach the script events at 0.1 s.
    const std::string run = " --headless --fixed-dt 0.02 --frames 20 --data-dir " + (dir / "data").string();
    // In these rows 2 goes with options that cannot be honoured as given, and 1 with content or
    // script steps that fail. A script path that does not exist gives 2, while a readable script
    // that clicks an absent button gives 1.
    const ExitCase cases[] = {
        {run, 0, ""},
        {"--help", 0, "--check-content"},
        {"--version", 0, "gulpwood " GW_VERSION},
        {"--frames x", 2, "--frames: expects a whole number"},
        {"--headless --screenshot x.png", 2, "--screenshot needs a window"},
        {run + " --script /nonexistent.json", 2, "/nonexistent.json"},
        {run + " --dump " + (dir / "no-such-folder" / "d.json").string(), 2, "cannot write"},
        {run + " --script " + (dir / "missing-button.json").string(), 1, "NoSuchButton"},
        {run + " --script " + (dir / "shot.json").string(), 1, "no frame to save as never.png"},
        {"--check-content " + (dir / "bad-content").string(), 1, "broken.json"},
        {"--content " + (dir / "nowhere").string(), 1, "is not a folder"},
    };
    for (const ExitCase& c : cases) {
        const std::string output = (dir / "output.txt").string();
        // Both output streams go to one file, so a row need not say which of them carries its
        // message; the file is overwritten for each case.
        const int status = std::system(("ALSOFT_DRIVERS=null " + std::string(GW_BINARY) + " " + c.args + " >" + output + " 2>&1").c_str());
        std::ifstream in(output);
        const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args << "\n" << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << c.args << "\n" << printed;
    }
    std::filesystem::remove_all(dir);
}

// One windowed run takes a picture at each of its script's moments, each of the frame drawn then.
TEST(FirstRun, AScriptTakesSeveralScreenshotsInOneRun) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.png").string(), second = (dir / "second.png").string();
    // The raw strings are cut around each path to splice it between the JSON quotes.
    std::ofstream(dir / "shots.json") << R"({"events": [{"t": 0.05, "screenshot": ")" << first
                                      << R"("}, {"t": 0.15, "screenshot": ")" << second << R"("}]})";
    // The offscreen driver gives a window without a display; --headless is left out because
    // screenshots need a window. The 12 frames of 0.02 s reach 0.24 s, past the second picture at
    // 0.15 s.
    const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + std::string(GW_BINARY) +
                                " --width 90 --height 160 --frames 12 --fixed-dt 0.02 --data-dir " + (dir / "data").string() +
                                " --script " + (dir / "shots.json").string() + " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    for (const std::string& shot : {first, second}) {
        std::ifstream in(shot, std::ios::binary);
        // Filled with zeros first, so a missing or too short file fails the comparison. Only the
        // PNG signature is compared, not the picture.
        std::string signature(8, '\0');
        in.read(signature.data(), 8);
        EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << shot;
    }
    std::filesystem::remove_all(dir);
}

TEST(FirstRun, AHatBoughtInOneRunIsOwnedAndWornInTheNext) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-hat-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path script = dir.string() + "-script.json";
    // The cheapest hat, then the dearest, which 500 coins cannot pay for.
    std::ofstream(script) << R"({"events": [{"t": 0.5, "click": "ShopButton"}, {"t": 1.2, "click": "HatButton0"},
                                {"t": 1.6, "click": "HatButton11"}, {"t": 1.8, "dump": "shopped"}]})";
    // 130 * 0.0166 is about 2.16 s, which leaves time for the dump event at 1.8 s.
    GameRun first = RunGame(dir, "--script " + script.string(), 130);
    ASSERT_EQ(first.exitCode, 0);
    const nlohmann::json shopped = first.dump["snapshots"][0]["wardrobe"];
    EXPECT_EQ(shopped["owned"], nlohmann::json::array({0}));
    EXPECT_EQ(shopped["worn"], 0);
    // The first-run 1000 less 500 for hat 0; the click on the dearest hat took nothing and added
    // nothing to the owned list.
    EXPECT_EQ(shopped["money"], 500);
    EXPECT_TRUE(first.dump["final"]["log"].empty()) << first.dump["final"]["log"].dump();

    GameRun second = RunGame(dir);
    ASSERT_EQ(second.exitCode, 0);
    // No script this time: the whole wardrobe section has to come from what the first run saved.
    EXPECT_EQ(second.dump["final"]["wardrobe"], shopped);
    EXPECT_EQ(second.dump["final"]["prefs"]["ownedHats"], "0");
    EXPECT_EQ(second.dump["final"]["prefs"]["userHat"], 0);
    EXPECT_TRUE(second.dump["final"]["log"].empty()) << second.dump["final"]["log"].dump();
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
    std::filesystem::remove(dir.string() + "-dump.json");
}

}  // namespace
