#pragma once
// The base of everything that runs on a scene object. The world calls the lifecycle steps:
// Awake at creation (once the object is active), OnEnable/OnDisable as the component and its
// object switch on and off, Start before the first Update it is enabled in, Update and LateUpdate
// once per frame, OnDestroy at the end of the frame it was destroyed in. Components are owned by
// their object; keep `Ref<T>` handles, not pointers, across frames.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace engine {

class Fields;
class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool Enabled() const { return enabled_; }
    /// Switching runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const;

    /// First component of type T on this component's object (this one included), or null.
    template <class T>
    T* GetComponent() const;

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    void StartSequence(Sequence sequence);
    /// Ends every sequence of this component without running their remaining steps.
    void StopAllSequences();
    /// Calls the method registered under `method` after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    /// Makes `method` callable by name through Invoke.
    void RegisterMethod(std::string name, std::function<void()> method);
    /// Runs the method registered under `method` now; false (and an error line) when unknown.
    bool CallMethod(std::string_view method);

    /// The registered type name of this component ("AppData.PlayerData"), set by the type registry.
    virtual std::string_view TypeName() const { return "Component"; }
    /// Lists the editor-set fields (see platform/data/fields.h); a derived class calls its base first.
    virtual void Describe(Fields& /*fields*/) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base ones mark the component as having none, and the world stops calling them: most
    // components (renderers, colliders) have neither, and the frame loop then skips them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;  // its type has no Update, no LateUpdate
    bool destroyPending_ = false;
    std::size_t registryIndex_ = 0;  // place in the world's update list
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

/// `dynamic_cast<T*>(component)`, remembered per complete type: whether an object of one type is
/// a T, and where its T part lies, is the same for every object of that type, so each type a
/// thread meets is cast once and later lookups (GetComponent in every frame's logic and layout)
/// cost a table read instead of a walk over the class hierarchy.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // of the T part from the component's address, or kNotOne
    };
    thread_local Known known[16];
    const std::type_info& type = typeid(*component);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % std::size(known)];
    char* const at = reinterpret_cast<char*>(component);
    if (slot.type != &type) {
        T* cast = dynamic_cast<T*>(component);
        slot = {&type, cast ? reinterpret_cast<char*>(cast) - at : kNotOne};
    }
    return slot.offset == kNotOne ? nullptr : reinterpret_cast<T*>(at + slot.offset);
}

}  // namespace engine

#include "platform/core/scene_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
}  // namespace engine
