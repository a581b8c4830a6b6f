/*
 * Passes a component's switching, sequences and delayed calls on to its object's world, which it
 * can reach only once SceneObject::Attach has set the owner, and runs methods registered by name.
 */
#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

Component::~Component() {
    // A component that was never attached has no owner, and so no world to ask.
    if (object_) world().StopSequences(*this);
}

Transform& Component::transform() const { return object_->transform; }

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before waking, or on an inactive object, only the flag changes; Attach and RefreshActive
    // read it later and enable the component then.
    if (!awake_ || !object_->ActiveInHierarchy()) return;
    if (enabled)
        world().Enable(*this);
    else
        world().Disable(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && awake_ && object_->ActiveInHierarchy();
}

void Component::StartSequence(Sequence sequence) { world().StartSequence(*this, std::move(sequence)); }

void Component::StopAllSequences() { world().StopSequences(*this); }

void Component::Invoke(std::string_view method, float delay) {
    world().AddDelayedCall(*this, std::string(method), delay);
}

void Component::RegisterMethod(std::string name, std::function<void()> method) {
    methods_.emplace_back(std::move(name), std::move(method));
}

bool Component::CallMethod(std::string_view method) {
    // When a name was registered twice, the first one runs.
    for (auto& [name, fn] : methods_) {
        if (name == method) {
            fn();
            return true;
        }
    }
    Log::Error("Invoke: " + std::string(TypeName()) + " on '" + object_->Path() +
               "' has no method '" + std::string(method) + "'");
    return false;
}

}  // namespace engine
