#pragma once
// The registry of component types that content files may name. A class declares its name with
// `GW_COMPONENT(Class, "Name")` inside its body and lists its editor-set fields in
// `void Describe(engine::Fields&) override`, calling its base class's Describe first.
//
// Registration is explicit: each module (folder) has one function that registers its types
// (`engine::RegisterPhysicsComponents()`, `RegisterPropComponents()`, ...), and each program
// calls the functions of the modules it uses once at start; the game's are all called by
// `RegisterGameComponents()` (level/game_components.h). Nothing registers from a static
// initialiser, so the libraries link like any others and the linker may drop what no one
// calls. A type left out of its module's function is not loadable: the content check of the
// shipped files and the test that every declared component resolves both fail for it.

#include <functional>
#include <memory>
#include <typeindex>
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
    std::type_index cls;  ///< the C++ class, so registering one class again is harmless
    std::function<std::unique_ptr<Component>()> create;
    /// The class's CheckContent, or null.
    std::function<void(const Component&, ContentCheck&)> check;
};

/// The process's component types: filled by the modules' registration functions as a program
/// starts, read by every template load after. Registering a class twice leaves one entry (tests
/// register their own probe types where they use them); two classes under one name stop the
/// program.
class ComponentTypes {
public:
    template <class T>
    static void Register() {
        ComponentType type{std::string(T::kTypeName), typeid(T), [] { return std::make_unique<T>(); }, nullptr};
        if constexpr (ChecksContent<T>) {
            type.check = [](const Component& c, ContentCheck& check) { static_cast<const T&>(c).CheckContent(check); };
        }
        Add(std::move(type));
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
