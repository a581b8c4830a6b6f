#pragma once
// A node of the scene: a name, a layer, an active-self flag, a transform, ordered children and
// ordered components. Objects are created and destroyed through their `World`; destruction is
// deferred to the end of the frame. Hold `Ref<SceneObject>` across frames, never a pointer.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class World;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    Transform transform{*this};
    int layer = 0;
    std::string name;

    World& world() const { return world_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Switching runs Awake (first time), OnEnable and OnDisable down the hierarchy.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// Moves this object under `parent` (null: to the scene root), keeping its world placement
    /// when `keepWorld` is true, else keeping its local values.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    /// The child at the slash-separated `path` below this object ("Canvas/Menu/Start"), or null.
    SceneObject* FindChild(std::string_view path) const;
    /// Names from the root down, joined by '/'.
    std::string Path() const;
    bool IsDestroyPending() const { return destroyPending_; }

    /// Creates a component, sets its owner and runs Awake/OnEnable when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), true);
        return ref;
    }
    /// Adds a component without waking it (templates set every field before any Awake runs).
    void Attach(std::unique_ptr<Component> component, bool wake);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// First component of type T on this object, or null (a destroyed one counts until the frame ends).
    template <class T>
    T* GetComponent() const;
    /// First component of type T on this object or below it; `includeInactive` also searches
    /// inactive objects and disabled components.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every component of type T on this object and below it, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class World;
    void RefreshActive(bool parentActive);
    template <class F>
    void Visit(bool includeInactive, F&& f) const;

    World& world_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keepAlive_ = false;
};

template <class F>
void SceneObject::Visit(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) f(c.get());
    for (SceneObject* child : children_) child->Visit(includeInactive, f);
}

}  // namespace engine

#include "platform/core/component.h"

namespace engine {

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (T* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Visit(includeInactive, [&](Component* c) {
        if (found || (!includeInactive && !c->Enabled())) return;
        found = ComponentCast<T>(c);
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> all;
    Visit(includeInactive, [&](Component* c) {
        if (!includeInactive && !c->Enabled()) return;
        if (T* t = ComponentCast<T>(c)) all.push_back(t);
    });
    return all;
}

}  // namespace engine
