/*
 * Checks that an animation driver turns its calls into animator parameters, and that a state hook
 * writes a random variant when a state is entered. Spawn builds a person from the JSON rig,
 * returns the driver and leaves the matching animator in the fixture, so `animator` is null until
 * Spawn has run. Most tests then step once, which lets the driver make its first write, before
 * they call it and read the parameters back. The last test runs the hook inside the shipped
 * townsperson instead of the rig.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "crowd/clip_randomize.h"
#include "crowd/npc_animator_controler.h"
#include "platform/anim/animator.h"
#include "platform/data/template.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

// A driver and an animator whose parameters start the other way round from the driver's flags,
// so the first write shows.
constexpr const char* kRig = R"({
  "name": "Person",
  "components": [
    {"type": "NPCAnimatorControler", "fields": {"_animator": "."}},
    {"type": "Animator", "fields": {"machine": {
      "parameters": [{"name": "Speed", "type": "Float", "value": 3}, {"name": "Panic", "type": "Bool", "value": 1},
                     {"name": "Fear", "type": "Bool", "value": 1}, {"name": "Jump", "type": "Trigger"},
                     {"name": "Variant", "type": "Int", "value": 9}],
      "states": [{"name": "Stand"}]}}}]
})";

class NPCAnimationTest : public GameFixture {
  protected:
    NPCAnimatorControler& Spawn() {
        LoadResult loaded = Templates::Parse(kRig, "rig.json");
        // ASSERT needs a function that returns void, so a failed load is reported with EXPECT and
        // its first error line.
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        NPCAnimatorControler& driver =
            *Instantiate(world, *loaded.value).GetComponent<NPCAnimatorControler>();
        animator = driver.GetComponent<Animator>();
        return driver;
    }
    Animator* animator = nullptr;
};

TEST_F(NPCAnimationTest, BeforeAnyCallTheAnimatorShowsNeitherPanicNorFear) {
    Spawn();
    Step();
    // The rig starts both flags at 1, so false here means that the driver has written them by its
    // first frame.
    EXPECT_FALSE(animator->GetBool("Panic"));
    EXPECT_FALSE(animator->GetBool("Fear"));
    EXPECT_EQ(animator->GetFloat("Speed"), 3) << "Speed is left alone";
}

TEST_F(NPCAnimationTest, PanicThenFearRaisesBothForGood) {
    NPCAnimatorControler& driver = Spawn();
    Step();
    driver.StartPanic();
    EXPECT_TRUE(animator->GetBool("Panic"));
    EXPECT_FALSE(animator->GetBool("Fear"));
    driver.Fear();
    driver.Walk(2.5f);
    // Neither the walk nor a second panic may take back the fear raised before them.
    driver.StartPanic();
    EXPECT_TRUE(animator->GetBool("Panic"));
    EXPECT_TRUE(animator->GetBool("Fear"));
}

TEST_F(NPCAnimationTest, WalkSetsOnlyTheSpeed) {
    NPCAnimatorControler& driver = Spawn();
    Step();
    driver.StartPanic();
    // If Walk wrote the driver's own flags along with the speed, this Fear would fall back to
    // false.
    animator->SetBool("Fear", true);  // a value the driver did not write
    driver.Walk(0);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    EXPECT_TRUE(animator->GetBool("Panic"));
    EXPECT_TRUE(animator->GetBool("Fear"));
}

TEST_F(NPCAnimationTest, JumpFiresTheTrigger) {
    NPCAnimatorControler& driver = Spawn();
    Step();
    // GetBool reads whether a trigger is raised; the rig's single state has no transition that
    // could use it up.
    EXPECT_FALSE(animator->GetBool("Jump"));
    driver.Jump();
    EXPECT_TRUE(animator->GetBool("Jump"));
}

TEST_F(NPCAnimationTest, AMissingAnimatorIsOneErrorLine) {
    LoadResult loaded = Templates::Parse(
        R"({"name": "Lost", "components": [{"type": "NPCAnimatorControler"}]})", "lost.json");
    ASSERT_TRUE(loaded);
    NPCAnimatorControler& driver =
        *Instantiate(world, *loaded.value).GetComponent<NPCAnimatorControler>();
    ExpectProblem("NPCAnimatorControler 'Lost' lacks _animator");
    Step();
    driver.StartPanic();
    driver.Walk(1);
    driver.Jump();
    // The driver keeps its own panic flag, so this holds even with no animator to write to.
    EXPECT_TRUE(driver.Panicked());
}

struct RandomizeCase {
    int randomMax;
    std::set<int> expected;  // every value seen over many entries
};

class ClipRandomizeTest : public NPCAnimationTest,
                          public ::testing::WithParamInterface<RandomizeCase> {};

TEST_P(ClipRandomizeTest, WritesARandomIntegerBelowTheBoundOnEachEntry) {
    Spawn();
    Step();
    ClipRandomize hook;
    hook.ranomizeFieldName = "Variant";
    hook.randomMax = GetParam().randomMax;
    std::set<int> seen;
    // With even draws from three values, the chance that 200 entries miss one is about 1e-35. The
    // rig starts Variant at 9, so a hook that wrote nothing would show up as 9.
    for (int i = 0; i < 200; ++i) {
        hook.OnStateEnter(*animator, animator->CurrentState(), 0);
        seen.insert(animator->GetInteger("Variant"));
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ClipRandomizeTest,
                         ::testing::Values(RandomizeCase{1, {0}}, RandomizeCase{3, {0, 1, 2}}));

// The shipped townsperson picks its standing variant through the hook each time it stands.
TEST_F(NPCAnimationTest, TheTownspersonsStandingStateChoosesAVariant) {
    LoadResult loaded = Templates::Load("templates/townsperson.json");
    ASSERT_TRUE(loaded);
    // There is no ground here, so the mover stays idle and the person stands. Two frames of
    // falling from -50 leave it well above -100, the height below which townspeople are removed.
    Animator& person = *Instantiate(world, *loaded.value, {.position = Vector3(0, -50, 0)})
                            .GetComponent<Animator>();
    Step(2);
    const std::string chosen(person.CurrentState().name);
    const int variant = person.GetInteger("IdleVariant");
    // These bounds are asserted, not just expected, because the value indexes a three-element
    // array below.
    ASSERT_GE(variant, 0);
    ASSERT_LT(variant, 3);
    const char* expected[] = {"Breathe", "LookAround", "Wave"};
    EXPECT_EQ(chosen, expected[variant]);
}

}  // namespace
