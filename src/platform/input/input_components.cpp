/*
 * Registers FingerDragUpdater with ComponentTypes, under its own component type name.
 */
#include "platform/input/input.h"

#include "platform/data/data.h"

namespace engine {

void RegisterInputComponents() {
    ComponentTypes::Register<FingerDragUpdater>();
}

}  // namespace engine
