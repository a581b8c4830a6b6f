#pragma once
// The view a frame is drawn from: a perspective camera at its object's transform, looking along
// its forward (+Z), with a sky gradient behind everything and fog towards the horizon colour.
// The main camera is the first enabled Camera marked `main` on an active object, in scene order.

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    GW_COMPONENT(Camera, "Camera")

    float fieldOfView = 50;  // vertical, degrees
    float nearClip = 0.3f;   // world units
    float farClip = 400;     // world units
    Color skyTop = Color::Hex(0x7fc8f8);      // background at the top of the screen (equal to skyHorizon: one clear colour)
    Color skyHorizon = Color::Hex(0xfdf0d5);  // background at the bottom, and the fog colour
    float fogStart = 60;     // world units from the camera where fog begins
    float fogEnd = 300;      // world units where fog is complete
    bool main = true;        // candidate for the main camera
    /// Screens narrower than this width/height keep its horizontal view: their vertical view
    /// widens instead, so a tall phone sees as much to the sides as the reference screen.
    float narrowestAspect = 1080.0f / 1920.0f;

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;

    /// The main camera of the running world, or null.
    static Camera* Main();

    /// World to view space (left-handed view: +Z into the screen).
    Matrix4 ViewMatrix() const;
    /// The vertical view in degrees on a screen of width/height `aspect`.
    float VerticalFieldOfView(float aspect) const;
    /// View to clip space for a width/height `aspect`.
    Matrix4 ProjectionMatrix(float aspect) const;
    /// The ray from the camera through a screen pixel (origin top-left) of the renderer's screen.
    Ray ScreenPointToRay(Vector2 pixel) const;
    /// The point `distance` world units along the ray through `pixel`.
    Vector3 ScreenToWorldPoint(Vector2 pixel, float distance) const { return ScreenPointToRay(pixel).At(distance); }
    /// Screen pixel (x, y, origin top-left) of a world point, and in z its depth along forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;

private:
    Vector2 Screen() const;
};

}  // namespace engine
