#pragma once
// Calling a component's method by name with an argument, so that templates can bind a drag,
// a click or a toggle to game code: {"target": ".", "component": "TreeController",
// "method": "SetDirection"}. A component makes a method callable in its Awake with
// `Methods<Vector2>::Register(*this, "SetDirection", [this](Vector2 v) { SetDirection(v); })`;
// methods without an argument are the core's (Component::RegisterMethod). Entries of a
// destroyed component are never called: each is checked against the component's handle.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/data/fields.h"

namespace engine {

template <class... Args>
class Methods {
  public:
    using Method = std::function<void(Args...)>;

    /// Makes `method` callable on `component` under `name`; a second registration replaces it.
    static void Register(Component& component, std::string name, Method method) {
        Entry& entry = Table()[Key(component)];
        if (entry.generation != component.Generation()) entry = {component.Generation(), {}};
        for (auto& [n, m] : entry.methods) {
            if (n == name) {
                m = std::move(method);
                return;
            }
        }
        entry.methods.emplace_back(std::move(name), std::move(method));
    }
    /// The method registered on `component` under `name`, or null.
    static const Method* Find(const Component& component, std::string_view name) {
        auto it = Table().find(Key(component));
        if (it == Table().end() || it->second.generation != component.Generation()) return nullptr;
        for (const auto& [n, m] : it->second.methods) {
            if (n == name) return &m;
        }
        return nullptr;
    }

  private:
    struct Entry {
        std::uint32_t generation = 0;
        std::vector<std::pair<std::string, Method>> methods;
    };
    // Slots are numbered per world: the table's serial keeps two worlds' components apart.
    static std::uint64_t Key(const Component& component) {
        return std::uint64_t{component.TableSerial()} << 32 | component.Slot();
    }
    static std::unordered_map<std::uint64_t, Entry>& Table() {
        static std::unordered_map<std::uint64_t, Entry> table;
        return table;
    }
};

/// An editor-set call: the method `method` of the first component named `component` on the
/// object `target`.
struct MethodBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string method;

    void Describe(Fields& f) {
        f.Add("target", target).Add("component", component).Add("method", method);
    }
    /// Calls the bound method with `args`; false, with an error line, when the object, the
    /// component or the method is missing.
    template <class... Args>
    bool Call(Args... args) const;

  private:
    Component* FindComponent() const;
    bool Fail(std::string_view what) const;
};

template <class... Args>
bool MethodBinding::Call(Args... args) const {
    Component* c = FindComponent();
    if (!c) return false;
    if constexpr (sizeof...(Args) == 0) {
        return c->CallMethod(method);
    } else {
        const auto* m = Methods<Args...>::Find(*c, method);
        if (!m) return Fail("has no method '" + method + "' taking this argument");
        (*m)(args...);
        return true;
    }
}

/// Calls every binding of a list with `args`, in order.
template <class... Args>
void CallAll(const std::vector<MethodBinding>& bindings, Args... args) {
    for (const MethodBinding& b : bindings) b.Call(args...);
}

}  // namespace engine
