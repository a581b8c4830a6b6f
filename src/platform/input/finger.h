#pragma once
// One finger on the screen, from the frame it touches down until the frame after it lifts.
// Fingers are owned by the Input service; hold `Ref<Finger>` across frames. A finger that
// lifted is still readable (IsUp) in the frame it lifted in, then its handles read empty.

#include <cstdint>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace engine {

class Camera;

class Finger : public Object {
  public:
    Finger(std::int64_t id, Vector2 pixel) : id_(id), start_(pixel), last_(pixel), now_(pixel) {}

    /// The source's id: an SDL touch finger id, Input::kMouseFinger, or a script's finger number.
    std::int64_t Id() const { return id_; }
    /// Pixels from the screen's top-left corner, now.
    Vector2 ScreenPosition() const { return now_; }
    /// Pixels from the screen's top-left corner, where the finger touched down.
    Vector2 StartScreenPosition() const { return start_; }
    /// Pixels, where the finger was at the end of the previous frame (where it touched down in
    /// its first frame).
    Vector2 LastScreenPosition() const { return last_; }
    /// Pixels moved since the previous frame.
    Vector2 ScreenDelta() const { return now_ - last_; }
    /// True in the frame the finger lifted in.
    bool IsUp() const { return up_; }
    /// True when it did not lift but was let go by Input::ReleaseAll (nothing should take it as
    /// the end of a tap).
    bool IsCancelled() const { return cancelled_; }
    /// The point `distance` world units from `camera` along the ray through the finger.
    Vector3 WorldPosition(float distance, const Camera& camera) const;
    /// The point `distance` world units from `camera` along the ray through the start point.
    Vector3 StartWorldPosition(float distance, const Camera& camera) const;

  private:
    friend class Input;
    std::int64_t id_;
    Vector2 start_;
    Vector2 last_;
    Vector2 now_;
    bool up_ = false;
    bool cancelled_ = false;
};

}  // namespace engine
