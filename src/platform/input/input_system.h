#pragma once
// The Input service of a world: fingers, keys and mouse buttons. The window (SDL events) and
// scripts feed it between frames; it applies what was fed at the start of the next frame
// (the Input phase), in arrival order, raising the finger notifications as it goes. So "this
// frame" queries see exactly what arrived before the frame began.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/world.h"
#include "platform/input/finger.h"
#include "platform/input/key.h"

union SDL_Event;

namespace engine {

class Input : public Service {
  public:
    /// The id of the finger the left mouse button makes.
    static constexpr std::int64_t kMouseFinger = -1;
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    explicit Input(World& world);
    ~Input() override;

    /// Raised when a finger touches down; the finger is alive for the call (keep a Ref).
    Callback<Finger&> OnFingerDown;
    /// Raised when a finger lifts; it reads as lifted (IsUp) until the next frame begins.
    Callback<Finger&> OnFingerUp;

    // ----- feeding: applied at the start of the next frame, in order -----------------------
    /// A finger with `id` touches down at `pixel` (screen pixels, origin top-left).
    void FingerDown(std::int64_t id, Vector2 pixel);
    /// The finger moves to `pixel`; a finger that is not down is ignored.
    void FingerMove(std::int64_t id, Vector2 pixel);
    /// The finger lifts where it last was; a finger that is not down is ignored.
    void FingerUp(std::int64_t id);
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Presses and releases the key named as SDL names it ("Space") within the next frame;
    /// false, with a warning, when the name is no key the game knows.
    [[nodiscard]] bool TapKey(std::string_view sdlName);
    /// Mouse button 0 (left) also makes the finger kMouseFinger.
    void MouseButtonDown(int button, Vector2 pixel);
    void MouseButtonUp(int button, Vector2 pixel);
    /// The pointer moves to `pixel`; with the left button held, the mouse finger moves too.
    void MouseMove(Vector2 pixel);
    /// Turns one SDL event into the calls above (touch ids for touches, the left button for the
    /// mouse finger); every other event is ignored. The window must set SDL_HINT_TOUCH_MOUSE_EVENTS
    /// and SDL_HINT_MOUSE_TOUCH_EVENTS to "0" so that no touch arrives twice.
    void HandleEvent(const SDL_Event& event);
    /// Lets go of every finger (as cancelled) and releases every key and button: after a focus
    /// loss their ups may never arrive.
    void ReleaseAll();

    // ----- queries --------------------------------------------------------------------------
    /// The fingers touching the screen, in the order they touched down; with `includeLifted`
    /// also those that lifted this frame.
    std::vector<Ref<Finger>> Fingers(bool includeLifted = false) const;
    /// The finger with `id` that is touching, or null.
    Finger* FindFinger(std::int64_t id) const;
    /// True while the key is held.
    bool GetKey(Key key) const { return held_[Index(key)]; }
    /// True in the frame the key went down.
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    /// True in the frame the key went up.
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }
    bool GetMouseButton(int button) const { return ValidButton(button) && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const {
        return ValidButton(button) && mousePressed_[button];
    }
    bool GetMouseButtonUp(int button) const {
        return ValidButton(button) && mouseReleased_[button];
    }
    /// The pointer in screen pixels, origin top-left.
    Vector2 PointerPosition() const { return pointer_; }

  private:
    struct Event {
        enum class Kind {
            FingerDown,
            FingerMove,
            FingerUp,
            KeyDown,
            KeyUp,
            ButtonDown,
            ButtonUp,
            PointerMove
        };
        Kind kind;
        std::int64_t id = 0;
        Vector2 pixel{0, 0};
        Key key = Key::Unknown;
        int button = 0;
        bool cancel = false;  // a let-go of ReleaseAll, not a lift
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

    Vector2 Screen() const;
    void BeginFrame();
    void Apply(const Event& e);
    void ApplyFingerDown(std::int64_t id, Vector2 pixel);
    void ApplyFingerUp(std::int64_t id, bool cancel);
    void ApplyKey(Key key, bool down);
    void ApplyButton(const Event& e, bool down);

    World& world_;
    std::vector<Event> queue_;
    std::vector<std::unique_ptr<Finger>> fingers_;  // touching, in touch-down order
    std::vector<std::unique_ptr<Finger>> lifted_;   // lifted this frame
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    Vector2 pointer_{0, 0};
};

}  // namespace engine
