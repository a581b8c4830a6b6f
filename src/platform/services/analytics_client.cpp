/*
 * Keeps progression events in memory and appends them to a file of JSON lines. RecordProgression
 * stamps an event from the two clocks and stores it; once Initialize has set the path,
 * WritePending sends everything past `written_` through Append as one batch. That mark moves only
 * when the whole batch is written, so a failed batch goes out again, in order, with the next
 * event.
 */
#include "platform/services/analytics_client.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match ProgressionStatus.
constexpr std::array<std::string_view, 3> kStatusNames{"Start", "Fail", "Complete"};

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Iso8601(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // gmtime_r takes whole seconds, so the milliseconds are split off: 1500 gives second 1 and the
    // ending .500Z.
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    return kStatusNames[static_cast<std::size_t>(status)];
}

nlohmann::json AnalyticsEvent::ToJson() const {
    return {{"status", ProgressionStatusName(status)},
            {"name", name},
            {"levelTime", levelTime},
            {"wallTime", wallTime}};
}

AnalyticsClient::AnalyticsClient(AnalyticsDef def) : def_(std::move(def)) {
    if (!def_.clock) def_.clock = SteadySeconds;
    if (!def_.wallClock) def_.wallClock = [] { return std::chrono::system_clock::now(); };
}

// The clock holds a reference to the world, which must therefore outlive the client's last
// recording.
AnalyticsClient::AnalyticsClient(World& world)
    : AnalyticsClient(AnalyticsDef{.clock = [&world] { return world.time().UnscaledNow(); }}) {}

void AnalyticsClient::Initialize(const std::filesystem::path& dataDir) {
    file_ = dataDir / "analytics.jsonl";
    initialized_ = true;
    WritePending();
}

void AnalyticsClient::RecordProgression(ProgressionStatus status, std::string name) {
    double now = def_.clock();
    // Built before `lastStart_` moves, so a Start reports the time since the previous one: Starts
    // at 10 and 25 give 0 and 15, and a Fail at 40 gives 15.
    AnalyticsEvent event{.status = status,
                         .name = std::move(name),
                         .levelTime = started_ ? now - lastStart_ : 0,
                         .wallTime = Iso8601(def_.wallClock())};
    if (status == ProgressionStatus::Start) {
        started_ = true;
        lastStart_ = now;
    }
    events_.push_back(std::move(event));
    if (initialized_) WritePending();
}

nlohmann::json AnalyticsClient::EventsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const AnalyticsEvent& e : events_) out.push_back(e.ToJson());
    return out;
}

void AnalyticsClient::WritePending() {
    if (written_ == events_.size()) return;
    std::string lines;
    for (std::size_t i = written_; i < events_.size(); ++i) lines += events_[i].ToJson().dump() + "\n";
    if (Append(lines)) {
        written_ = events_.size();
        failing_ = false;
    } else if (!failing_) {
        // Only the first failure in a row is logged; a successful write rearms the message.
        failing_ = true;
        Log::Error("ANALYTICS: cannot write " + file_.string() + "; events are kept in memory");
    }
}

// All of `lines` or, on failure, none of them: a half-written batch is cut off again so that
// the retry does not repeat lines.
bool AnalyticsClient::Append(const std::string& lines) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // The length to cut back to if the write fails, 0 for a new file.
    std::uintmax_t before = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << lines;
    // Flushed before the check, since a buffered write can fail only when its bytes go out.
    out.flush();
    if (out) return true;
    out.close();
    if (std::filesystem::exists(file_, ec)) std::filesystem::resize_file(file_, before, ec);
    return false;
}

}  // namespace engine
