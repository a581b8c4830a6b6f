/*
 * Registers the Animator component type, so content files can name it.
 */
#include "platform/anim/anim.h"

#include "platform/data/data.h"

namespace engine {

void RegisterAnimationComponents() {
    ComponentTypes::Register<Animator>();
}

}  // namespace engine
