/*
 * Fits a canvas to the screen and lays out the objects below it. LayOut scales the canvas so that
 * its children work in reference units, then passes its rectangle down the tree, each
 * RectTransform turning its parent's rectangle into the one its own children get.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace engine {

void Canvas::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("referenceResolution", referenceResolution)
        .Add("scaleMode", scaleMode)
        .Add("sortOrder", sortOrder);
}

void Canvas::Awake() {
    world().Get<UiSystem>();
}

float Canvas::ScaleFor(Vector2 screen) const {
    // The floor of 1 prevents division by zero. For a 1920x1080 reference on a 1280x1024 screen,
    // Fit gives min(0.667, 0.948) = 0.667.
    const Vector2 ref = glm::max(referenceResolution, Vector2(1, 1));
    switch (scaleMode) {
        case CanvasScaleMode::Fit:
            return std::min(screen.x / ref.x, screen.y / ref.y);
        case CanvasScaleMode::MatchWidth:
            return screen.x / ref.x;
        case CanvasScaleMode::MatchHeight:
            return screen.y / ref.y;
    }
    return 1;
}

float Canvas::Scale() const {
    return ScaleFor(Screen());
}

Vector2 Canvas::Screen() const {
    return world().Get<Renderer>().ScreenSize();
}

LocalRect Canvas::Rect() const {
    const Vector2 size = Screen() / Scale();
    return {-size * 0.5f, size};
}

void Canvas::LayOut() {
    const Vector2 screen = Screen();
    const float scale = ScaleFor(screen);
    // Rect() is centred on the origin, so placing the canvas at mid-screen puts the rectangle's
    // lower corner at pixel (0, 0).
    transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    transform().SetRotation(kIdentity);
    transform().SetLocalScale({scale, scale, 1});
    PlaceChildren(gameObject(), Rect());
}

void Canvas::PlaceChildren(const SceneObject& object, const LocalRect& rect) {
    for (SceneObject* child : object.Children()) {
        if (auto* r = child->GetComponent<RectTransform>()) {
            PlaceChildren(*child, r->Place(rect));
        } else {
            PlaceChildren(*child, rect);  // a plain grouping object passes its parent's rect on
        }
    }
}

}  // namespace engine
