/*
 * Runs animators in a small world and checks the states they reach, the poses they write to their
 * parts, their hooks, their load errors and their dumps. Machines mostly come as JSON text: Spawn
 * parses and instantiates it, the test sets parameters, and stepping the world makes the animator
 * test its transitions and pose the parts. RecordingHook reports state entries through the shared
 * entries list, which SetUp empties. Many expectations count steps: the step that enters a state
 * leaves its time at zero, and the following steps advance it.
 */
#include "platform/anim/anim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/dump.h"
#include "platform/data/template.h"

namespace engine {
namespace {

// A hook that notes every state entry and may write an integer parameter, as a game hook does.
struct Entry {
    std::string object, state, tag;
    int index, layer;
};
// Shared by the whole file because hooks are created by the loader from their type name, so a test
// has no hook object at hand to ask. Entries appear in the order the states were entered.
std::vector<Entry> entries;

// Machines in JSON name this hook "TestRecordingHook", the name given to the macro. Describe ties
// the JSON keys to the members, which lets a template set them and a dump write them back.
class RecordingHook : public StateHook {
    GW_STATE_HOOK(RecordingHook, "TestRecordingHook")
    std::string tag;
    // Left empty, the hook records the entry and writes nothing.
    std::string parameter;
    int value = 0;
    void Describe(Fields& f) override {
        f.Add("tag", tag).Add("parameter", parameter).Add("value", value);
    }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
        // The state's name is copied into a string, so the entry stays valid after the animator
        // and its machine are gone.
        entries.push_back(
            {animator.gameObject().name, std::string(state.name), tag, state.index, layer});
        // Without this test the "fear" hook, which sets no parameter, would write to a parameter
        // named '' and log a warning.
        if (!parameter.empty()) animator.SetInteger(parameter, value);
    }
};

// A townsperson rig and the machine its template would carry.
constexpr const char* kPerson = R"({
  "name": "Person",
  "components": [{"type": "Animator", "fields": {"machine": {
    "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Panic", "type": "Bool"},
                   {"name": "Fear", "type": "Bool"}, {"name": "Jump", "type": "Trigger"},
                   {"name": "Variant", "type": "Int", "value": 7}],
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "pose": "Idle", "hooks": [{"type": "TestRecordingHook",
          "fields": {"tag": "idle", "parameter": "Variant", "value": 2}}]},
      {"name": "Walk", "pose": "Walk", "speed": 0.5, "speedParameter": "Speed"},
      {"name": "Run", "pose": "Run"},
      {"name": "Cower", "pose": "Cower", "hooks": [{"type": "TestRecordingHook", "fields": {"tag": "fear"}}]},
      {"name": "Jump", "pose": "Jump"},
      {"name": "Fly", "pose": "Parachute"}],
    "transitions": [
      {"anyState": true, "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "Trigger"}]},
      {"anyState": true, "to": "Cower", "conditions": [{"parameter": "Fear", "mode": "True"}]},
      {"from": "Jump", "to": "Fly", "exitTime": 0.3},
      {"from": "Idle", "to": "Walk", "duration": 0.2,
       "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
      {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Panic", "mode": "True"}]}]
  }}}],
  "children": [{"name": "Body", "children": [
    {"name": "Head", "transform": {"position": [0, 0.8, 0]}},
    {"name": "ArmL", "transform": {"position": [-0.3, 0.6, 0]}},
    {"name": "ArmR", "transform": {"position": [0.3, 0.6, 0]}},
    {"name": "LegL", "transform": {"position": [-0.1, 0, 0], "rotation": [0, 10, 0]}},
    {"name": "LegR", "transform": {"position": [0.1, 0, 0]}},
    {"name": "Parachute", "transform": {"position": [0, 1.5, 0], "scale": [0, 0, 0]}}]}]
})";

// Has no defaultState, so the machine starts in its first state, Calm. The mouth's rest scale
// differs from 1 on purpose of the test: returning to rest and resetting to 1 give different
// results.
constexpr const char* kFace = R"({
  "name": "Face",
  "components": [{"type": "Animator", "fields": {"machine": {
    "parameters": [{"name": "Angry", "type": "Bool"}],
    "states": [{"name": "Calm", "pose": "FaceCalm"}, {"name": "Angry", "pose": "FaceAngry"}],
    "transitions": [
      {"from": "Calm", "to": "Angry", "conditions": [{"parameter": "Angry", "mode": "True"}]},
      {"from": "Angry", "to": "Calm", "conditions": [{"parameter": "Angry", "mode": "False"}]}]
  }}}],
  "children": [{"name": "EyeL"}, {"name": "EyeR"}, {"name": "Mouth", "transform": {"scale": [0.5, 0.2, 1]}},
               {"name": "BrowL"}, {"name": "BrowR"}]
})";

class AnimTest : public ::testing::Test {
  protected:
    // The hook type must be known before any machine that names it is parsed, or the load fails
    // with an unknown type. Clearing the list keeps entries of an earlier test out of this one.
    void SetUp() override {
        StateHookTypes::Register<RecordingHook>();
        entries.clear();
    }
    // The returned animator belongs to the world and lives until its object is destroyed. The text
    // must describe a root object with an Animator, since the result is dereferenced without a
    // check.
    Animator& Spawn(const std::string& text, const char* name = "person.json") {
        LoadResult loaded = Templates::Parse(text, name);
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        return *Instantiate(world, *loaded.value).GetComponent<Animator>();
    }
    // The path starts below the animator's own object, as in "Body/LegL", and must name an
    // existing child.
    static Transform& PartOf(Animator& a, const char* path) {
        return a.gameObject().FindChild(path)->transform;
    }
    std::string State(const Animator& a) { return std::string(a.CurrentState().name); }

    World world;
};

// Every case builds a machine whose sole transition, A to B, has one condition, sets the parameter
// and steps once. Greater and Less are strict: 0.5 against a threshold of 0.5 satisfies neither.
TEST_F(AnimTest, ConditionsTestTheirParameter) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        {"Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        {"Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"Int", "Greater", 2, [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"Int", "Less", 2, [](Animator& a) { a.SetInteger("P", 2); }, false},
        {"Int", "Equals", 2, [](Animator& a) { a.SetInteger("P", 2); }, true},
        {"Int", "Equals", 2, [](Animator& a) { a.SetInteger("P", 3); }, false},
        {"Bool", "True", 0, [](Animator& a) { a.SetBool("P", true); }, true},
        {"Bool", "True", 0, [](Animator& a) { a.SetBool("P", false); }, false},
        {"Bool", "False", 0, [](Animator& a) { a.SetBool("P", false); }, true},
        {"Trigger", "Trigger", 0, [](Animator& a) { a.SetTrigger("P"); }, true},
        {"Trigger", "Trigger", 0, [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        // to_string writes a threshold of 2 as "2.000000", so the Int cases also show that an
        // integer parameter can be tested against a fractional literal.
        const std::string text = std::string(R"({"name": "M", "components": [{"type": "Animator",
            "fields": {"machine": {"parameters": [{"name": "P", "type": ")") +
                                 c.type + R"("}],
            "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
            "conditions": [{"parameter": "P", "mode": ")" +
                                 c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                                 "}]}]}}}]}";
        Animator& a = Spawn(text);
        c.set(a);
        // One step suffices: the machine enters A and takes a ready transition within its first
        // step.
        world.Step(0.1f);
        EXPECT_EQ(State(a), c.moves ? "B" : "A") << c.type << " " << c.mode << " " << c.threshold;
        // Removes the case's object, so the next case runs alone in the world.
        world.Destroy(a.gameObject());
        world.Step(0.1f);
    }
}

// A goes to B on the trigger, and B returns to A by itself after 0.2 s. B never tests Go, which is
// what lets the second half show a trigger waiting.
TEST_F(AnimTest, ATriggerFiresOneTransitionAndWaitsWhileNothingTestsIt) {
    Animator& a = Spawn(R"({"name": "M", "components": [{"type": "Animator", "fields": {"machine": {
        "parameters": [{"name": "Go", "type": "Trigger"}],
        "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "Trigger"}]},
                        {"from": "B", "to": "A", "exitTime": 0.2}]}}}]})");
    a.SetTrigger("Go");
    EXPECT_TRUE(a.GetBool("Go"));
    world.Step(0.1f);
    EXPECT_EQ(State(a), "B");
    EXPECT_FALSE(a.GetBool("Go")) << "the transition consumed it";
    // B's time reaches 0.2 on the second of these steps and the machine goes back to A. The third
    // step would return it to B if Go were still set.
    world.Run(3, 0.1f);
    EXPECT_EQ(State(a), "A");
    world.Run(5, 0.1f);
    EXPECT_EQ(State(a), "A") << "a consumed trigger does not fire again";

    world.Run(1, 0.1f);
    a.SetTrigger("Go");
    world.Step(0.1f);
    ASSERT_EQ(State(a), "B");
    a.SetTrigger("Go");  // B does not test it: it stays set until A does
    world.Step(0.1f);
    EXPECT_TRUE(a.GetBool("Go"));
    // The first step brings B to 0.2 s and back to A, the second takes the waiting trigger to B.
    // The state alone can't tell this from never having left B, so the cleared trigger below is
    // the proof.
    world.Run(2, 0.1f);
    EXPECT_EQ(State(a), "B") << "back in A for a frame, the waiting trigger took it to B again";
    EXPECT_FALSE(a.GetBool("Go"));
}

TEST_F(AnimTest, HooksRunOnEnteringTheirStateWithThatState) {
    Animator& first = Spawn(kPerson);
    Animator& second = Spawn(kPerson);
    // Renamed before the first step, so the entry carries the name the object has when its state
    // is entered.
    second.gameObject().name = "Other";
    EXPECT_TRUE(entries.empty()) << "nothing is entered before the first frame";
    // The value 7 comes from the machine's own parameter list, before Idle's hook overwrites it
    // with 2.
    EXPECT_EQ(first.GetInteger("Variant"), 7);

    world.Step(0.1f);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].object, "Person");
    EXPECT_EQ(entries[1].object, "Other");
    for (const Entry& e : entries) {
        EXPECT_EQ(e.state, "Idle");
        EXPECT_EQ(e.index, 0);
        EXPECT_EQ(e.layer, 0);
        EXPECT_EQ(e.tag, "idle");
    }
    EXPECT_EQ(first.GetInteger("Variant"), 2) << "the hook wrote its parameter";

    first.SetBool("Fear", true);
    // Fear stays true for all ten steps, so the any-state transition to Cower is satisfied
    // throughout. One entry for Cower on top of the two for Idle shows it was taken once.
    world.Run(10, 0.1f);
    ASSERT_EQ(entries.size(), 3u) << "an any-state transition does not re-enter its own target";
    EXPECT_EQ(entries[2].object, "Person");
    EXPECT_EQ(entries[2].state, "Cower");
    // The index is the place in the machine's states list, counted from 0: Idle, Walk, Run, Cower.
    EXPECT_EQ(entries[2].index, 3);
    EXPECT_EQ(entries[2].tag, "fear");
    // Both animators come from the same text, yet setting Fear on one leaves the other's
    // parameters alone.
    EXPECT_EQ(State(second), "Idle");
}

TEST_F(AnimTest, TheTownspersonPathThroughItsStates) {
    Animator& a = Spawn(kPerson);
    world.Step(0.1f);
    a.SetFloat("Speed", 2.5f);
    world.Step(0.1f);
    // The 0.2 s crossfade has just begun, but the current state is already the target.
    EXPECT_EQ(State(a), "Walk");
    a.SetBool("Panic", true);
    // Just 0.1 s of the 0.2 s fade into Walk has passed, so a running crossfade doesn't hold back
    // the next transition.
    world.Step(0.1f);
    EXPECT_EQ(State(a), "Run");
    a.SetTrigger("Jump");
    world.Step(0.1f);
    EXPECT_EQ(State(a), "Jump");
    // These two steps bring Jump to 0.2 s, short of its exit time of 0.3. The single step after
    // them reaches 0.3 and moves on to Fly.
    world.Run(2, 0.1f);
    EXPECT_EQ(State(a), "Jump");
    world.Step(0.1f);
    EXPECT_EQ(State(a), "Fly") << "after the jump's 0.3 s exit time";
}

TEST_F(AnimTest, CrossfadeEndsInTheTargetPose) {
    Animator& a = Spawn(kPerson);
    Transform& leg = PartOf(a, "Body/LegL");
    // Matches the rotation that LegL has in kPerson. Poses are applied on top of this rest
    // placement, so the checks below measure from it.
    const Quaternion rest = Euler(0, 10, 0);
    world.Step(0.05f);
    a.SetFloat("Speed", 2);
    world.Step(0.05f);
    ASSERT_EQ(State(a), "Walk");
    EXPECT_TRUE(a.IsInTransition());

    // Two steps of 0.05 s put the fade at 0.1 of its 0.2 s.
    world.Run(2, 0.05f);
    EXPECT_TRUE(a.IsInTransition());
    // Walk's own speed of 0.5 times the Speed parameter of 2 gives a rate of 1.
    const float rate = 0.5f * 2;
    // The leg's swing in the full Walk pose at this moment, measured from no rotation. The blended
    // leg must fall short of it by more than one degree.
    const float swing = Angle(
        Quaternion(1, 0, 0, 0),
        EvaluatePose(PoseKind::Walk, a.CurrentState().time * rate, rate)[Part::LegL].rotation);
    EXPECT_LT(Angle(rest, leg.LocalRotation()), swing - 1)
        << "half way, the leg has not swung fully";

    // Brings the fade to 0.25 s, past its end, so from here on the leg should show the pure Walk
    // pose.
    world.Run(3, 0.05f);
    EXPECT_FALSE(a.IsInTransition());
    const Pose target = EvaluatePose(PoseKind::Walk, a.CurrentState().time * rate, rate);
    // The pose's rotation is multiplied on the right of the rest rotation, so it turns the leg
    // within its rest frame. Swapping the factors would give another result, as LegL rests turned
    // by 10 degrees.
    EXPECT_LT(Angle(leg.LocalRotation(), rest * target[Part::LegL].rotation), 0.01f);
    EXPECT_GT(Angle(leg.LocalRotation(), rest), 5) << "the walk swings the leg";
    const Vector3 body = PartOf(a, "Body").LocalPosition();
    // Body has no transform in the rig and so rests at zero, which makes its local height equal to
    // the pose's offset.
    EXPECT_NEAR(body.y, target[Part::Body].offset.y, 1e-5f);
}

TEST_F(AnimTest, TheSpeedParameterDrivesTheCycle) {
    Animator& a = Spawn(kPerson);
    Transform& leg = PartOf(a, "Body/LegR");
    world.Step(0.05f);
    a.SetFloat("Speed", 0.2f);
    // The first of the ten steps enters Walk and the other nine advance it, 9 * 0.05 = 0.45 s. The
    // 0.2 s fade is over by then, so the leg can be compared with the pure pose.
    world.Run(10, 0.05f);
    ASSERT_EQ(State(a), "Walk");
    // The state's rate is its speed 0.5 times Speed 0.2: its cycle ran a tenth of the 0.45 s.
    const Pose slow = EvaluatePose(PoseKind::Walk, 0.045f, 0.1f);
    EXPECT_LT(Angle(leg.LocalRotation(), slow[Part::LegR].rotation), 0.01f);
    EXPECT_GT(Angle(leg.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.05f);

    a.SetFloat("Speed", 0);
    world.Run(5, 0.05f);
    EXPECT_EQ(State(a), "Idle");
    // LegR rests unrotated. The exact comparison below shows that Idle puts it back at rest
    // instead of leaving it at its last Walk angle.
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(leg.LocalRotation(), Quaternion(1, 0, 0, 0))
        << "a part the pose leaves alone is back at rest";
}

// Another component may animate a part's scale while the pose moves its rotation. The rig's
// parachute rests at scale 0, so a pose that wrote the rest scale would fold it up again.
TEST_F(AnimTest, PosesLeaveChannelsTheyDoNotUseToOthers) {
    Animator& a = Spawn(kPerson);
    Transform& chute = PartOf(a, "Body/Parachute");
    a.SetTrigger("Jump");
    // Step 1 takes the trigger to Jump, step 4 reaches the 0.3 s exit time and enters Fly, and
    // step 5 plays Fly for 0.1 s.
    world.Run(5, 0.1f);
    ASSERT_EQ(State(a), "Fly");
    chute.SetLocalScale({1, 1, 1});  // the mover's opening tween
    world.Run(3, 0.1f);
    EXPECT_EQ(chute.LocalScale(), Vector3(1, 1, 1));
    EXPECT_GT(Angle(chute.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.5f) << "the canopy sways";
}

TEST_F(AnimTest, TheFaceTurnsAngryAndBackToItsRestPlacement) {
    Animator& face = Spawn(kFace, "face.json");
    Transform& mouth = PartOf(face, "Mouth");
    Transform& brow = PartOf(face, "BrowL");
    world.Step(0.1f);
    face.SetBool("Angry", true);
    world.Run(5, 0.1f);
    EXPECT_EQ(State(face), "Angry");
    // The mouth rests at a height scale of 0.2, so it must grow beyond 0.3.
    EXPECT_GT(mouth.LocalScale().y, 0.2f * 1.5f) << "the mouth opens";
    EXPECT_LT(brow.LocalPosition().y, 0);
    // A turn of -25 degrees about z reads as 335, since EulerAngles reports it in the range from 0
    // to 360.
    EXPECT_NEAR(EulerAngles(brow.LocalRotation()).z, 360 - 25, 0.01f);

    face.SetBool("Angry", false);
    world.Run(5, 0.1f);
    EXPECT_EQ(State(face), "Calm");
    // Exact equality with the rig's own scale: the rest placement is restored, with no remainder
    // of the blend.
    EXPECT_EQ(mouth.LocalScale(), Vector3(0.5f, 0.2f, 1));
    EXPECT_EQ(brow.LocalPosition(), Vector3(0, 0, 0));
}

// Each text holds a single fault in an otherwise valid machine, paired with a piece of the message
// it must cause. The messages count items from 0, so a second state named A is reported as item 1.
TEST_F(AnimTest, BadMachinesFailTheLoadWithTheirFault) {
    auto machine = [](const std::string& body) {
        return R"({"name": "M", "components": [{"type": "Animator", "fields": {"machine": {)" +
               body + "}}}]}";
    };
    // A valid start for the transition cases, so whatever error comes up belongs to the part added
    // after it.
    const std::string twoStates = R"("parameters": [{"name": "S", "type": "Float"}],
        "states": [{"name": "A"}, {"name": "B"}])";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {machine(twoStates + R"(, "transitions": [{"from": "A", "to": "B",
            "conditions": [{"parameter": "Sped", "mode": "Greater"}]}])"),
         "transitions: item 0: conditions: item 0: no parameter named 'Sped'"},
        {machine(twoStates + R"(, "transitions": [{"from": "A", "to": "B",
            "conditions": [{"parameter": "S", "mode": "True"}]}])"),
         "mode True does not fit the Float parameter 'S'"},
        {machine(twoStates + R"(, "transitions": [{"from": "A", "to": "Fly"}])"),
         "no state named 'Fly' (to)"},
        {machine(twoStates + R"(, "transitions": [{"to": "B"}])"), "no state named '' (from)"},
        {machine(twoStates + R"(, "defaultState": "C")"), "defaultState: no state named 'C'"},
        {machine(R"("states": [{"name": "A"}, {"name": "A"}])"),
         "states: item 1: the name 'A' is taken"},
        {machine(R"("states": [])"), "needs at least one state"},
        {machine(R"("parameters": [{"name": "I", "type": "Int"}],
            "states": [{"name": "A", "speedParameter": "I"}])"),
         "speedParameter 'I' is not a Float parameter"},
        {machine(R"("states": [{"name": "A", "hooks": [{"type": "Nope"}]}])"),
         "hooks: item 0: unknown state hook type 'Nope' (known: "},
        {machine(R"("states": [{"name": "A", "hooks": [{"type": "TestRecordingHook",
            "fields": {"tagg": "x"}}]}])"),
         "hooks: item 0/fields/tagg: unknown field"},
        {machine(R"("states": [{"name": "A", "pose": "Dance"}])"), "expected one of: None, Idle"},
    };
    for (const auto& [text, fragment] : cases) {
        LoadResult loaded = Templates::Parse(text, "bad.json");
        ASSERT_FALSE(loaded) << fragment;
        // One fault must give one message, with no follow-on errors. It is fatal because the
        // checks below read the first entry.
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].find(fragment), std::string::npos) << loaded.errors[0];
        EXPECT_NE(loaded.errors[0].find("fields/machine"), std::string::npos) << loaded.errors[0];
    }
}

TEST_F(AnimTest, ParameterFaultsAreLoggedOncePerName) {
    // Created before the animator, so it also catches anything logged while spawning.
    LogCapture log;
    Animator& a = Spawn(kPerson);
    a.SetFloat("Sped", 1);
    a.SetFloat("Sped", 2);
    // Reading an unknown parameter gives 0. This is the third use of 'Sped', yet the count below
    // stays at one warning.
    EXPECT_EQ(a.GetFloat("Sped"), 0);
    a.SetFloat("Panic", 1);
    EXPECT_FALSE(a.GetBool("Panic")) << "a mistyped write changes nothing";
    EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'Sped'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "has 'Panic' as a Bool parameter, not a Float"), 1);
    // The total covers both names, so it also rules out warnings with some other wording.
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(AnimTest, AnAnimatorWithoutAMachineSaysSoOnceAndStaysStill) {
    LogCapture log;
    SceneObject& o = world.CreateObject("Statue");
    // Head is a part name the person rig uses as well, so a pose applied in spite of the missing
    // machine could show up here.
    Transform& head = world.CreateObject("Head", &o).transform;
    o.AddComponent<Animator>();
    // Three steps, so an error logged per frame would be counted three times.
    world.Run(3, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error, "ANIM: the state machine of 'Statue' is unusable"), 1);
    EXPECT_EQ(head.LocalRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(AnimTest, AMachineBuiltInCodeRunsItsHooks) {
    SceneObject& o = world.CreateObject("Coded");
    Animator& a = o.AddComponent<Animator>();
    // The machine is filled in after the component is added but before the first step, which is
    // when it starts to run.
    a.machine.parameters.push_back({.name = "Variant", .type = ParameterType::Int});
    a.machine.states.push_back({.name = "Idle", .pose = PoseKind::Idle});
    auto hook = std::make_unique<RecordingHook>();
    hook->parameter = "Variant";
    hook->value = 4;
    // The state takes ownership and the local pointer is null afterwards, so the hook's fields
    // have to be set before this line.
    a.machine.states[0].hooks.push_back(std::move(hook));
    world.Step(0.1f);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(a.GetInteger("Variant"), 4);
}

// Goes from object to JSON to text and back to an object, then compares the two dumps. Neither
// animator is stepped, so hooks and poses haven't changed anything in between.
TEST_F(AnimTest, DumpedMachinesLoadBackTheSame) {
    Animator& a = Spawn(kPerson);
    const Json dumped = DumpObject(a.gameObject());
    LoadResult again = Templates::Parse(dumped.dump(), "dumped.json");
    ASSERT_TRUE(again) << again.errors.front();
    Animator& b = *Instantiate(world, *again.value).GetComponent<Animator>();
    EXPECT_EQ(DumpObject(b.gameObject()), dumped);
    // Equal dumps alone would also result if hooks were left out both times, so the hook is
    // checked directly.
    ASSERT_EQ(b.machine.states[0].hooks.size(), 1u);
    // The cast is valid because Idle's hook is declared with the type "TestRecordingHook". Its
    // value of 2 comes from kPerson, not from the member's default of 0.
    EXPECT_EQ(static_cast<RecordingHook&>(*b.machine.states[0].hooks[0]).value, 2);
}

}  // namespace
}  // namespace engine
