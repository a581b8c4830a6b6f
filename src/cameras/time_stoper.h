#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"

/// Freezes and unfreezes game time with the Space key.
class TimeStoper : public engine::Component {
    GW_COMPONENT(TimeStoper, "TimeStoper")

    bool stop = false;  ///< true while this component holds game time frozen

    void Describe(engine::Fields& f) override;
    void Update() override;
};
