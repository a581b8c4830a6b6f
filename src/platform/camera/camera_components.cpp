/*
 * Registers both camera components; call it before loading content that uses them.
 */
#include "platform/camera/camera.h"

#include "platform/data/data.h"

namespace engine {

void RegisterCameraComponents() {
    ComponentTypes::Register<CameraBrain>();
    ComponentTypes::Register<VirtualCamera>();
}

}  // namespace engine
