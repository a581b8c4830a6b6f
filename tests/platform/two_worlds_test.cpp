// Two worlds in one process, their frames interleaved: each keeps its own clock, random draws,
// saved values and object handles, and neither sees the other's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/prefs/preference_store.h"

namespace {

using namespace engine;

// Notes, every frame, what its world's clock and generator give it, and saves the frame count.
class Recorder : public Component {
public:
    std::vector<double> times;
    std::vector<int> draws;
    void Update() override {
        times.push_back(world().time().Now());
        // The range is wide so that two different generators are very unlikely to give equal
        // sequences by chance.
        draws.push_back(world().random().Range(0, 1 << 30));
        // Overwrites one key each frame, so after a run the store holds the number of the last
        // frame.
        Preferences(world()).SetInt("frames", world().time().FrameCount());
    }
};

struct Record {
    std::vector<double> times;
    std::vector<int> draws;
};

// What one world alone, seeded with `seed`, at time scale `scale`, stepped `frames` times by
// `dt`, records.
Record Alone(std::uint32_t seed, float scale, int frames, float dt) {
    World world;
    world.random().Seed(seed);
    world.time().SetTimeScale(scale);
    Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();
    world.Run(frames, dt);
    // The vectors are copied into the result here, because the recorder goes away with its world
    // when the function returns.
    return {recorder.times, recorder.draws};
}

// Seeds, time scales and frame lengths all differ, so anything shared between the worlds would
// show. Per frame a's clock gains 0.1 s and b's 0.25 * 2 = 0.5 s. The times can be compared
// exactly, since the interleaved run repeats the same arithmetic as the run alone.
TEST(TwoWorlds, InterleavedFramesKeepEachWorldsClockDrawsAndSavedValues) {
    constexpr int kFrames = 12;
    const Record aloneA = Alone(5, 1, kFrames, 0.1f);
    const Record aloneB = Alone(9, 2, kFrames, 0.25f);

    World a;
    World b;
    a.random().Seed(5);
    b.random().Seed(9);
    b.time().SetTimeScale(2);
    Recorder& inA = a.CreateObject("Recorder").AddComponent<Recorder>();
    Recorder& inB = b.CreateObject("Recorder").AddComponent<Recorder>();
    for (int frame = 0; frame < kFrames; ++frame) {
        a.Step(0.1f);
        b.Step(0.25f);
    }

    EXPECT_EQ(inA.times, aloneA.times) << "a's clock advanced by a's frames at a's scale only";
    EXPECT_EQ(inB.times, aloneB.times);
    EXPECT_EQ(inA.draws, aloneA.draws) << "a's draws are those of its seed, whatever b drew between";
    EXPECT_EQ(inB.draws, aloneB.draws);
    EXPECT_EQ(a.time().FrameCount(), kFrames);
    EXPECT_EQ(b.time().FrameCount(), kFrames);

    // Both worlds write the same key, so a shared store would return "b" for both.
    Preferences(a).SetString("who", "a");
    Preferences(b).SetString("who", "b");
    EXPECT_EQ(Preferences(a).GetString("who"), "a");
    EXPECT_EQ(Preferences(b).GetString("who"), "b");
    Preferences(b).DeleteAll();
    EXPECT_EQ(Preferences(a).GetInt("frames"), kFrames) << "b's DeleteAll left a's store alone";
}

TEST(TwoWorlds, HandlesNameTheirOwnWorldsObjects) {
    World a;
    SceneObject& first = a.CreateObject("InA");
    World b;
    SceneObject& second = b.CreateObject("InB");
    // The equal slots and generations are what gives the test its meaning: a handle that compared
    // only these two numbers would take the two objects for the same one.
    ASSERT_EQ(first.Slot(), second.Slot()) << "each table numbers its slots from the start";
    ASSERT_EQ(first.Generation(), second.Generation());

    const Ref<SceneObject> toFirst(&first);
    const Ref<SceneObject> toSecond(&second);
    EXPECT_FALSE(toFirst == toSecond);
    EXPECT_EQ(toFirst.Get(), &first) << "read while b is the current world";
    // Switches the current world to show that a handle looks in the world of its object and not in
    // whichever is current.
    a.MakeCurrent();
    EXPECT_EQ(toSecond.Get(), &second) << "read while a is the current world";

    a.Destroy(first);
    // The destruction takes effect when a runs a frame. b runs one as well, so its object in the
    // same slot is shown to survive both.
    a.Step(0.1f);
    b.Step(0.1f);
    EXPECT_FALSE(toFirst);
    EXPECT_EQ(toSecond.Get(), &second) << "a's destruction freed a's slot, not b's";
}

TEST(TwoWorlds, AHandleFromAnEndedWorldNamesNothingInTheNext) {
    Ref<SceneObject> stale;
    {
        World ended;
        // The handle is declared outside this block so that it outlives the world whose object it
        // names.
        stale = &ended.CreateObject("Gone");
    }
    World next;
    SceneObject& fresh = next.CreateObject("Fresh");
    // The new object must take the first slot, where a stale handle could be mistaken for it.
    // Otherwise the next check would prove nothing.
    ASSERT_EQ(fresh.Slot(), 0u);
    EXPECT_FALSE(stale) << "slot 0, generation 1 of another table";
    EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST(TwoWorlds, TheCurrentWorldIsTheOneUsedLastAndOutlivesNoOne) {
    World a;
    {
        // b is declared in an inner block so that it ends while it is the current world and a
        // still exists.
        World b;
        EXPECT_EQ(&World::Current(), &b) << "the newest world";
        a.Step(0.1f);
        EXPECT_EQ(&World::Current(), &a) << "the one that ran a frame";
        b.CreateObject("Made");
        EXPECT_EQ(&World::Current(), &b) << "the one that made an object";
    }
    // After the block, Current must fall back to a world that is still alive instead of naming the
    // ended b.
    EXPECT_EQ(&World::Current(), &a) << "the one left when the current one ends";
}

}  // namespace
