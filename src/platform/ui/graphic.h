#pragma once

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"

namespace engine {

class Renderer;
class RectTransform;

/// Something a canvas draws in its object's RectTransform: a colour, and whether it catches
/// touches (the topmost catching graphic under a finger decides what the finger presses).
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Describe(Fields& f) override;

    /// The rectangle it draws in, or null (with one warning) when its object has none.
    RectTransform* Rect();
    /// Queues its drawing for this frame, its colour's alpha times `alpha` and its colour times
    /// `tint`.
    virtual void Draw(Renderer& renderer, float alpha, Color tint) = 0;

  protected:
    Color Shade(float alpha, Color tint) const;

  private:
    bool warned_ = false;
};

}  // namespace engine
