#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"
#include "platform/anim/state_hook.h"
#include "platform/data/fields.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
/// Greater and Less test Float or Int parameters against `threshold`, Equals an Int, True and
/// False a Bool, Trigger a trigger (which the transition then consumes).
enum class ConditionMode { Greater, Less, Equals, True, False, Trigger };

}  // namespace engine

GW_ENUM_NAMES(engine::ParameterType, "Float", "Int", "Bool", "Trigger");
GW_ENUM_NAMES(engine::ConditionMode, "Greater", "Less", "Equals", "True", "False", "Trigger");

namespace engine {

/// A named value the game sets and transitions test. `value` is the start value (Int: rounded;
/// Bool and Trigger: non-zero is set).
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float value = 0;
    void Describe(Fields& f) { f.Add("name", name).Add("type", type).Add("value", value); }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
    void Describe(Fields& f) {
        f.Add("parameter", parameter).Add("mode", mode).Add("threshold", threshold);
    }
};

/// Leaves `from` (or any state, with `anyState`) for `to` once every condition holds and, with
/// an `exitTime`, once `from` has run that long; the poses cross-fade over `duration`.
struct AnimatorTransition {
    std::string from;
    bool anyState = false;
    bool canTransitionToSelf = false;  ///< with anyState: may re-enter `to` while in it
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = 0;      ///< seconds in `from` before the transition may fire; 0: at once
    float duration = 0.15f;  ///< cross-fade seconds
    void Describe(Fields& f) {
        f.Add("from", from)
            .Add("anyState", anyState)
            .Add("canTransitionToSelf", canTransitionToSelf)
            .Add("to", to)
            .Add("conditions", conditions)
            .Add("exitTime", exitTime)
            .Add("duration", duration);
    }
};

/// A state plays `pose` at `speed` times the value of the Float parameter `speedParameter`
/// (or times 1 when none is named) and runs its hooks when entered.
struct AnimatorState {
    std::string name;
    PoseKind pose = PoseKind::None;
    float speed = 1;
    std::string speedParameter;
    StateHookList hooks;
    void Describe(Fields& f) {
        f.Add("name", name)
            .Add("pose", pose)
            .Add("speed", speed)
            .Add("speedParameter", speedParameter)
            .Add("hooks", hooks);
    }
};

/// The editor-set state machine of an Animator. Its codec checks every name it holds when a
/// content file is loaded, so a machine read from a file is always sound.
struct StateMachine {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< empty: the first state

    void Describe(Fields& f) {
        f.Add("parameters", parameters)
            .Add("states", states)
            .Add("transitions", transitions)
            .Add("defaultState", defaultState);
    }
    /// "" when every name resolves and every condition fits its parameter, else the first fault.
    [[nodiscard]] std::string Validate() const;
    /// Index of the state called `name`, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter called `name`, or -1.
    int FindParameter(std::string_view name) const;
    /// Index of the state the machine starts in, or -1 when it has none.
    int DefaultStateIndex() const;
};

template <>
const FieldCodec& CodecFor<StateMachine>();

}  // namespace engine
