#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/ui/ui_window.h"

namespace engine {

/// Closes windows: the back key (Escape on a desktop) closes the latest opened of `windows`
/// that is open; buttons can bind "CloseTop" and "CloseAll".
class WindowCloser : public Component {
    GW_COMPONENT(WindowCloser, "WindowCloser")

    std::vector<Ref<UiWindow>> windows;
    bool closeOnBack = true;

    WindowCloser();
    void Describe(Fields& f) override;
    void Update() override;

    /// Closes the latest opened open window of `windows`; false when none is open.
    bool CloseTop();
    /// Closes every window of `windows`.
    void CloseAll();
};

}  // namespace engine
