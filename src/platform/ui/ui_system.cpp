/*
 * Runs the screen UI of a world. Finger events and the input hook keep a list of presses, and the
 * renderer's screen pass lays out and draws the canvases. Drawing and hit testing share one walk
 * over the graphics, so what is drawn last is also what a finger hits first. Hit tests need
 * current rectangles, so the input handlers make sure of a layout in the current frame before
 * testing.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_window.h"

namespace engine {
namespace {

// Calls visit(graphic, alpha) for the enabled graphics at and below `object`, parents first,
// with the product of the window fades above them.
template <class F>
void VisitObject(const SceneObject& object, float alpha, F& visit) {
    if (!object.ActiveInHierarchy()) return;
    // Nested windows multiply: two at 0.5 draw their content at 0.25. The window's own graphics
    // fade too.
    if (const UiWindow* window = object.GetComponent<UiWindow>()) alpha *= window->alpha;
    for (const auto& c : object.Components()) {
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled()) visit(*g, alpha);
    }
    for (const SceneObject* child : object.Children()) VisitObject(*child, alpha, visit);
}

// The selectable that owns a graphic: on its object or the nearest one above.
Selectable* OwnerOf(const Graphic& graphic) {
    for (const SceneObject* o = &graphic.gameObject(); o; o = o->Parent()) {
        // A disabled selectable is passed over, and the search goes on above it.
        if (Selectable* s = o->GetComponent<Selectable>(); s && s->Enabled()) return s;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    Input& input = world.Get<Input>();  // first, so that its frame begins before ours
    input.OnFingerDown.Add([this](Finger& f) { HandleDown(f); });
    input.OnFingerUp.Add([this](Finger& f) { HandleUp(f); });
    world.AddHook(Phase::Input, [this] { RefreshPressedLook(); });
    // Lays out again even if input already did this frame, because objects may have moved since.
    world.Get<Renderer>().AddScreenPass([this] {
        LayOut();
        Draw();
    });
}

const std::vector<Canvas*>& UiSystem::CanvasesInOrder() const {
    // The list is shared by all callers, so a visitor must not start another walk while one is
    // running.
    canvases_.clear();
    // Insertion keeps canvases of one sort order in scene order, with no buffer to allocate.
    for (Canvas* canvas : world_.FindAll<Canvas>()) {
        // upper_bound lands after equal entries: a new 0 added to 0, 0, 1 goes third.
        auto at = std::upper_bound(canvases_.begin(), canvases_.end(), canvas,
                                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
        canvases_.insert(at, canvas);
    }
    return canvases_;
}

template <class F>
void UiSystem::VisitGraphics(F&& visit) const {
    for (const Canvas* canvas : CanvasesInOrder()) VisitObject(canvas->gameObject(), 1.0f, visit);
}

void UiSystem::LayOut() {
    for (Canvas* canvas : CanvasesInOrder()) canvas->LayOut();
    laidOutFrame_ = world_.time().FrameCount();
}

void UiSystem::LayOutOncePerFrame() {
    // The frame number starts at -1, so the first request lays out; several fingers in one frame
    // then share that layout.
    if (laidOutFrame_ != world_.time().FrameCount()) LayOut();
}

Selectable* UiSystem::SelectableAt(Vector2 pixel) {
    Graphic* top = nullptr;
    VisitGraphics([&](Graphic& g, float) {
        // Skipped graphics neither catch nor block, so the finger reaches what lies below them.
        if (!g.raycastTarget || InClosingWindow(g.gameObject())) return;
        if (const RectTransform* r = g.GetComponent<RectTransform>();
            r && r->ContainsScreenPoint(pixel))
            top = &g;  // later graphics draw over earlier ones
    });
    if (!top) return nullptr;
    Selectable* owner = OwnerOf(*top);
    // The walk is not resumed for a disabled owner, so a greyed button does not let presses
    // through to what it covers.
    return owner && owner->interactable ? owner : nullptr;
}

void UiSystem::Draw() {
    Renderer& renderer = world_.Get<Renderer>();
    VisitGraphics([&](Graphic& g, float alpha) { g.Draw(renderer, alpha, TintOf(g)); });
}

Color UiSystem::TintOf(const Graphic& graphic) const {
    for (const Press& p : presses_) {
        // pressed_ goes false while the finger is off the target, which drops the tint although
        // the press is still listed.
        if (p.target && p.target->IsPressed() && p.target->Target() == &graphic)
            return p.target->pressedColor;
    }
    return Color::White();
}

void UiSystem::HandleDown(Finger& finger) {
    LayOutOncePerFrame();
    Selectable* target = SelectableAt(finger.ScreenPosition());
    if (!target) return;
    presses_.push_back({&finger, target});
    target->pressed_ = true;
}

void UiSystem::HandleUp(Finger& finger) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.finger.Is(&finger); });
    if (it == presses_.end()) return;
    // Copied because erase destroys the entry that it points into.
    const Ref<Selectable> target = it->target;
    presses_.erase(it);
    if (!target) return;
    // Cleared before the click, so its handlers already find the target released.
    target->pressed_ = false;
    LayOutOncePerFrame();
    // The lift must reach the same selectable the press began on; a cancelled finger clicks
    // nothing.
    if (!finger.IsCancelled() && SelectableAt(finger.ScreenPosition()) == target.Get())
        target->Click();
}

void UiSystem::RefreshPressedLook() {
    // Drops presses whose finger or target is gone, since the loop below dereferences both.
    std::erase_if(presses_, [](const Press& p) { return !p.finger || !p.target; });
    if (presses_.empty()) return;
    LayOutOncePerFrame();
    for (const Press& p : presses_) {
        // Sliding off the target clears the pressed look and sliding back restores it; the press
        // itself lasts until the finger lifts.
        p.target->pressed_ = SelectableAt(p.finger->ScreenPosition()) == p.target.Get();
    }
}

Selectable* FindButton(World& world, std::string_view nameOrPath) {
    Selectable* target = nullptr;
    // A slash selects lookup by path; otherwise object names are compared in full.
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (SceneObject* o = world.Find(nameOrPath); o && o->ActiveInHierarchy())
            target = o->GetComponent<Selectable>();
    } else {
        for (Selectable* s : world.FindAll<Selectable>()) {
            if (s->gameObject().name == nameOrPath) {
                target = s;
                break;
            }
        }
    }
    // Interactable is not checked here, which lets ClickButton report a missing button and a
    // disabled one differently.
    return target && target->IsActiveAndEnabled() && !InClosingWindow(target->gameObject()) ? target : nullptr;
}

bool ClickButton(World& world, std::string_view nameOrPath) {
    Selectable* target = FindButton(world, nameOrPath);
    if (!target) {
        Log::Warning("UI: no active button '" + std::string(nameOrPath) + "' to click");
        return false;
    }
    if (!target->Click()) {
        Log::Warning("UI: button '" + std::string(nameOrPath) + "' is not interactable");
        return false;
    }
    return true;
}

}  // namespace engine
