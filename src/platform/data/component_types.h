#pragma once
// The registry of component types that content files may name. A class declares its name with
// `GW_COMPONENT(Class, "Name")` inside its body and registers with `GW_REGISTER_COMPONENT(Class)`
// in its .cpp; the class lists its editor-set fields in `void Describe(engine::Fields&) override`,
// calling its base class's Describe first.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.h"

namespace engine {

/// What a component's content check reads and reports. The component it runs on holds its
/// fields as validated: plain values read, assets loaded, references unresolved.
class ContentCheck {
public:
    virtual ~ContentCheck() = default;
    /// Reports that `field` does not give the game what it needs.
    virtual void Problem(std::string_view field, std::string what) = 0;
    /// The component of type T that the reference `field` names, as validated; null when the
    /// field names nothing.
    template <class T>
    const T* Target(std::string_view field) {
        const std::function<bool(const Component&)> accepts = [](const Component& c) {
            return dynamic_cast<const T*>(&c) != nullptr;
        };
        return dynamic_cast<const T*>(FindTarget(field, accepts));
    }

protected:
    virtual const Component* FindTarget(std::string_view field, const std::function<bool(const Component&)>& accepts) = 0;
};

/// A component class that needs more of its content than the fields' format says declares it
/// with `void CheckContent(engine::ContentCheck&) const`; the content checker runs it.
template <class T>
concept ChecksContent = requires(const T& t, ContentCheck& check) { t.CheckContent(check); };

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// The class's CheckContent, or null.
    std::function<void(const Component&, ContentCheck&)> check;
};

class ComponentTypes {
public:
    template <class T>
    static bool Register() {
        ComponentType type{std::string(T::kTypeName), [] { return std::make_unique<T>(); }, nullptr};
        if constexpr (ChecksContent<T>) {
            type.check = [](const Component& c, ContentCheck& check) { static_cast<const T&>(c).CheckContent(check); };
        }
        Add(std::move(type));
        return true;
    }
    /// The type called `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentType type);
};

}  // namespace engine

/// First in a component class's body: its content-file name (also its full type name).
/// Leaves the access at public.
#define GW_COMPONENT(Class, Name)                                     \
public:                                                               \
    static constexpr std::string_view kTypeName = Name;               \
    std::string_view TypeName() const override { return kTypeName; }

/// In the component's .cpp: makes the type loadable from content files.
#define GW_REGISTER_COMPONENT(Class) \
    [[maybe_unused]] static const bool gw_registered_##Class = ::engine::ComponentTypes::Register<Class>()
