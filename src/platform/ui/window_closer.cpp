/*
 * Closes listed windows on request, either through methods bound by name or when Update sees a
 * back key go down.
 */
#include "platform/ui/window_closer.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace engine {

WindowCloser::WindowCloser() {
    RegisterMethod("CloseTop", [this] { CloseTop(); });
    RegisterMethod("CloseAll", [this] { CloseAll(); });
}

void WindowCloser::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("windows", windows).Add("closeOnBack", closeOnBack);
}

void WindowCloser::Update() {
    const Input& input = world().Get<Input>();
    if (closeOnBack && (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Back))) CloseTop();
}

bool WindowCloser::CloseTop() {
    UiWindow* top = nullptr;
    for (const Ref<UiWindow>& w : windows) {
        // A window already closing is not on, so a second press moves on: with stamps 3, 7 and 5,
        // and 7 closing, 5 closes.
        if (w && w->IsOn() && (!top || w->OpenStamp() > top->OpenStamp())) top = w.Get();
    }
    if (top) top->Close();
    return top != nullptr;
}

void WindowCloser::CloseAll() {
    for (const Ref<UiWindow>& w : windows) {
        if (w) w->Close();
    }
}

}  // namespace engine
