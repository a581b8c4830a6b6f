/*
 * Projects a finger's current or starting pixel into the world through the camera as it stands at
 * the call, so moving the camera changes both results.
 */
#include "platform/input/finger.h"

#include "platform/render/camera.h"

namespace engine {

Vector3 Finger::WorldPosition(float distance, const Camera& camera) const {
    return camera.ScreenToWorldPoint(now_, distance);
}

Vector3 Finger::StartWorldPosition(float distance, const Camera& camera) const {
    return camera.ScreenToWorldPoint(start_, distance);
}

}  // namespace engine
