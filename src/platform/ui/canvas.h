#pragma once

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"

namespace engine {

/// How a canvas fits its reference resolution to the screen.
enum class CanvasScaleMode {
    Fit,          // scale = min(w / ref.x, h / ref.y): the whole reference layout is on screen
    MatchWidth,   // scale = w / ref.x
    MatchHeight,  // scale = h / ref.y
};

/// The root of a screen UI drawn over the scene. Its children are laid out in canvas units
/// (pixels of the reference resolution); the canvas scales them onto the screen, so the world
/// space of screen UI is screen pixels (origin top-left, y down). A canvas is a root object;
/// canvases draw in `sortOrder`, lowest first, then in scene order.
class Canvas : public Component {
    GW_COMPONENT(Canvas, "Canvas")

    Vector2 referenceResolution{1080, 1920};
    CanvasScaleMode scaleMode = CanvasScaleMode::Fit;
    int sortOrder = 0;

    void Describe(Fields& f) override;
    void Awake() override;

    /// Screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFor(Vector2 screen) const;
    /// Screen pixels per canvas unit now.
    float Scale() const;
    /// The canvas's rectangle in its local space: the whole screen in canvas units, centred.
    LocalRect Rect() const;
    /// Spreads the canvas over the screen and places every RectTransform below it, active or not.
    void LayOut();

  private:
    Vector2 Screen() const;
    void PlaceChildren(const SceneObject& object, const LocalRect& rect);
};

}  // namespace engine

GW_ENUM_NAMES(engine::CanvasScaleMode, "Fit", "MatchWidth", "MatchHeight");
