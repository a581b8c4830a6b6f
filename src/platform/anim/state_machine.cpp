/*
 * Checks that a state machine is consistent, looks up its states and parameters by name, and reads
 * and writes it as JSON. Validate returns the first fault as text, or an empty string for a usable
 * machine. It runs after a machine is read and again when an animator prepares, which then relies
 * on every name having resolved. The small check functions return bare messages, and their callers
 * add the list and item number.
 */
#include "platform/anim/state_machine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::string Item(const char* list, std::size_t i) {
    // For example "states: item 2: ", with items counted from 0.
    return std::string(list) + ": item " + std::to_string(i) + ": ";
}

std::string_view TypeName(ParameterType type) {
    return EnumNames<ParameterType>::names[static_cast<int>(type)];
}

// Restricts each mode to parameter types whose stored value it can test. Equals is limited to Int,
// so fractional numbers are never compared for equality.
bool Fits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
            return type == ParameterType::Int;
        case ConditionMode::True:
        case ConditionMode::False:
            return type == ParameterType::Bool;
        case ConditionMode::Trigger:
            return type == ParameterType::Trigger;
    }
    // Reached only by a mode value outside the enumerators, which then fits nothing.
    return false;
}

template <class T>
std::string Duplicate(const std::vector<T>& items, const char* list) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name.empty()) return Item(list, i) + "has no name";
        // Comparing only with earlier items reports each clash on the later one. Names must be
        // unique because the lookups return the first match, which would leave a second item
        // unreachable.
        for (std::size_t j = 0; j < i; ++j) {
            if (items[j].name == items[i].name)
                return Item(list, i) + "the name '" + items[i].name + "' is taken by item " +
                       std::to_string(j);
        }
    }
    return {};
}

std::string CheckCondition(const StateMachine& m, const AnimatorCondition& c) {
    const int p = m.FindParameter(c.parameter);
    // The index has to be checked before it is used to fetch the type below.
    if (p < 0) return "no parameter named '" + c.parameter + "'";
    const ParameterType type = m.parameters[p].type;
    if (!Fits(c.mode, type)) {
        return "mode " + std::string(EnumNames<ConditionMode>::names[static_cast<int>(c.mode)]) +
               " does not fit the " + std::string(TypeName(type)) + " parameter '" + c.parameter +
               "'";
    }
    return {};
}

std::string CheckTransition(const StateMachine& m, const AnimatorTransition& t) {
    if (t.anyState && !t.from.empty()) return "names a 'from' state and anyState; keep one";
    // `from` is looked up only when anyState is off; with anyState it must be empty, so each
    // transition has exactly one kind of source.
    if (!t.anyState && m.FindState(t.from) < 0) return "no state named '" + t.from + "' (from)";
    if (m.FindState(t.to) < 0) return "no state named '" + t.to + "' (to)";
    if (t.duration < 0 || t.exitTime < 0) return "duration and exitTime must not be negative";
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        if (std::string e = CheckCondition(m, t.conditions[i]); !e.empty())
            return Item("conditions", i) + e;
    }
    return {};
}

std::string CheckState(const StateMachine& m, const AnimatorState& s) {
    if (s.speedParameter.empty()) return {};
    const int p = m.FindParameter(s.speedParameter);
    // The animator multiplies by the parameter's float form, which only SetFloat updates. An Int
    // would pass its starting value and then never change the rate.
    if (p < 0 || m.parameters[p].type != ParameterType::Float)
        return "speedParameter '" + s.speedParameter + "' is not a Float parameter";
    return {};
}

std::string ReadMachine(const Json& in, void* value, RefScope& scope, bool validating) {
    auto& machine = *static_cast<StateMachine*>(value);
    std::vector<std::string> errors;
    ReadFields(machine, in, scope, validating, "", errors);
    if (!errors.empty()) return errors.front().substr(1);  // drop the leading '/'
    // The checks compare names across the lists, so they wait until all the fields have been read
    // without error.
    return machine.Validate();
}

void WriteMachine(const void* value, RefScope& scope, Json& out) {
    WriteFields(*static_cast<StateMachine*>(const_cast<void*>(value)), scope, out);
}

}  // namespace

std::string StateMachine::Validate() const {
    // Names are checked first, because the later lookups by name mean little while two items share
    // one.
    if (std::string e = Duplicate(parameters, "parameters"); !e.empty()) return e;
    if (std::string e = Duplicate(states, "states"); !e.empty()) return e;
    // Tested before the default state, since an empty list also gives index -1 there and would be
    // reported as a wrong name.
    if (states.empty()) return "states: a machine needs at least one state";
    if (DefaultStateIndex() < 0) return "defaultState: no state named '" + defaultState + "'";
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (std::string e = CheckState(*this, states[i]); !e.empty()) return Item("states", i) + e;
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (std::string e = CheckTransition(*this, transitions[i]); !e.empty())
            return Item("transitions", i) + e;
    }
    return {};
}

int StateMachine::FindState(std::string_view name) const {
    // A linear search that returns the first match. The animator does this while preparing its
    // transitions and keeps the index, so its ticks don't search states by name.
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const AnimatorState& s) { return s.name == name; });
    return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}

int StateMachine::FindParameter(std::string_view name) const {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    return it == parameters.end() ? -1 : static_cast<int>(it - parameters.begin());
}

int StateMachine::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // An empty defaultState selects the first state in the list; a name that isn't found gives -1,
    // which Validate reports.
    return defaultState.empty() ? 0 : FindState(defaultState);
}

template <>
const FieldCodec& CodecFor<StateMachine>() {
    static const FieldCodec codec{"a state machine", ReadMachine, WriteMachine};
    return codec;
}

}  // namespace engine
