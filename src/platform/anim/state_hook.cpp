/*
 * Holds the registry of state hook types and converts a state's list of hooks to and from JSON.
 * ReadHooks creates each hook by its type name and then fills in its fields, while WriteHooks
 * emits the same shape. CodecFor hands both to the field system. A type has to be registered
 * before content that names it is read.
 */
#include "platform/anim/state_hook.h"

#include <map>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::map<std::string, std::function<std::unique_ptr<StateHook>()>, std::less<>>& Table() {
    // Built on the first call, so registration doesn't depend on the order in which globals are
    // initialised. std::less<> allows lookups by string_view without making a string, and the
    // map's order keeps Names sorted.
    static std::map<std::string, std::function<std::unique_ptr<StateHook>()>, std::less<>> table;
    return table;
}

std::string KnownTypes() {
    std::string list;
    for (const std::string& name : StateHookTypes::Names())
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none registered" : list;
}

// One entry: {"type": "ClipRandomize", "fields": {...}}; "" or what is wrong with it.
std::string ReadHook(const Json& entry, std::unique_ptr<StateHook>& hook, RefScope& scope,
                     bool validating) {
    const auto type = entry.is_object() ? entry.find("type") : Json::const_iterator{};
    // The object test comes first, so the empty iterator made for other values is never compared
    // or dereferenced.
    if (!entry.is_object() || type == entry.end() || !type->is_string())
        return "expected {\"type\": a state hook type, \"fields\": {...}}";
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields")
            return "/" + it.key() + ": unknown key (expected type, fields)";
    }
    const std::string name = type->get<std::string>();
    hook = StateHookTypes::Create(name);
    if (!hook) return "unknown state hook type '" + name + "' (known: " + KnownTypes() + ")";
    const auto fields = entry.find("fields");
    // Without "fields" the hook keeps the defaults it was constructed with.
    if (fields == entry.end()) return {};
    std::vector<std::string> errors;
    ReadFields(*hook, *fields, scope, validating, "/fields", errors);
    return errors.empty() ? std::string{} : errors.front();
}

std::string ReadHooks(const Json& in, void* value, RefScope& scope, bool validating) {
    if (!in.is_array()) return "expected a list of state hooks, got " + std::string(in.type_name());
    // The list is built aside and moved into place only when every entry has been read, so an
    // error leaves the target as it was.
    StateHookList hooks(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::string error = ReadHook(in[i], hooks[i], scope, validating);
        // An error that begins with a path is attached directly, as in "item 2/x: unknown key";
        // any other follows a colon.
        if (!error.empty())
            return "item " + std::to_string(i) + (error[0] == '/' ? "" : ": ") + error;
    }
    *static_cast<StateHookList*>(value) = std::move(hooks);
    return {};
}

void WriteHooks(const void* value, RefScope& scope, Json& out) {
    // Makes a state without hooks write an empty list rather than null.
    out = Json::array();
    for (const auto& hook : *static_cast<const StateHookList*>(value)) {
        Json fields;
        WriteFields(*hook, scope, fields);
        out.push_back({{"type", std::string(hook->TypeName())}, {"fields", std::move(fields)}});
    }
}

}  // namespace

std::unique_ptr<StateHook> StateHookTypes::Create(std::string_view name) {
    auto it = Table().find(name);
    // Each call runs the stored factory, so no two callers share a hook object.
    return it == Table().end() ? nullptr : it->second();
}

std::vector<std::string> StateHookTypes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, create] : Table()) names.push_back(name);
    return names;
}

void StateHookTypes::Add(std::string name, std::function<std::unique_ptr<StateHook>()> create) {
    Table()[std::move(name)] = std::move(create);
}

template <>
const FieldCodec& CodecFor<StateHookList>() {
    static const FieldCodec codec{"a list of state hooks", ReadHooks, WriteHooks};
    return codec;
}

}  // namespace engine
