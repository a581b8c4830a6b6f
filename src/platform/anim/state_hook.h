#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.h"

namespace engine {

class Animator;

/// What a state hook learns about the state it runs for. `name` is valid during the call.
struct AnimatorStateInfo {
    std::string_view name;
    int index = -1;  ///< place of the state in its machine
    float time = 0;  ///< seconds of game time since the state was entered
    bool IsName(std::string_view n) const { return name == n; }
};

/// An object attached to a state of an animator's machine, called as that state is entered.
/// Game classes derive from it, name themselves with `GW_STATE_HOOK(Class, "Name")`, list their
/// editor-set fields in Describe and are registered by their module's registration function
/// (`StateHookTypes::Register<Class>()`, see platform/data/component_types.h); a content file
/// then places one on a state as {"type": "Name", "fields": {...}}. Every animator gets its own
/// hook objects.
class StateHook {
  public:
    virtual ~StateHook() = default;
    /// The registered type name, set by GW_STATE_HOOK.
    virtual std::string_view TypeName() const = 0;
    /// Lists the editor-set fields (see platform/data/fields.h).
    virtual void Describe(Fields& /*fields*/) {}
    /// Runs when `animator` enters the state that carries this hook, on animation layer `layer`.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) = 0;
};

/// The hook types content files may name; registering a name again replaces its entry.
class StateHookTypes {
  public:
    template <class T>
    static void Register() {
        Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    /// A new hook of the type called `name`, or null when no such type is registered.
    static std::unique_ptr<StateHook> Create(std::string_view name);
    /// Registered names, sorted, for error lines.
    static std::vector<std::string> Names();

  private:
    static void Add(std::string name, std::function<std::unique_ptr<StateHook>()> create);
};

/// The hooks of one state. Read from and written to JSON as a list of {"type", "fields"}
/// entries by the codec below, which lets `Fields::Add` handle a list of derived types.
using StateHookList = std::vector<std::unique_ptr<StateHook>>;

template <>
const FieldCodec& CodecFor<StateHookList>();

}  // namespace engine

/// First in a hook class's body: its content-file name. Leaves the access at public.
#define GW_STATE_HOOK(Class, Name)                      \
  public:                                               \
    static constexpr std::string_view kTypeName = Name; \
    std::string_view TypeName() const override {        \
        return kTypeName;                               \
    }
