#pragma once
// A hand picture that follows the mouse pointer, dips while the button is pressed and swaps its
// picture with F1, F2 and F3: a pointer for screen recordings and demos.

#include <vector>

#include "platform/data/data.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace GameInput {

class VirtualHand : public engine::Component {
    GW_COMPONENT(VirtualHand, "GameInput.VirtualHand")

    /// Follow speed (1/s) while the button is up.
    float staticSpeed = 0;
    /// Follow speed (1/s) while the button is held.
    float clickSpeed = 0;
    engine::Ref<engine::Image> hand;
    /// The part that dips on a press.
    engine::Ref<engine::SceneObject> main;
    /// The pictures for F1, F2, F3.
    std::vector<engine::SpriteShape> handSprite;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    /// Swaps the hand's picture with a 0.6 s shrink-and-tip.
    void ChangeHand(engine::SpriteShape sprite);

  private:
    void SwitchHands();
    void AnimatePress();
    void Follow();

    float handSpeed = 0;
    engine::Vector3 saveLocalPos{0, 0, 0};
    // The released position's offset from the pressed one; canvas y grows downwards.
    const engine::Vector3 space{10, 10, 0};
};

}  // namespace GameInput
