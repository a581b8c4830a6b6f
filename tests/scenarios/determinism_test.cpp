// The same seed and the same input script give the same game, frame for frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

// Wall-clock fields are the only ones allowed to differ between two runs.
void DropWallTimes(nlohmann::json& value) {
    if (value.is_object()) {
        value.erase("wallTime");
        // The const binds to the iterator's proxy, not to the JSON value: child still refers into
        // the tree, so the erase reaches the original.
        for (const auto& [key, child] : value.items()) DropWallTimes(child);
    } else if (value.is_array()) {
        for (auto& child : value) DropWallTimes(child);
    }
}

nlohmann::json RunOnce(const std::filesystem::path& dir, const std::filesystem::path& script) {
    // Saved data left by an earlier run would be a second input besides the seed and the script.
    std::filesystem::remove_all(dir);
    const auto dump = dir.string() + "-dump.json";
    const std::string command = "ALSOFT_DRIVERS=null " + std::string(GW_BINARY) + " --headless --seed 7 --fixed-dt 0.02 --frames 500 --data-dir " +
                                dir.string() + " --script " + script.string() + " --dump " + dump + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    std::ifstream in(dump);
    // With exceptions turned off, a missing or malformed dump gives a discarded value instead of a
    // throw; the test checks the first result for that before it reads any field.
    nlohmann::json result = nlohmann::json::parse(in, nullptr, false);
    DropWallTimes(result);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dump);
    return result;
}

TEST(Determinism, SameSeedAndScriptGiveTheSameState) {
    const auto tmp = std::filesystem::temp_directory_path();
    const auto script = tmp / ("gw-det-script-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts. The last event, at 6.5 s, fits in the 500 * 0.02 = 10 s of a run.
    std::ofstream(script) << R"({"events": [
        {"t": 0.5, "click": "StartButton"}, {"t": 1.0, "down": [270, 700]},
        {"t": 1.5, "move": [400, 700]}, {"t": 3.0, "move": [150, 700]}, {"t": 5.0, "move": [300, 700]},
        {"t": 6.0, "up": true}, {"t": 6.5, "dump": "mid-level"}]})";
    // Each run is a new process with its own data directory, so neither can inherit state from the
    // other.
    const nlohmann::json first = RunOnce(tmp / ("gw-det-a-" + std::to_string(::getpid())), script);
    const nlohmann::json second = RunOnce(tmp / ("gw-det-b-" + std::to_string(::getpid())), script);
    std::filesystem::remove(script);
    ASSERT_FALSE(first.is_discarded());
    ASSERT_EQ(first["snapshots"].size(), 1u);
    EXPECT_GT(first["final"]["room"]["swallowed"].get<int>(), 0) << "the run plays for real";
    EXPECT_EQ(first, second);
}

}  // namespace
