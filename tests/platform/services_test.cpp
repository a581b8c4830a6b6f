/*
 * Tests the haptics request record and the analytics event log, both on objects built directly and
 * on the ones a World hands out. Analytics events gather in memory first and reach analytics.jsonl
 * once Initialize has named a folder that can be written, so the tests compare the file with the
 * events held by the client. The analytics fixture gives each of its tests a separate temporary
 * folder and a clock that moves when the test assigns to it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(HapticsTest, KindsAreNumberedFromSelectionToHeavyImpact) {
    const char* names[] = {"Selection",   "Success",      "Warning",    "Failure",
                           "LightImpact", "MediumImpact", "HeavyImpact"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(HapticKindName(static_cast<HapticKind>(i)), names[i]);
    // 7 and -1 lie just outside the valid range 0 to 6, one on each side.
    EXPECT_EQ(HapticKindName(static_cast<HapticKind>(7)), "Unknown");
    EXPECT_EQ(HapticKindName(static_cast<HapticKind>(-1)), "Unknown");
}

TEST(HapticsTest, WhileOffRequestsAreRecordedButNothingPlays) {
    LogCapture log;
    Haptics haptics;
    haptics.SetEnabled(false);
    haptics.Play(HapticKind::LightImpact);
    haptics.Play(HapticKind::MediumImpact);
    // Switching on does not replay what was asked for while off: the two earlier requests keep
    // played false.
    haptics.SetEnabled(true);
    haptics.Play(HapticKind::Selection);
    // A kind out of range is still recorded, as Unknown, but counts as not played even though
    // haptics are on.
    haptics.Play(static_cast<HapticKind>(-1));

    ASSERT_EQ(haptics.Requests().size(), 4u);
    EXPECT_EQ(haptics.RequestsJson(), nlohmann::json::parse(R"([
        {"kind": "LightImpact", "played": false}, {"kind": "MediumImpact", "played": false},
        {"kind": "Selection", "played": true}, {"kind": "Unknown", "played": false}])"));
    EXPECT_TRUE(log.Problems().empty());  // no controller is no problem
}

TEST(HapticsTest, TheWorldHoldsOne) {
    World world;
    world.Get<Haptics>().SetEnabled(false);
    EXPECT_FALSE(world.Get<Haptics>().Enabled());
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() /
              ("gw-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left. The folder is not created here, so the client
        // has to make it before it can write.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<nlohmann::json> Lines(const fs::path& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        // A line that is not valid JSON makes parse throw, which fails the test. A file that
        // cannot be opened gives an empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<std::string> Names(const fs::path& file) const {
        std::vector<std::string> names;
        for (const auto& line : Lines(file)) names.push_back(line["name"]);
        return names;
    }

    fs::path dir;
    double now = 0;
    // The lambda reads now through this at each call, so a test moves time by assigning to now,
    // even after the client is built.
    AnalyticsDef clocks{.clock = [this] { return now; }};
};

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreWrittenOnceInOrder) {
    AnalyticsClient client(clocks);
    client.RecordProgression(ProgressionStatus::Start, "Level-0");
    client.RecordProgression(ProgressionStatus::Complete, "Level-0");
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(client.Unwritten(), 2u);

    client.Initialize(dir);
    EXPECT_EQ(client.FilePath(), dir / "analytics.jsonl");
    EXPECT_EQ(Names(client.FilePath()), (std::vector<std::string>{"Level-0", "Level-0"}));
    client.RecordProgression(ProgressionStatus::Start, "Level-1");
    // A second Initialize with the same folder must not write the three events again.
    client.Initialize(dir);
    EXPECT_EQ(Names(client.FilePath()), (std::vector<std::string>{"Level-0", "Level-0", "Level-1"}));
    EXPECT_EQ(nlohmann::json(Lines(client.FilePath())), client.EventsJson());
    EXPECT_EQ(client.Unwritten(), 0u);
}

TEST_F(AnalyticsTest, LevelTimeCountsFromThePreviousStart) {
    AnalyticsClient client(clocks);
    struct Step {
        double at;
        ProgressionStatus status;
        double levelTime;
    };
    // Level time runs from the latest Start before the event, and is 0 when there was none. The
    // Start at 13 therefore reports 3, measured from the Start at 10, and then becomes the new
    // origin: the Fail at 20 reports 7.
    const Step steps[] = {{5, ProgressionStatus::Complete, 0}, {10, ProgressionStatus::Start, 0},
                          {12.5, ProgressionStatus::Complete, 2.5}, {13, ProgressionStatus::Start, 3},
                          {20, ProgressionStatus::Fail, 7}};
    for (const Step& s : steps) {
        now = s.at;
        client.RecordProgression(s.status, "Level-3");
        EXPECT_DOUBLE_EQ(client.Events().back().levelTime, s.levelTime) << "at " << s.at;
    }
}

TEST_F(AnalyticsTest, EachLineHoldsStatusNameLevelTimeAndUtcWallTime) {
    // Set before the client is constructed, since the client takes its clocks there. The
    // milliseconds end in 678, which shows as .678 in the expected wallTime.
    clocks.wallClock = [] {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1767323045678));
    };
    AnalyticsClient client(clocks);
    client.Initialize(dir);
    now = 1;
    client.RecordProgression(ProgressionStatus::Start, "Level-4");
    now = 31.25;
    client.RecordProgression(ProgressionStatus::Complete, "Level-4");
    EXPECT_EQ(Lines(client.FilePath()).back(), nlohmann::json::parse(R"({"status": "Complete",
        "name": "Level-4", "levelTime": 30.25, "wallTime": "2026-01-02T03:04:05.678Z"})"));
}

TEST_F(AnalyticsTest, AnUnwritableFolderLogsOnceAndKeepsTheEvents) {
    fs::create_directories(dir);
    // A plain file under the folder's name means the folder cannot be created, so every write
    // fails until the file is removed.
    std::ofstream(dir / "data") << "a file where the data folder should be";
    LogCapture log;
    AnalyticsClient client(clocks);
    client.RecordProgression(ProgressionStatus::Start, "Level-0");
    client.Initialize(dir / "data");
    client.RecordProgression(ProgressionStatus::Complete, "Level-0");
    client.RecordProgression(ProgressionStatus::Start, "Level-1");

    // Three events are waiting after several failed attempts, yet the error is logged once.
    EXPECT_EQ(log.Count(LogLevel::Error, "ANALYTICS: cannot write"), 1);
    EXPECT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(client.Events().size(), 3u);
    EXPECT_EQ(client.Unwritten(), 3u);

    fs::remove(dir / "data");  // the folder can be made again: everything goes out, once
    // Recording again retries the write without another Initialize, and the three waiting events
    // go out ahead of the new one.
    client.RecordProgression(ProgressionStatus::Complete, "Level-1");
    EXPECT_EQ(Names(dir / "data" / "analytics.jsonl"),
              (std::vector<std::string>{"Level-0", "Level-0", "Level-1", "Level-1"}));
    EXPECT_EQ(client.Unwritten(), 0u);
}

TEST(AnalyticsWorldTest, TheWorldHoldsOneTimedInUnscaledGameTime) {
    World world;
    AnalyticsClient& client = world.Get<AnalyticsClient>();
    client.RecordProgression(ProgressionStatus::Start, "Level-0");
    // Ten frames of 0.1 add up to 1 second, and the tolerance absorbs float rounding in the sum.
    world.Run(10, 0.1f);
    client.RecordProgression(ProgressionStatus::Complete, "Level-0");
    EXPECT_EQ(&world.Get<AnalyticsClient>(), &client);
    EXPECT_NEAR(client.Events().back().levelTime, 1.0, 1e-5);
}

}  // namespace
}  // namespace engine
