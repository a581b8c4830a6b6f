#pragma once
// What the screen UI kit hands the renderer each frame: quads (a colour, a procedural sprite, a
// fill) and texts, in screen pixels of the drawable with the origin at the top-left corner and
// y pointing down. They are drawn over the 3D scene in submission order (later on top).
// Meshes can be drawn on the screen too (a model in a shop window): they form one layer, lit
// by a fixed light, over every quad and text queued before the last of them.

#include <memory>
#include <string_view>

#include "platform/data/fields.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace engine {

/// Shapes drawn by signed distance in the fragment shader, crisp at any size. Each fills its
/// rectangle (Star, Gear and JoystickRing fit the largest centred square).
enum class SpriteShape {
    None,          // the plain rectangle
    Circle,        // ellipse touching the rectangle's sides
    SoftCircle,    // circle with a soft falloff to the rim (glows, particles)
    RoundedRect,   // rectangle with `cornerRadius` corners
    Star,          // five-pointed star
    Hand,          // pointing hand, index finger up
    JoystickRing,  // ring whose thickness is `cornerRadius` pixels (0: an eighth of its size)
    Gear,          // eight-toothed gear with a hole
    Arrow,         // arrow pointing right (turn it with `rotation`)
};

enum class FillMethod {
    None,
    Horizontal,  // from the left edge (from the right with `fillFromEnd`)
    Vertical,    // from the bottom edge (from the top with `fillFromEnd`)
    Radial,      // clockwise from twelve o'clock (counter-clockwise with `fillFromEnd`)
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A rectangle in screen pixels: top-left corner, then size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct UiQuad {
    UiRect rect;
    Color color = Color::White();
    SpriteShape sprite = SpriteShape::None;
    float cornerRadius = 0;    // pixels: RoundedRect corners, JoystickRing thickness
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;      // share of the shape shown, 0..1
    bool fillFromEnd = false;  // fill from the opposite side (see FillMethod)
    float rotation = 0;        // degrees, clockwise on screen, about the rectangle's centre
    float outline = 0;         // pixels of `outlineColor` inside the shape's edge, 0 for none
    Color outlineColor = Color::Black();
};

/// A screen text. '\n' breaks a line; letters between "<wave>" and "</wave>" bob up and down.
/// The renderer copies `text` when the text is queued, so the view only has to outlive the call.
struct UiText {
    std::string_view text;
    UiRect rect;                 // the box the lines are aligned in (may be 0x0 at an anchor point)
    float size = 48;             // pixels from one line to the next
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    float outline = 0;           // outline width in pixels, 0 for none
    Color outlineColor = Color::Black();
};

/// A mesh drawn on the screen. `model` maps the mesh into screen pixels: x right, y down, z
/// away from the viewer (pixels too); a mesh's +Y shows up on the screen when `model` turns
/// it upside down, as a flip of y does.
struct UiMesh {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 model{1};
    Color color = Color::White();  // sRGB
    Color emission = Color::Black();
};

}  // namespace engine

GW_ENUM_NAMES(engine::SpriteShape, "None", "Circle", "SoftCircle", "RoundedRect", "Star", "Hand",
              "JoystickRing", "Gear", "Arrow");
GW_ENUM_NAMES(engine::FillMethod, "None", "Horizontal", "Vertical", "Radial");
GW_ENUM_NAMES(engine::TextAlign, "Left", "Center", "Right");
GW_ENUM_NAMES(engine::TextVerticalAlign, "Top", "Middle", "Bottom");
