/*
 * Turns anchors, pivot and size into rectangles in canvas units, and those into screen pixels.
 * Place writes the transform from the parent's rectangle and returns the object's own. Sizes are
 * not stored, so Rect climbs the parents whenever it is asked. The screen methods read the
 * transform, so they need a layout to have run first.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void RectTransform::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("anchorMin", anchorMin).Add("anchorMax", anchorMax).Add("pivot", pivot);
    f.Add("sizeDelta", sizeDelta).Add("anchoredPosition", anchoredPosition);
}

LocalRect RectTransform::ParentRectOf(const SceneObject* object) {
    for (; object; object = object->Parent()) {
        if (const auto* rect = object->GetComponent<RectTransform>()) return rect->Rect();
        if (const auto* canvas = object->GetComponent<Canvas>()) return canvas->Rect();
    }
    return {};
}

LocalRect RectTransform::Rect() const {
    return RectIn(ParentRectOf(gameObject().Parent()));
}

LocalRect RectTransform::RectIn(const LocalRect& parent) const {
    // With anchors 0 to 1 across a parent 1080 wide and a sizeDelta of -80, the width is 1000; a
    // pivot of 0.5 then puts the left edge at -500.
    const Vector2 size = (anchorMax - anchorMin) * parent.size + sizeDelta;
    return {-pivot * size, size};
}

Vector2 RectTransform::AnchorPoint(const LocalRect& parent) const {
    const Vector2 lo = parent.min + anchorMin * parent.size;
    const Vector2 hi = parent.min + anchorMax * parent.size;
    return lo + (hi - lo) * pivot;
}

LocalRect RectTransform::Place(const LocalRect& parent) {
    Transform& t = transform();
    const Vector3 local = t.LocalPosition();
    // After the first placement the transform is the truth: keep its offset from the anchors.
    if (placed_) anchoredPosition = Vector2(local) - lastAnchorPoint_;
    // Must follow the offset's update, which needs the old point: anchored at 540 and moved to
    // 600, the object keeps 60, so an anchor now at 700 places it at 760.
    lastAnchorPoint_ = AnchorPoint(parent);
    placed_ = true;
    const Vector2 at = lastAnchorPoint_ + anchoredPosition;
    t.SetLocalPosition({at.x, at.y, local.z});
    return RectIn(parent);
}

UiRect RectTransform::ScreenRect() const {
    const LocalRect r = Rect();
    const Vector3 centre = transform().TransformPoint(Vector3(r.min + r.size * 0.5f, 0));
    const Vector3 scale = transform().LossyScale();
    const Vector2 size{r.size.x * std::abs(scale.x), r.size.y * std::abs(scale.y)};
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

float RectTransform::ScreenRotation() const {
    const Vector3 axis = transform().Rotation() * Vec3::right;
    return glm::degrees(std::atan2(axis.y, axis.x));  // y grows down: positive is clockwise
}

bool RectTransform::ContainsScreenPoint(Vector2 pixel) const {
    const Vector3 scale = transform().LossyScale();
    // A scale this close to zero cannot be inverted, and nothing visible is left to hit.
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return false;
    const Vector3 local = transform().InverseTransformPoint(Vector3(pixel, 0));
    const LocalRect r = Rect();
    // Right and bottom edges are excluded, so a pixel on the border of two adjoining rectangles
    // hits one of them.
    return local.x >= r.min.x && local.y >= r.min.y && local.x < r.min.x + r.size.x &&
           local.y < r.min.y + r.size.y;
}

}  // namespace engine
