#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/world.h"

namespace engine {

enum class ProgressionStatus { Start, Fail, Complete };

/// "Start", "Fail" or "Complete".
std::string_view ProgressionStatusName(ProgressionStatus status);

struct AnalyticsEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name;
    double levelTime = 0;  ///< seconds since the previous Start event; 0 when there was none
    std::string wallTime;  ///< when it was recorded, ISO 8601 in UTC ("2026-12-23T12:44:08.123Z")
    /// {"status", "name", "levelTime", "wallTime"}, as written to the file.
    nlohmann::json ToJson() const;
};

struct AnalyticsDef {
    /// Seconds on the clock that level times are measured with; a steady clock when empty.
    std::function<double()> clock;
    /// The wall clock of `wallTime`; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> wallClock;
};

/// Progression events, one JSON line each in analytics.jsonl of the data directory. Events
/// recorded before `Initialize` wait and are written, in order, when it runs; a failed write
/// logs one error line and keeps the unwritten events for the next write. Every event stays
/// readable in memory. The running world holds it as a service (`world.Get<AnalyticsClient>()`),
/// measuring level times in unscaled game time.
class AnalyticsClient : public Service {
public:
    explicit AnalyticsClient(AnalyticsDef def = {});
    explicit AnalyticsClient(World& world);

    /// Starts writing to `dataDir`/analytics.jsonl (the folder is made when missing).
    void Initialize(const std::filesystem::path& dataDir);
    bool Initialized() const { return initialized_; }
    /// Records one progression event and writes it when initialised.
    void RecordProgression(ProgressionStatus status, std::string name);

    /// Every event so far, in order.
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    /// Events not yet in the file.
    std::size_t Unwritten() const { return events_.size() - written_; }
    /// The events as a JSON list.
    nlohmann::json EventsJson() const;
    /// The file written to; empty before `Initialize`.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    void WritePending();
    bool Append(const std::string& lines);

    AnalyticsDef def_;
    bool initialized_ = false;
    bool failing_ = false;
    std::filesystem::path file_;
    std::vector<AnalyticsEvent> events_;
    std::size_t written_ = 0;
    bool started_ = false;
    double lastStart_ = 0;
};

}  // namespace engine
