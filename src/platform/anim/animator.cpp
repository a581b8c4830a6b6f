/*
 * Plays a state machine on named parameters and writes the resulting pose to the model's parts.
 * Prepare turns the machine's names into index tables once, and the tick then uses those indices
 * unchecked, so the machine's lists must not change afterwards. Each Tick advances the clocks,
 * takes at most one transition, and lets PoseParts evaluate, blend and apply the pose. Setters
 * write to values_, which the transition tests read on the next Tick.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Searches depth first and leaves out the root itself. A child is tested before its own
// descendants, but an earlier sibling's whole subtree comes before a later sibling, so with
// duplicate names the first in that order wins.
SceneObject* FindBelow(const SceneObject& root, std::string_view name) {
    for (SceneObject* child : root.Children()) {
        if (child->name == name) return child;
        if (SceneObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

std::string_view TypeText(ParameterType type) {
    return EnumNames<ParameterType>::names[static_cast<int>(type)];
}

// A part the pose never turned still holds the identity rotation PartPose starts with, which is
// what Apply needs to recognise.
bool IsIdentity(const Quaternion& q) {
    return q == Quaternion(1, 0, 0, 0);
}

}  // namespace

void Animator::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("machine", machine);
}

void Animator::SetFloat(std::string_view name, float value) {
    // A null from Writable means the name or type is wrong or the machine is unusable; the write
    // is then dropped.
    if (Value* v = Writable(name, ParameterType::Float)) v->number = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Writable(name, ParameterType::Int)) v->integer = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, ParameterType::Bool)) v->flag = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Writable(name, ParameterType::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Writable(name, ParameterType::Trigger)) v->flag = false;
}

float Animator::GetFloat(std::string_view name) const {
    return Read(Find(name, ParameterType::Float)).number;
}

int Animator::GetInteger(std::string_view name) const {
    return Read(Find(name, ParameterType::Int)).integer;
}

bool Animator::GetBool(std::string_view name) const {
    // Passing true lets a trigger be read as a flag. The setters don't pass it, so SetBool on a
    // trigger is refused with a warning.
    return Read(Find(name, ParameterType::Bool, true)).flag;
}

AnimatorStateInfo Animator::CurrentState() const {
    if (current_ < 0) return {};
    // The name is a view into the machine's own string, not a copy.
    return {machine.states[current_].name, current_, stateTime_};
}

bool Animator::IsInTransition() const {
    // A fade of 0 seconds is over at once, which also keeps PoseParts from dividing by zero.
    return fadeElapsed_ < fadeSeconds_;
}

void Animator::Tick(float seconds) {
    if (!Prepare()) return;
    if (current_ < 0) {
        // The first tick enters the default state with its clocks at 0 and doesn't add `seconds`;
        // a transition without an exit time can still fire in this same tick.
        Enter(machine.DefaultStateIndex(), 0);
    } else {
        // stateTime_ counts plain game time for exit times, while cycleTime_ is scaled by the rate
        // and drives the pose. At rate 2, a tick of 0.1 adds 0.1 to the first and 0.2 to the
        // second.
        stateTime_ += seconds;
        cycleTime_ += seconds * Rate(current_);
        fadeElapsed_ += seconds;
    }
    if (const Transition* t = NextTransition()) {
        // Only the triggers this transition tests are used up. They are cleared before Enter runs
        // the hooks, so a trigger that a hook sets stays set for the next tick.
        for (const Condition& c : t->conditions) {
            if (c.mode == ConditionMode::Trigger) values_[c.parameter].flag = false;
        }
        Enter(t->to, t->duration);
    }
    PoseParts();
}

void Animator::OnEnable() {
    world().Get<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    world().Get<AnimatorSystem>().Remove(*this);
}

// Runtime tables are built on first use, so parameters set before the first frame (by a
// driver's Awake, or by code that fills `machine` after adding the component) keep their values.
bool Animator::Prepare() {
    // A broken machine is remembered as such, so it is validated and reported only once.
    if (readiness_ != Readiness::Unprepared) return readiness_ == Readiness::Ready;
    if (std::string error = machine.Validate(); !error.empty()) {
        Log::Error("ANIM: the state machine of '" + gameObject().Path() + "' is unusable (" +
                   error + "); its model stays still");
        readiness_ = Readiness::Broken;
        return false;
    }
    values_.clear();
    for (const AnimatorParameter& p : machine.parameters) {
        // Each starting value is kept in all three forms, and the parameter's type decides which
        // one is read. A value of 2.6 becomes number 2.6, integer 3 and flag true.
        values_.push_back({p.value, static_cast<int>(std::lround(p.value)), p.value != 0});
    }
    ResolveTransitions();
    BindParts();
    readiness_ = Readiness::Ready;
    return true;
}

void Animator::BindParts() {
    for (std::size_t i = 0; i < kPartCount; ++i) {
        SceneObject* part = FindBelow(gameObject(), kPartNames[i]);
        // A model may lack some parts; their entries stay unbound and Apply passes over them.
        if (!part) continue;
        const Transform& t = part->transform;
        // The placement at this moment becomes the rest that poses are added to, so a part moved
        // before the first use keeps that shift as its rest.
        parts_[i] = {part, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
}

void Animator::ResolveTransitions() {
    transitions_.clear();
    for (const AnimatorTransition& t : machine.transitions) {
        // Validate has already confirmed that the named states and parameters exist, so -1 in
        // `from` can only mean any state.
        Transition resolved{t.anyState ? -1 : machine.FindState(t.from),
                            machine.FindState(t.to),
                            {},
                            t.exitTime,
                            t.duration,
                            t.canTransitionToSelf};
        for (const AnimatorCondition& c : t.conditions) {
            resolved.conditions.push_back(
                {machine.FindParameter(c.parameter), c.mode, c.threshold});
        }
        transitions_.push_back(std::move(resolved));
    }
    speedParameters_.clear();
    for (const AnimatorState& s : machine.states) {
        speedParameters_.push_back(
            s.speedParameter.empty() ? -1 : machine.FindParameter(s.speedParameter));
    }
}

// The parameter's index, or -1 after one warning per name: a missing or mistyped parameter is
// a content fault that would otherwise repeat every frame.
int Animator::Find(std::string_view name, ParameterType type, bool orTrigger) const {
    const int p = machine.FindParameter(name);
    const bool fits =
        p >= 0 && (machine.parameters[p].type == type ||
                   (orTrigger && machine.parameters[p].type == ParameterType::Trigger));
    if (fits) return p;
    // The list is keyed by name alone: after one warning about a name, a different fault with the
    // same name is not logged.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        const std::string what = p < 0 ? "has no parameter '" + std::string(name) + "'"
                                       : "has '" + std::string(name) + "' as a " +
                                             std::string(TypeText(machine.parameters[p].type)) +
                                             " parameter, not a " + std::string(TypeText(type));
        Log::Warning("ANIM: the animator of '" + gameObject().Path() + "' " + what);
    }
    return -1;
}

Animator::Value* Animator::Writable(std::string_view name, ParameterType type) {
    const int p = Find(name, type);
    // Prepare must succeed before values_ can be indexed. The name is checked first, so a wrong
    // one does not build the tables.
    return p >= 0 && Prepare() ? &values_[p] : nullptr;
}

Animator::Value Animator::Read(int parameter) const {
    if (parameter < 0) return {};
    if (readiness_ == Readiness::Ready) return values_[parameter];
    // Until the tables are built, reads answer with the machine's starting values, converted the
    // same way as in Prepare.
    const float v = machine.parameters[parameter].value;
    return {v, static_cast<int>(std::lround(v)), v != 0};
}

bool Animator::Holds(const Transition& t) const {
    // The exit time is a minimum stay in game seconds, unaffected by the state's speed. A
    // transition with no conditions fires as soon as it has passed, because all_of is true for an
    // empty list.
    if (stateTime_ < t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) {
        const Value& v = values_[c.parameter];
        const bool isInt = machine.parameters[c.parameter].type == ParameterType::Int;
        // Thresholds are floats, so an Int is converted before the comparison. Equals is valid
        // only for Int parameters: 3 matches a threshold of 3, but no value matches 2.5.
        const float number = isInt ? static_cast<float>(v.integer) : v.number;
        switch (c.mode) {
            case ConditionMode::Greater:
                return number > c.threshold;
            case ConditionMode::Less:
                return number < c.threshold;
            case ConditionMode::Equals:
                return number == c.threshold;
            case ConditionMode::True:
            case ConditionMode::Trigger:
                return v.flag;
            case ConditionMode::False:
                return !v.flag;
        }
        return false;
    });
}

// Transitions from any state come first, then those of the current state, each in file order.
const Animator::Transition* Animator::NextTransition() const {
    for (const Transition& t : transitions_) {
        // Without the test against current_, a Bool that stays true would re-enter its target
        // state on every tick and restart the pose each time.
        if (t.from < 0 && (t.to != current_ || t.canTransitionToSelf) && Holds(t)) return &t;
    }
    for (const Transition& t : transitions_) {
        if (t.from == current_ && Holds(t)) return &t;
    }
    return nullptr;
}

void Animator::Enter(int state, float fadeSeconds) {
    const bool first = current_ < 0;
    // The fade starts from the last pose written, which may itself be half blended, so
    // interrupting a fade causes no jump.
    fadeFrom_ = output_;
    // The very first state has no earlier pose to fade from and shows at once.
    fadeSeconds_ = first ? 0 : fadeSeconds;
    fadeElapsed_ = 0;
    current_ = state;
    stateTime_ = 0;
    cycleTime_ = 0;
    const AnimatorStateInfo info = CurrentState();
    // Hooks run after the clocks and index are updated, so a hook that asks the animator for
    // CurrentState gets the new state. They also run before the pose is evaluated in this tick.
    for (const auto& hook : machine.states[state].hooks) hook->OnStateEnter(*this, info, 0);
}

float Animator::Rate(int state) const {
    const int p = speedParameters_[state];
    // The parameter multiplies the state's own speed: speed 2 with a parameter value of 0.5 plays
    // at rate 1.
    return machine.states[state].speed * (p < 0 ? 1 : values_[p].number);
}

void Animator::PoseParts() {
    const AnimatorState& state = machine.states[current_];
    Pose target = EvaluatePose(state.pose, cycleTime_, Rate(current_));
    // Only the target keeps moving during a fade; the starting pose is frozen. With a fade of 0.2
    // seconds, 0.05 seconds in gives a blend of 0.25.
    output_ = IsInTransition() ? Blend(fadeFrom_, target, fadeElapsed_ / fadeSeconds_) : target;
    Apply(output_);
}

// A channel is written while the pose moves it away from rest and once more to bring it back,
// so channels no pose uses (a parachute's scale, say) stay free for tweens and game code.
void Animator::Apply(const Pose& pose) {
    for (std::size_t i = 0; i < kPartCount; ++i) {
        BoundPart& b = parts_[i];
        SceneObject* part = b.object.Get();
        // The handle yields null for a part that was destroyed, so it is looked up again on every
        // tick.
        if (!part) continue;
        const PartPose& p = pose.parts[i];
        Transform& t = part->transform;
        const bool offset = p.offset != Vec3::zero, turned = !IsIdentity(p.rotation),
                   scaled = p.scale != Vec3::one;
        if (offset || b.offsetWritten) t.SetLocalPosition(b.restPosition + p.offset);
        if (turned || b.rotationWritten) t.SetLocalRotation(b.restRotation * p.rotation);
        if (scaled || b.scaleWritten) t.SetLocalScale(b.restScale * p.scale);
        b.offsetWritten = offset;
        b.rotationWritten = turned;
        b.scaleWritten = scaled;
    }
}

}  // namespace engine
