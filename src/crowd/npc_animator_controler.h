#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"

namespace engine {
class Animator;
}  // namespace engine

/// The thin driver through which NPCMover tells the townsperson's animator what it does.
/// Panic and fear are one-way flags: once raised they stay raised.
class NPCAnimatorControler : public engine::Component {
    GW_COMPONENT(NPCAnimatorControler, "NPCAnimatorControler")

    engine::Ref<engine::Animator> _animator;  ///< the townsperson's animator

    /// Raises the panic flag.
    void StartPanic();
    /// Sets the animator's "Speed" to `speed`, units per second.
    void Walk(float speed);
    /// Raises the fear flag.
    void Fear();
    /// Fires the animator's "Jump" trigger.
    void Jump();

    bool Panicked() const { return _panic; }
    bool Frightened() const { return _fear; }

    void Describe(engine::Fields& f) override;
    void Start() override;

  private:
    void SetAnimations();

    bool _panic = false;
    bool _fear = false;
};
