/*
 * Turns window events and scripted calls into one queue of events and replays them when the world
 * runs its Input phase. The feeding methods only append to queue_; fingers, keys, buttons and the
 * pointer change in BeginFrame and in the Apply methods it calls. Held state lasts across frames,
 * while the pressed and released flags are cleared as each frame begins. A finger is created on
 * its down event, moves from fingers_ to lifted_ when it lifts, and is destroyed at the following
 * BeginFrame.
 */
#include "platform/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

// SDL numbers the middle button before the right one, so the order is mapped by hand. Extra
// buttons give -1, which HandleEvent drops.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Mouse events come in window points; on a high-density display pixels are finer.
Vector2 MousePixel(Vector2 screen, Uint32 windowId, int x, int y) {
    // A scale of 1 remains when the window is unknown or has no size, which also avoids a division
    // by zero.
    Vector2 scale{1, 1};
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window of 800x600 points on a 1600x1200 pixel screen gives a scale of 2, so the point
        // (100, 50) becomes pixel (200, 100).
        if (w > 0 && h > 0) scale = screen / Vector2(w, h);
    }
    return Vector2(x, y) * scale;
}

}  // namespace

Input::Input(World& world) : world_(world) {
    // The hook captures this, so the object must stay alive and in place while the world can still
    // run the phase.
    world.AddHook(Phase::Input, [this] { BeginFrame(); });
}

Input::~Input() = default;

void Input::FingerDown(std::int64_t id, Vector2 pixel) {
    queue_.push_back({.kind = Event::Kind::FingerDown, .id = id, .pixel = pixel});
}

void Input::FingerMove(std::int64_t id, Vector2 pixel) {
    queue_.push_back({.kind = Event::Kind::FingerMove, .id = id, .pixel = pixel});
}

void Input::FingerUp(std::int64_t id) {
    queue_.push_back({.kind = Event::Kind::FingerUp, .id = id});
}

void Input::KeyDown(Key key) {
    queue_.push_back({.kind = Event::Kind::KeyDown, .key = key});
}

void Input::KeyUp(Key key) {
    queue_.push_back({.kind = Event::Kind::KeyUp, .key = key});
}

bool Input::TapKey(std::string_view sdlName) {
    const Key key = KeyFromName(sdlName);
    if (key == Key::Unknown) {
        Log::Warning("INPUT: no key named '" + std::string(sdlName) + "'");
        return false;
    }
    // Both events land in the same frame: GetKeyDown and GetKeyUp then read true together, while
    // GetKey reads false. If the key was already held, the down is ignored and the up releases it.
    KeyDown(key);
    KeyUp(key);
    return true;
}

void Input::MouseButtonDown(int button, Vector2 pixel) {
    queue_.push_back({.kind = Event::Kind::ButtonDown, .pixel = pixel, .button = button});
}

void Input::MouseButtonUp(int button, Vector2 pixel) {
    queue_.push_back({.kind = Event::Kind::ButtonUp, .pixel = pixel, .button = button});
}

void Input::MouseMove(Vector2 pixel) {
    queue_.push_back({.kind = Event::Kind::PointerMove, .pixel = pixel});
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;  // the mouse makes its own finger
            // SDL gives touch positions as shares of the window, so (0.5, 0.25) on a 1080x1920
            // screen is pixel (540, 480).
            const Vector2 pixel = Vector2(event.tfinger.x, event.tfinger.y) * Screen();
            const std::int64_t id = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN)
                FingerDown(id, pixel);
            else if (event.type == SDL_FINGERMOTION)
                FingerMove(id, pixel);
            else
                FingerUp(id);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;  // a touch already made its finger
            const int button = ButtonIndex(event.button.button);
            if (button < 0) return;
            const Vector2 pixel =
                MousePixel(Screen(), event.button.windowID, event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                MouseButtonDown(button, pixel);
            else
                MouseButtonUp(button, pixel);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            MouseMove(MousePixel(Screen(), event.motion.windowID, event.motion.x, event.motion.y));
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat must not pass: after ReleaseAll the key no longer counts as held, so a
            // repeat would read as a fresh press.
            if (event.key.repeat) return;
            const Key key = KeyFromSdl(event.key.keysym.sym);
            if (key == Key::Unknown) return;
            if (event.type == SDL_KEYDOWN)
                KeyDown(key);
            else
                KeyUp(key);
            return;
        }
        default:
            return;
    }
}

// Only queues the releases, so they take effect at the next BeginFrame, after everything fed
// earlier. GetKeyUp and GetMouseButtonUp then report them like ordinary releases.
void Input::ReleaseAll() {
    for (const auto& f : fingers_) {
        // The mouse finger is skipped because the left button's ButtonUp below lifts it and
        // carries the cancel flag along.
        if (f->id_ != kMouseFinger)
            queue_.push_back({.kind = Event::Kind::FingerUp, .id = f->id_, .cancel = true});
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (mouseHeld_[b])
            queue_.push_back(
                {.kind = Event::Kind::ButtonUp, .pixel = pointer_, .button = b, .cancel = true});
    }
    for (std::size_t k = 0; k < kKeys; ++k) {
        if (held_[k]) KeyUp(static_cast<Key>(k));
    }
}

Vector2 Input::Screen() const {
    return world_.Get<Renderer>().ScreenSize();
}

// Lifted fingers follow the touching ones, in the order they lifted. The Refs do not own the
// fingers; fingers_ and lifted_ do.
std::vector<Ref<Finger>> Input::Fingers(bool includeLifted) const {
    std::vector<Ref<Finger>> all;
    for (const auto& f : fingers_) all.emplace_back(f.get());
    if (includeLifted) {
        for (const auto& f : lifted_) all.emplace_back(f.get());
    }
    return all;
}

// The pointer survives growth of fingers_, since each finger is allocated on its own, but it
// dangles once a lifted finger is cleared by the next BeginFrame.
Finger* Input::FindFinger(std::int64_t id) const {
    for (const auto& f : fingers_) {
        if (f->id_ == id) return f.get();
    }
    return nullptr;
}

void Input::BeginFrame() {
    lifted_.clear();
    // This must come before the events are applied, so that last_ to now_ spans the whole frame.
    // With last_ at x = 100 and moves to 110 and 130, the difference is 30.
    for (const auto& f : fingers_) f->last_ = f->now_;
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    // Handlers may feed more input; that waits for the next frame.
    const std::vector<Event> events = std::exchange(queue_, {});
    // Looping over the moved-out list also keeps the iteration valid when a handler appends to
    // queue_.
    for (const Event& e : events) Apply(e);
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::FingerDown:
            ApplyFingerDown(e.id, e.pixel);
            break;
        case Event::Kind::FingerMove:
            if (Finger* f = FindFinger(e.id)) f->now_ = e.pixel;
            break;
        case Event::Kind::FingerUp:
            ApplyFingerUp(e.id, e.cancel);
            break;
        case Event::Kind::KeyDown:
            ApplyKey(e.key, true);
            break;
        case Event::Kind::KeyUp:
            ApplyKey(e.key, false);
            break;
        case Event::Kind::ButtonDown:
            ApplyButton(e, true);
            break;
        case Event::Kind::ButtonUp:
            ApplyButton(e, false);
            break;
        case Event::Kind::PointerMove:
            pointer_ = e.pixel;
            // The pointer follows every move, but the mouse finger exists only between the left
            // button's down and up.
            if (mouseHeld_[0]) {
                if (Finger* f = FindFinger(kMouseFinger)) f->now_ = e.pixel;
            }
            break;
    }
}

void Input::ApplyFingerDown(std::int64_t id, Vector2 pixel) {
    // Keeps ids unique within fingers_, which FindFinger and ApplyFingerUp rely on when they take
    // the first match.
    if (FindFinger(id)) {
        Log::Warning("INPUT: finger " + std::to_string(id) +
                     " is already down; second down ignored");
        return;
    }
    fingers_.push_back(std::make_unique<Finger>(id, pixel));
    // The finger is stored before the call, so a handler that asks for Fingers() already sees it.
    OnFingerDown.Invoke(*fingers_.back());
}

void Input::ApplyFingerUp(std::int64_t id, bool cancel) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [id](const auto& f) { return f->id_ == id; });
    if (it == fingers_.end()) return;
    // Only the owning pointer moves, so the finger keeps its address and existing Refs to it stay
    // good. The erase then removes the emptied slot and keeps the others in touch-down order.
    lifted_.push_back(std::move(*it));
    fingers_.erase(it);
    Finger& finger = *lifted_.back();
    // Both flags are set before the notification so that handlers can tell a lift from a cancel.
    finger.up_ = true;
    finger.cancelled_ = cancel;
    OnFingerUp.Invoke(finger);
}

void Input::ApplyKey(Key key, bool down) {
    const std::size_t k = Index(key);
    // A down for a held key or an up for a released one changes nothing, so the frame flags mark
    // real transitions only.
    if (key == Key::Unknown || held_[k] == down) return;
    held_[k] = down;
    (down ? pressed_ : released_)[k] = true;
}

void Input::ApplyButton(const Event& e, bool down) {
    const int button = e.button;
    const Vector2 pixel = e.pixel;
    // A repeated down or up is dropped whole, including its position: pointer_ stays as it was.
    if (!ValidButton(button) || mouseHeld_[button] == down) return;
    pointer_ = pixel;
    mouseHeld_[button] = down;
    (down ? mousePressed_ : mouseReleased_)[button] = true;
    // Button state is updated before the finger events below, so their handlers already read the
    // new state from GetMouseButton(0).
    if (button != 0) return;
    if (down)
        ApplyFingerDown(kMouseFinger, pixel);
    else {
        // A finger lifts where it last was, so it is first brought to the release point. With the
        // last move at (30, 10) and the release at (40, 10), it ends at (40, 10).
        if (Finger* f = FindFinger(kMouseFinger)) f->now_ = pixel;
        ApplyFingerUp(kMouseFinger, e.cancel);
    }
}

}  // namespace engine
