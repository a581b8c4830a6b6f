/*
 * Spins an object by multiplying each frame's small turn onto the right of its local rotation,
 * which keeps the turn about the object's own axes.
 */
#include "platform/fx/auto_rotator.h"

#include "platform/core/world.h"
#include "platform/core/transform.h"

namespace engine {

void AutoRotator::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spinSpeed", spinSpeed);
}

void AutoRotator::Update() {
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * Euler(spinSpeed * world().time().DeltaTime()));
}

}  // namespace engine
