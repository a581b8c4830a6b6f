/*
 * Gates clicks on the component's state and finds the graphic to tint. The subclass's OnClick runs
 * before outside listeners, so they see its result.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"

namespace engine {

void Selectable::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("interactable", interactable)
        .Add("targetGraphic", targetGraphic)
        .Add("pressedColor", pressedColor);
}

bool Selectable::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    OnClick();
    OnClicked.Invoke();
    return true;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace engine
