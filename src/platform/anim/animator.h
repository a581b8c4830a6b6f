#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"
#include "platform/anim/state_machine.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"

namespace engine {

/// Plays the editor-set state machine on the model below its object: named parameters that the
/// game sets, transitions that test them, and in each state a procedural pose of the parts found
/// by name (kPartNames), cross-faded on every change of state. The world's AnimatorSystem ticks
/// every enabled animator once per frame, after the followers and before LateUpdate.
class Animator : public Component {
    GW_COMPONENT(Animator, "Animator")

    StateMachine machine;

    void Describe(Fields& f) override;

    /// Sets a Float parameter.
    void SetFloat(std::string_view name, float value);
    /// Sets an Int parameter.
    void SetInteger(std::string_view name, int value);
    /// Sets a Bool parameter.
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition that tests it fires, which resets it.
    void SetTrigger(std::string_view name);
    /// Resets a trigger that no transition has used yet.
    void ResetTrigger(std::string_view name);
    /// A Float parameter; 0 (and a warning) for a name the machine lacks.
    float GetFloat(std::string_view name) const;
    /// An Int parameter; 0 (and a warning) for a name the machine lacks.
    int GetInteger(std::string_view name) const;
    /// A Bool parameter, or whether a trigger is set.
    bool GetBool(std::string_view name) const;

    /// The state playing now (the target while cross-fading); index -1 before the first tick.
    AnimatorStateInfo CurrentState() const;
    /// True while the pose cross-fades into the current state.
    bool IsInTransition() const;
    /// The pose written to the parts on the last tick, before the parts' rest placement.
    const Pose& CurrentPose() const { return output_; }

    /// Advances the machine by `seconds` of game time and poses the parts (AnimatorSystem calls
    /// it).
    void Tick(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct Condition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    struct BoundPart {
        Ref<SceneObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
        bool offsetWritten = false, rotationWritten = false, scaleWritten = false;
    };

    bool Prepare();
    void BindParts();
    void ResolveTransitions();
    int Find(std::string_view name, ParameterType type, bool orTrigger = false) const;
    Value* Writable(std::string_view name, ParameterType type);
    Value Read(int parameter) const;
    bool Holds(const Transition& t) const;
    const Transition* NextTransition() const;
    void Enter(int state, float fadeSeconds);
    float Rate(int state) const;
    void PoseParts();
    void Apply(const Pose& pose);

    enum class Readiness { Unprepared, Ready, Broken };
    Readiness readiness_ = Readiness::Unprepared;
    std::vector<Value> values_;
    std::vector<Transition> transitions_;
    std::vector<int> speedParameters_;  // per state, -1: none
    std::array<BoundPart, kPartCount> parts_;
    mutable std::vector<std::string> warned_;  // parameter faults already logged
    int current_ = -1;
    float stateTime_ = 0;  // game seconds in the current state
    float cycleTime_ = 0;  // pose time: game seconds times the state's rate
    float fadeSeconds_ = 0;
    float fadeElapsed_ = 0;
    Pose fadeFrom_;
    Pose output_;
};

}  // namespace engine
