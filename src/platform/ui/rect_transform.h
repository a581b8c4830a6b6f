#pragma once

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"
#include "platform/render/ui_draw.h"

namespace engine {

/// A rectangle in an object's local space: its top-left corner and its size (y grows down).
struct LocalRect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};
};

/// Places a screen UI object inside its parent's rectangle. Anchors and pivot are shares of a
/// rectangle, (0, 0) its top-left and (1, 1) its bottom-right corner; units are canvas units
/// (reference pixels). The anchors give the corners a share of the parent; `sizeDelta` adds to
/// the size they span; the pivot sits `anchoredPosition` away from the anchors' point. The
/// object's transform stays the truth: code and transitions may move it, and the layout keeps
/// that offset from the anchors when the parent's size changes.
class RectTransform : public Component {
    GW_COMPONENT(RectTransform, "RectTransform")

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    void Describe(Fields& f) override;

    /// The rectangle in local space (canvas units), relative to the pivot.
    LocalRect Rect() const;
    /// Width and height in canvas units.
    Vector2 Size() const { return Rect().size; }
    /// The rectangle it has inside `parent` (the parent's local rectangle).
    LocalRect RectIn(const LocalRect& parent) const;
    /// Moves the transform to its anchored place inside `parent`; its rectangle there.
    LocalRect Place(const LocalRect& parent);

    /// The rectangle on the screen before its rotation: centre and size in pixels.
    UiRect ScreenRect() const;
    /// Degrees the rectangle is turned clockwise on the screen.
    float ScreenRotation() const;
    /// True when the screen pixel lies inside the rectangle as drawn (scale and turn included).
    bool ContainsScreenPoint(Vector2 pixel) const;

    /// The local rectangle of whatever lays out the children of `object`: its RectTransform,
    /// its Canvas, or, for a plain grouping object, that of its parent.
    static LocalRect ParentRectOf(const SceneObject* object);

  private:
    Vector2 AnchorPoint(const LocalRect& parent) const;

    Vector2 lastAnchorPoint_{0, 0};
    bool placed_ = false;
};

}  // namespace engine
