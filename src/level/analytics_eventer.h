#pragma once
// Progression events named after the level: "Level-" followed by its index.

#include "foundation/singleton.h"
#include "platform/data/data.h"

namespace Scripts::Analytics {

class AnalyticsEventer : public Singleton<AnalyticsEventer> {
    GW_COMPONENT(AnalyticsEventer, "Scripts.Analytics.AnalyticsEventer")

    void Start() override;
    /// Initialises the analytics client (writing into the data directory).
    void Initialization();
    void StartLevel(int level);
    /// Nothing sends it: a level cannot be lost.
    void FailLevel(int level);
    void CompleteLevel(int level);
};

}  // namespace Scripts::Analytics
