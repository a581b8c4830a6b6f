/*
 * Describes the click bindings as a field and calls them on click.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Add("onClick", onClick);
}

void Button::OnClick() {
    CallAll(onClick);
}

}  // namespace engine
