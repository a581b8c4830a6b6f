#pragma once

#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace engine {

class Template;

/// A 3D model in its rectangle, drawn over the screen UI (a hat in a shop window): the mesh
/// renderers below its object, taken out of the world's drawing, turned by `yaw` and `pitch`
/// and fitted into the rectangle. `color` tints the model (a dark grey shows a silhouette).
class UiModel : public Graphic {
    GW_COMPONENT(UiModel, "UiModel")

    UiModel() { raycastTarget = false; }

    float yaw = 0;       // degrees about the model's up axis (180 shows its front)
    float pitch = 15;    // degrees the model's top leans towards the viewer
    float fill = 0.85f;  // share of the rectangle's smaller side the model spans

    void Describe(Fields& f) override;
    /// Takes over the renderers placed below it in content.
    void Start() override;
    /// Replaces what it shows by a clone of `model`; returns the clone's root.
    SceneObject& Show(const Template& model);
    void Draw(Renderer& renderer, float alpha, Color tint) override;

  private:
    struct Part {
        Ref<MeshRenderer> renderer;
        Matrix4 local;  // from the part to the model's root
    };
    void Adopt(SceneObject& root);

    std::vector<Part> parts_;
    Ref<SceneObject> shown_;
    Vector3 centre_{0, 0, 0};
    float radius_ = 1;  // of the model's turning bounds, in its root's units
};

}  // namespace engine
