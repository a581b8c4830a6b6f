/*
 * Records level starts, failures and completions with the analytics client. Start gives the client
 * its data directory, if there is one; the three level methods differ only in the status they pass
 * and share LevelName, so the events of one level carry the same name.
 */
#include "level/analytics_eventer.h"

#include <string>

#include "platform/app/app.h"
#include "platform/services/services.h"

namespace Scripts::Analytics {

using engine::ProgressionStatus;

namespace {
// The number is used as given, with no offset or padding: 7 becomes "Level-7".
std::string LevelName(int level) { return "Level-" + std::to_string(level); }
}  // namespace

void AnalyticsEventer::Start() { Initialization(); }

void AnalyticsEventer::Initialization() {
    // Without a data directory (tests that build a world by hand) events stay in memory.
    if (!engine::DataDirectory().empty())
        world().Get<engine::AnalyticsClient>().Initialize(engine::DataDirectory());
}

void AnalyticsEventer::StartLevel(int level) {
    world().Get<engine::AnalyticsClient>().RecordProgression(ProgressionStatus::Start, LevelName(level));
}

void AnalyticsEventer::FailLevel(int level) {
    world().Get<engine::AnalyticsClient>().RecordProgression(ProgressionStatus::Fail, LevelName(level));
}

void AnalyticsEventer::CompleteLevel(int level) {
    world().Get<engine::AnalyticsClient>().RecordProgression(ProgressionStatus::Complete, LevelName(level));
}

}  // namespace Scripts::Analytics
