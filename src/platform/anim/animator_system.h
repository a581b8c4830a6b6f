#pragma once

#include "platform/core/tick_list.h"
#include "platform/core/world.h"

namespace engine {

class Animator;

/// The world's animators: each enabled one is ticked once per frame at Phase::Followers, in
/// the order they were enabled, so the game's Update has set the parameters by then.
class AnimatorSystem : public Service {
  public:
    explicit AnimatorSystem(World& world);

    /// Starts ticking `animator` (its OnEnable calls this).
    void Add(Animator& animator);
    /// Stops ticking `animator` (its OnDisable calls this); safe during a tick.
    void Remove(Animator& animator);
    /// Ticks every animator by `seconds` of game time.
    void Step(float seconds);
    /// Animators being ticked.
    int Count() const;

  private:
    TickList<Animator> animators_;
};

}  // namespace engine
