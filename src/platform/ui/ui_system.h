#pragma once

#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/math/math.h"

namespace engine {

class Canvas;
class Finger;
class Graphic;
class Selectable;

/// The world's screen UI: lays out the canvases, routes fingers to buttons and toggles, and
/// draws the canvases through the Renderer's screen pass. A canvas creates it.
class UiSystem : public Service {
  public:
    explicit UiSystem(World& world);

    /// Lays out every active canvas.
    void LayOut();
    /// The selectable a press at `pixel` (screen pixels) reaches: the one on or above the topmost
    /// catching graphic there; null when there is none, or when that graphic belongs to none or
    /// to one that is not interactable (it blocks what lies below). Graphics of a closing window
    /// catch nothing.
    Selectable* SelectableAt(Vector2 pixel);
    /// Queues every active canvas's graphics with the Renderer, in drawing order.
    void Draw();

  private:
    struct Press {
        Ref<Finger> finger;
        Ref<Selectable> target;
    };
    template <class F>
    void VisitGraphics(F&& visit) const;
    /// The active canvases by sort order (stable), in a list kept from call to call.
    const std::vector<Canvas*>& CanvasesInOrder() const;
    void LayOutOncePerFrame();
    void HandleDown(Finger& finger);
    void HandleUp(Finger& finger);
    void RefreshPressedLook();
    Color TintOf(const Graphic& graphic) const;

    World& world_;
    std::vector<Press> presses_;
    int laidOutFrame_ = -1;
    mutable std::vector<Canvas*> canvases_;
};

/// The active button or toggle whose object is called `nameOrPath` (or lies at that path from
/// a root when it holds a '/'), the first in scene order; null when there is none or its window
/// is closing.
Selectable* FindButton(World& world, std::string_view nameOrPath);
/// Clicks the active button or toggle whose object is called `nameOrPath`, or lies at that path
/// from a root when it holds a '/'; the first in scene order. False, with a warning, when there
/// is none or it is not interactable.
bool ClickButton(World& world, std::string_view nameOrPath);

}  // namespace engine
