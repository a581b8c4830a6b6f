/*
 * Opens and closes a panel with a scale and alpha transition. SetOn ignores requests for the state
 * it already has, numbers each change, and starts the matching tweens; Settle ends the transition
 * when they finish. The panel stays active while closing, so closing_ marks it as off during that
 * time. Hit testing asks InClosingWindow so that such a panel takes no presses.
 */
#include "platform/ui/ui_window.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"

namespace engine {
namespace {

// Clamped because an easing curve may overshoot its target.
constexpr TweenProperty<UiWindow, float> kAlpha{[](UiWindow& w) { return w.alpha; },
                                                [](UiWindow& w, float a) { w.alpha = Clamp01(a); }};

std::uint64_t& OpenCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

}  // namespace

void UiWindow::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("openTransition", openTransition).Add("closeTransition", closeTransition);
    f.Add("onOpen", onOpen);
}

UiWindow::UiWindow() {
    RegisterMethod("Open", [this] { Open(); });
    RegisterMethod("Close", [this] { Close(); });
}

bool UiWindow::IsOn() const {
    // A closing window counts as off, which is what lets SetOn(true) reopen it midway.
    return gameObject().ActiveSelf() && !closing_;
}

void UiWindow::SetOn(bool on) {
    if (on == IsOn()) return;
    // Outdates callbacks of earlier transitions: if closing was 4 and reopening is 5, the old
    // callback compares 4 with 5 and leaves the window alone.
    ++transition_;
    if (on)
        BeginOpening();
    else
        BeginClosing();
}

void UiWindow::BeginOpening() {
    SceneObject& panel = gameObject();
    // Read before the scale is changed below, since the first call records the scale it finds.
    const Vector3 rest = RestScale();
    openStamp_ = ++OpenCounter();
    closing_ = false;
    // Reopening during the closing transition: off first, so that OnEnable runs again.
    if (panel.ActiveSelf()) panel.SetActive(false);
    const WindowTransition& t = openTransition;
    animating_ = true;
    // The starting look is set before activation, so OnEnable code and the first drawing do not
    // meet the full-size panel.
    transform().SetLocalScale(rest * t.scale);
    alpha = t.alpha;
    panel.SetActive(true);
    // Zero-length transitions still run, so that they stop the ones they replace.
    const std::uint32_t mine = transition_;
    Tween::LocalScale(transform(), rest, std::max(t.duration, 0.0f), t.ease)
        .Property(*this, kAlpha, 1, std::max(t.duration, 0.0f), t.ease)
        .Join()
        .Then([this, mine] {
            if (mine == transition_) Settle(true);
        });
    // Runs as the opening starts, without waiting for the transition.
    CallAll(onOpen);
}

void UiWindow::BeginClosing() {
    const Vector3 rest = RestScale();
    const WindowTransition& t = closeTransition;
    closing_ = true;
    animating_ = true;
    const std::uint32_t mine = transition_;
    Tween::LocalScale(transform(), rest * t.scale, std::max(t.duration, 0.0f), t.ease)
        .Property(*this, kAlpha, t.alpha, std::max(t.duration, 0.0f), t.ease)
        .Join()
        .Then([this, mine] {
            if (mine == transition_) Settle(false);
        });
}

// The transitions have written their targets; a closed window keeps its closed look until it
// opens again.
void UiWindow::Settle(bool open) {
    animating_ = false;
    closing_ = false;
    // Deactivation waits until here so that the closing transition can be seen.
    if (!open) gameObject().SetActive(false);
}

bool InClosingWindow(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const UiWindow* window = o->GetComponent<UiWindow>(); window && window->IsClosing()) return true;
    }
    return false;
}

Vector3 UiWindow::RestScale() {
    // Recorded once; reading it afresh during a transition would take a half-shrunk scale as the
    // resting one.
    if (!restScale_) restScale_ = transform().LocalScale();
    return *restScale_;
}

}  // namespace engine
