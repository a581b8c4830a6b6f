/*
 * Gathers the registration of the camera and scene tool components in one function, which has to
 * run before content that names any of them is loaded.
 */
#include "cameras/camera_tool_components.h"

#include "cameras/camera_toggle.h"
#include "cameras/camera_toggle_rotator.h"
#include "cameras/line_render_dublicat.h"
#include "cameras/object_look_cam.h"
#include "cameras/time_stoper.h"
#include "platform/data/data.h"

void RegisterCameraToolComponents() {
    engine::ComponentTypes::Register<CameraToggle>();
    engine::ComponentTypes::Register<CameraToggleRotator>();
    engine::ComponentTypes::Register<LineRenderDublicat>();
    engine::ComponentTypes::Register<ObjectLookCam>();
    engine::ComponentTypes::Register<TimeStoper>();
}
