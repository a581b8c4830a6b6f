/*
 * Moves a pointer picture after the mouse, animates presses and swaps sprites on function keys.
 * Start disables the component when a required reference is missing, so the steps of Update use
 * hand and main unchecked. Follow moves this object's own transform, the press tweens act on main
 * and ChangeHand acts on hand.
 */
#include "input/virtual_hand.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"

namespace GameInput {

using engine::Ease;
namespace Tween = engine::Tween;

void VirtualHand::Describe(engine::Fields& f) {
    f.Add("staticSpeed", staticSpeed)
        .Add("clickSpeed", clickSpeed)
        .Require("hand", hand)
        .Require("main", main);
    f.Add("handSprite", handSprite);
}

void VirtualHand::Start() {
    if (engine::ReportMissingRequired(*this, "no pointer hand is shown")) {
        SetEnabled(false);
        return;
    }
    handSpeed = staticSpeed;
    // Both press poses are computed from this one saved place, so repeated or interrupted clicks
    // do not make the hand drift.
    saveLocalPos = main->transform.LocalPosition();
}

void VirtualHand::Update() {
    SwitchHands();
    AnimatePress();
    Follow();
}

void VirtualHand::SwitchHands() {
    const engine::Input& input = world().Get<engine::Input>();
    const engine::Key keys[] = {engine::Key::F1, engine::Key::F2, engine::Key::F3};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // A key without a picture does nothing: with two sprites, F3 is ignored.
        if (input.GetKeyDown(keys[i]) && i < handSprite.size()) ChangeHand(handSprite[i]);
    }
}

// Pressed, the hand sits at its saved place, a little smaller; released, it lifts off by `space`.
void VirtualHand::AnimatePress() {
    const engine::Input& input = world().Get<engine::Input>();
    engine::Transform& t = main->transform;
    if (input.GetMouseButtonDown(0)) {
        Tween::LocalPosition(t, saveLocalPos, 0.2f, Ease::Elastic);
        Tween::LocalScaleXY(t, {0.8f, 0.8f}, 0.2f, Ease::Elastic);
    }
    if (input.GetMouseButtonUp(0)) {
        Tween::LocalPosition(t, saveLocalPos + space, 0.2f, Ease::Back);
        Tween::LocalScaleXY(t, {1, 1}, 0.2f, Ease::Back);
    }
}

// The pointer's screen pixels are the screen canvas's world space.
void VirtualHand::Follow() {
    const engine::Input& input = world().Get<engine::Input>();
    const float dt = world().time().DeltaTime();
    const float target = input.GetMouseButton(0) ? clickSpeed : staticSpeed;
    // Eases the speed towards its target: a frame of 0.02 s closes 0.2 of the gap. The cap at 1
    // keeps frames longer than 0.1 s from overshooting.
    handSpeed += (target - handSpeed) * std::min(1.0f, dt * 10);
    // The share of the remaining distance covered this frame: speed 5 over 0.02 s gives 0.1. At 1
    // the hand lands on the pointer and goes no further.
    const float k = std::clamp(dt * handSpeed, 0.0f, 1.0f);
    const engine::Vector3 at = transform().Position();
    const engine::Vector2 pointer = input.PointerPosition();
    transform().SetPosition({at.x + (pointer.x - at.x) * k, at.y + (pointer.y - at.y) * k, 0});
}

void VirtualHand::ChangeHand(engine::SpriteShape sprite) {
    engine::Transform& t = hand->transform();
    Tween::LocalScaleXY(t, {0.5f, 0.5f}, 0.3f, Ease::Back);
    Tween::Turn(t, {20, 0, 0}, 0.3f, Ease::Back);
    // The swap waits until the shrink ends and the growth begins. The image is captured as a Ref
    // and tested, because it may be gone by then.
    engine::TweenChain().Delay(0.3f).Then([picture = hand, sprite] {
        if (picture) picture->sprite = sprite;
    });
    engine::TweenChain().Delay(0.3f).LocalScaleXY(t, {1, 1}, 0.3f, Ease::Back);
    engine::TweenChain().Delay(0.3f).Turn(t, {-20, 0, 0}, 0.3f, Ease::Back);
}

}  // namespace GameInput
