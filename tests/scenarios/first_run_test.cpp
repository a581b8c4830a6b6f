// Whole-binary runs: the first start of the game with a new data directory, and a second start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    int exitCode;
    nlohmann::json dump;
};

GameRun RunGame(const std::filesystem::path& dataDir, const std::string& extra = "") {
    const std::filesystem::path dumpFile = dataDir.string() + "-dump.json";
    const std::string command = "ALSOFT_DRIVERS=null " + std::string(GW_BINARY) + " --headless --frames 5 --fixed-dt 0.0166 --seed 11 --data-dir " +
                                dataDir.string() + " --dump " + dumpFile.string() + " " + extra + " 2>/dev/null";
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
    const nlohmann::json prefs = first.dump["final"]["prefs"];
    EXPECT_EQ(prefs["firstRun"], 1);
    EXPECT_EQ(prefs["money"], 1000);
    EXPECT_EQ(prefs["userHat"], -1);
    const std::string name = prefs["username"];
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 4), "USER");
    EXPECT_TRUE(first.dump["final"]["log"].empty()) << first.dump["final"]["log"].dump();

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
    std::ofstream(dir / "prefs.db") << "this is not a database, just some bytes that happen to be here";
    GameRun run = RunGame(dir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump["final"]["prefs"]["money"], 1000);
    int asides = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        asides += e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    ASSERT_EQ(run.dump["final"]["log"].size(), 1u);
    EXPECT_NE(run.dump["final"]["log"][0].get<std::string>().find("prefs.db"), std::string::npos);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir.string() + "-dump.json");
}

TEST(FirstRun, BadFlagsAndMissingScriptFailWithAMessage) {
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(GW_BINARY) + " --frames x 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(GW_BINARY) + " --headless --frames 1 --script /nonexistent.json 2>/dev/null").c_str())), 2);
}

}  // namespace
