/*
 * Registers the concrete UI component types by class. Graphic and Selectable are left out because
 * they are abstract and cannot be created themselves.
 */
#include "platform/ui/ui.h"

#include "platform/data/data.h"

namespace engine {

void RegisterUiComponents() {
    ComponentTypes::Register<Button>();
    ComponentTypes::Register<Canvas>();
    ComponentTypes::Register<Image>();
    ComponentTypes::Register<RectTransform>();
    ComponentTypes::Register<ScreenText>();
    ComponentTypes::Register<Toggle>();
    ComponentTypes::Register<UiModel>();
    ComponentTypes::Register<UiWindow>();
    ComponentTypes::Register<WindowCloser>();
}

}  // namespace engine
