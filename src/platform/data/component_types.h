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

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
};

class ComponentTypes {
public:
    template <class T>
    static bool Register() {
        Add({std::string(T::kTypeName), [] { return std::make_unique<T>(); }});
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
