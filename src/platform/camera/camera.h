#pragma once
// Virtual cameras and the brain that shows them. Each VirtualCamera computes a pose (follow
// target plus offset, turned towards a look-at target); the CameraBrain on the main camera's
// object (beside its render Camera) shows the enabled one of highest priority and blends to a
// new one over its default blend, in game time. The brain writes the pose into its object's
// transform and the field of view into its Camera, once per frame in its LateUpdate; targets
// are handles, so a destroyed target simply stops being followed.

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"

namespace engine {
/// Makes the camera brain and virtual cameras loadable from content files.
void RegisterCameraComponents();
}  // namespace engine
