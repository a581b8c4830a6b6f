/*
 * Looks up a binding's component by exact type name on its target and logs why a call could not be
 * made.
 */
#include "platform/input/method_binding.h"

namespace engine {

Component* MethodBinding::FindComponent() const {
    if (!target) {
        Fail("has no target object");
        return nullptr;
    }
    for (const auto& c : target->Components()) {
        if (c->TypeName() == component) return c.get();
    }
    Fail("finds no component '" + component + "' on '" + target->Path() + "'");
    return nullptr;
}

// Returns false in every case, so Call can log and return in one statement.
bool MethodBinding::Fail(std::string_view what) const {
    Log::Error("BINDING: the call of " + component + "." + method + " " + std::string(what));
    return false;
}

}  // namespace engine
