/*
 * Draws a 3D model inside a UI rectangle. Adopt switches the model's mesh renderers off and
 * records each one's place and the common bounds; Draw then submits those meshes itself with a
 * matrix that centres, turns and fits them. Start adopts content placed below the object, while
 * Show adopts a fresh clone.
 */
#include "platform/ui/ui_model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void UiModel::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Add("yaw", yaw).Add("pitch", pitch).Add("fill", fill);
}

void UiModel::Start() {
    // If Show ran first, its clone is already measured and stays the model.
    if (!shown_) Adopt(gameObject());
}

SceneObject& UiModel::Show(const Template& model) {
    if (shown_) world().Destroy(*shown_);
    SceneObject& root = Instantiate(world(), model, {.parent = &gameObject()});
    shown_ = &root;
    Adopt(root);
    return root;
}

// The parts are measured once, where they stand now; the bounds take every turn about the up
// axis, so a model fits its rectangle whatever its yaw.
void UiModel::Adopt(SceneObject& root) {
    parts_.clear();
    const Matrix4 toRoot = glm::inverse(root.transform.LocalToWorld());
    Vector3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        r->SetEnabled(false);
        const Matrix4 local = toRoot * r->transform().LocalToWorld();
        parts_.push_back({r, local});
        if (!r->mesh) continue;
        const Vector3 a = r->mesh->BoundsMin(), b = r->mesh->BoundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose low or high per axis: 5 is binary 101 and takes b.x,
            // a.y, b.z.
            const Vector3 p{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            const Vector3 q = Vector3(local * Vector4(p, 1));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    // Still inverted when no part had a mesh; the previous centre and radius then stay.
    if (lo.x > hi.x) return;
    centre_ = 0.5f * (lo + hi);
    const Vector3 half = 0.5f * (hi - lo);
    // Turning about the up axis sweeps a circle: halves of 3 and 4 give 5. The lower limit keeps
    // Draw from dividing by zero.
    radius_ = std::max({std::hypot(half.x, half.z), half.y, 1e-4f});
}

void UiModel::Draw(Renderer& renderer, float alpha, Color tint) {
    const RectTransform* rect = Rect();
    // Meshes cannot fade: a model shows while its window is more than half faded in.
    if (!rect || parts_.empty() || alpha < 0.5f) return;
    const UiRect r = rect->ScreenRect();
    // A fill of 0.85 in a 200 by 300 rectangle with radius 5 gives 17 pixels per unit.
    const float scale = fill * 0.5f * std::min(r.width, r.height) / radius_;
    Matrix4 place = glm::translate(Matrix4(1), Vector3(r.x + 0.5f * r.width, r.y + 0.5f * r.height, 0));
    // Screen y grows down, so y is flipped to keep the model upright. The steps apply to a point
    // in reverse: centre, yaw, pitch, scale, move.
    place = glm::scale(place, Vector3(scale, -scale, scale));
    place = glm::rotate(place, glm::radians(-pitch), Vector3(1, 0, 0));
    place = glm::rotate(place, glm::radians(yaw), Vector3(0, 1, 0));
    place = glm::translate(place, -centre_);
    const Color shade = Shade(1, tint);
    const auto tinted = [&](Color c) { return Color{c.r * shade.r, c.g * shade.g, c.b * shade.b, c.a}; };
    for (const Part& part : parts_) {
        // Enabled is not tested, since Adopt switched these renderers off itself.
        if (!part.renderer || !part.renderer->mesh || !part.renderer->gameObject().ActiveInHierarchy()) continue;
        const MeshRenderer& m = *part.renderer;
        renderer.DrawMesh({.mesh = m.mesh.ptr, .model = place * part.local, .color = tinted(m.color),
                           .emission = tinted(m.emission)});
    }
}

}  // namespace engine
