/*
 * Reports dragging by finger or key once per frame. FrameMovement averages the fingers' movement
 * and adds the keys' share, Convert brings the pixels into the chosen unit, and the result goes to
 * the onDrag calls before the OnDrag event. A finger that rests on the screen still reports, with
 * zero movement.
 */
#include "platform/input/finger_drag_updater.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

constexpr Vector2 kReferenceScreen{1080, 1920};

}  // namespace

void FingerDragUpdater::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("units", units)
        .Add("factor", factor)
        .Add("keyDragSpeed", keyDragSpeed)
        .Add("onDrag", onDrag);
}

void FingerDragUpdater::Update() {
    Vector2 pixels{0, 0};
    if (!FrameMovement(pixels)) return;
    const Vector2 report = Convert(pixels);
    CallAll(onDrag, report);
    OnDrag.Invoke(report);
}

Vector2 FingerDragUpdater::Convert(Vector2 pixels) const {
    const Vector2 screen = world().Get<Renderer>().ScreenSize();
    switch (units) {
        case DragUnits::Pixels:
            return pixels * factor;
        case DragUnits::ScaledPixels: {
            // The smaller ratio decides: a 540 x 1920 screen gives min(0.5, 1) = 0.5, so 10 pixels
            // count as 20 before the factor.
            const float scale =
                std::min(screen.x / kReferenceScreen.x, screen.y / kReferenceScreen.y);
            return pixels / scale * factor;
        }
        case DragUnits::ScreenShare:
            return pixels / screen * factor;
    }
    return pixels * factor;
}

bool FingerDragUpdater::FrameMovement(Vector2& pixels) const {
    const Input& input = world().Get<Input>();
    // A finger that lifted this frame still brings the last stretch of its drag.
    const std::vector<Ref<Finger>> fingers = input.Fingers(true);
    Vector2 sum{0, 0};
    for (const Ref<Finger>& f : fingers) sum += f->ScreenDelta();
    // Two fingers that each move 10 pixels report 10, not 20. The check also avoids dividing by
    // zero fingers.
    if (!fingers.empty()) pixels = sum / static_cast<float>(fingers.size());

    const auto held = [&](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
    // Screen y grows downwards, so Down is positive. Opposite keys cancel out and then do not
    // count as a drag.
    const Vector2 keys{
        (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f),
        (input.GetKey(Key::Down) ? 1.0f : 0.0f) - (input.GetKey(Key::Up) ? 1.0f : 0.0f)};
    const bool keyDrag = keys != Vector2(0, 0);
    // Key speed is in pixels per second and goes through Convert like finger movement.
    pixels += keys * keyDragSpeed * world().time().DeltaTime();
    return !fingers.empty() || keyDrag;
}

}  // namespace engine
