#pragma once
// A world with an in-memory preference store and a log capture, stepped at a fixed 1/60 s:
// tests read like "after Step(40) prop 7 is swallowed". Every fixture fails on a warning or
// error line the test did not expect (call ExpectProblem for the ones it does).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/preference_store.h"

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void TearDown() override;

    void Step(int frames = 1) { world.Run(frames, kDt); }
    void Simulate(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }
    /// Marks one warning/error line containing `fragment` as expected.
    void ExpectProblem(std::string fragment) { expected_.push_back(std::move(fragment)); }
    engine::PreferenceStore& Prefs() { return engine::Preferences(world); }

    engine::LogCapture log;
    engine::World world;

private:
    std::vector<std::string> expected_;
};
