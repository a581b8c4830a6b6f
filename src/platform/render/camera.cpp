/*
 * Turns the camera's settings and its object's transform into view and projection matrices, and
 * maps between screen pixels and world points with them. Both mappings rebuild the matrices on
 * each call from the renderer's screen size, so nothing is cached here. They flip y, because
 * pixels count downward while clip space points up.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void Camera::Awake() { world().Get<Renderer>(); }

void Camera::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("fieldOfView", fieldOfView).Add("nearClip", nearClip).Add("farClip", farClip);
    f.Add("skyTop", skyTop).Add("skyHorizon", skyHorizon).Add("fogStart", fogStart).Add("fogEnd", fogEnd);
    f.Add("main", main).Add("narrowestAspect", narrowestAspect);
}

Camera* Camera::Main() {
    if (!World::Exists()) return nullptr;
    for (Camera* camera : World::Current().FindAll<Camera>()) {
        if (camera->main) return camera;
    }
    return nullptr;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vector3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

float Camera::VerticalFieldOfView(float aspect) const {
    const float fov = Clamp(fieldOfView, 1, 179);
    if (aspect <= 0 || aspect >= narrowestAspect) return fov;
    // The half angle's tangent grows as the screen narrows, which holds the horizontal view: 50
    // degrees at aspect 0.45 gives 0.466 * 0.5625 / 0.45 = 0.583, about 60.5 degrees.
    const float halfHeight = std::tan(glm::radians(fov) / 2) * narrowestAspect / aspect;
    return Clamp(glm::degrees(2 * std::atan(halfHeight)), 1, 179);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClip, 0.001f);
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)), std::max(aspect, 0.001f),
                                 nearPlane, std::max(farClip, nearPlane * 2));
}

Vector2 Camera::Screen() const { return world().Get<Renderer>().ScreenSize(); }

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    const Vector2 screen = Screen();
    const Vector2 ndc{2 * pixel.x / screen.x - 1, 1 - 2 * pixel.y / screen.y};
    const Matrix4 inverse = glm::inverse(ProjectionMatrix(screen.x / screen.y) * ViewMatrix());
    // Depth 1 is the far plane; the result is homogeneous until divided by its w.
    const Vector4 far = inverse * Vector4(ndc, 1, 1);
    const Vector3 origin = transform().Position();
    return {origin, Normalized(Vector3(far) / far.w - origin)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 screen = Screen();
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix(screen.x / screen.y) * view;
    // w equals the view depth, so it is zero level with the camera; behind it x and y come out
    // mirrored, which only a negative z reveals.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w + 1) * 0.5f * screen.x, (1 - clip.y / w) * 0.5f * screen.y, view.z};
}

}  // namespace engine
