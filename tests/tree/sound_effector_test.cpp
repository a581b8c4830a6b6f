/*
 * Checks the dip SoundEffector makes in an AudioSource's pitch and volume: down to the damped
 * levels over the first half of the given time, back to the rest levels over the second. The tests
 * start a dip, step the world by fixed times and read the source, with overlapping dips as the
 * delicate case. The last test reaches the same dip through the tree's state change.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "support/game_fixture.h"
#include "tree/sound_effector.h"
#include "tree/tree_rig.h"

using namespace engine;

namespace {

class SoundEffectorTest : public GameFixture {
protected:
    // The source starts at the rest levels, pitch 1 and volume 0.8, so the first dip has a known
    // starting point for its worked values.
    SoundEffectorTest() {
        SceneObject& object = world.CreateObject("Suction");
        source = &object.AddComponent<AudioSource>();
        source->loop = true;
        source->clip = {"suction", Synth::GameClips().Find("suction")};
        effector = &object.AddComponent<SoundEffector>();
        effector->_audioSource = source;
        effector->defaultPitch = 1;
        effector->dempPitch = 0.6f;
        effector->defaultVolume = 0.8f;
        effector->dempVolume = 0.3f;
        source->pitch = 1;
        source->volume = 0.8f;
    }

    AudioSource* source = nullptr;
    SoundEffector* effector = nullptr;
};

TEST_F(SoundEffectorTest, ADipReachesTheDampedLevelsHalfwayAndTheRestLevelsAtItsEnd) {
    effector->DempSound(0.4f);
    // The way down takes half of 0.4 s, so 0.1 s is its midpoint: pitch halfway from 1 to 0.6 is
    // 0.8.
    world.Step(0.1f);
    EXPECT_NEAR(source->pitch, 0.8f, 1e-4f) << "smooth easing is halfway at half time";
    world.Step(0.1f);
    EXPECT_NEAR(source->pitch, 0.6f, 1e-4f);
    EXPECT_NEAR(source->volume, 0.3f, 1e-4f);
    world.Step(0.2f);
    EXPECT_NEAR(source->pitch, 1.0f, 1e-4f);
    EXPECT_NEAR(source->volume, 0.8f, 1e-4f);
}

TEST_F(SoundEffectorTest, ADipEndsAtTheRestLevelsReadWhenItStarted) {
    effector->defaultPitch = 1.4f;
    effector->DempSound(0.4f);
    // Changed after the dip began, so it must not count: the pitch ends at 1.4, not 2.
    effector->defaultPitch = 2;
    world.Run(5, 0.1f);
    EXPECT_NEAR(source->pitch, 1.4f, 1e-4f);
}

TEST_F(SoundEffectorTest, ARestVolumeOfZeroFadesTheSoundToSilence) {
    effector->defaultVolume = 0;
    effector->DempSound(0.2f);
    Simulate(0.2f);
    EXPECT_NEAR(source->volume, 0, 1e-6f);
    Step();
    EXPECT_NEAR(source->Player().EffectiveGain(), 0, 1e-6f) << "the player hears it";
}

TEST_F(SoundEffectorTest, ANewerDipDropsTheReturnOfAnOlderOneThatHasNotBegun) {
    effector->DempSound(0.4f);  // would return to 0.8 from 0.2 s to 0.4 s
    effector->defaultVolume = 0;
    effector->DempSound(0.2f);  // fades to silence by 0.2 s
    // Runs 0.6 s, past the 0.4 s at which the older dip would have brought the volume back to 0.8.
    world.Run(6, 0.1f);
    EXPECT_NEAR(source->volume, 0, 1e-6f);
    EXPECT_NEAR(source->pitch, 1, 1e-4f);
}

TEST_F(SoundEffectorTest, AnOlderDipsReturnThatHasBegunGivesWayToANewerDip) {
    effector->DempSound(0.4f);
    // At 0.3 s the older dip is past its 0.2 s turning point, so this covers a return in progress,
    // unlike the test above.
    world.Run(3, 0.1f);  // the return to 0.8 runs
    effector->defaultVolume = 0.5f;
    effector->DempSound(0.2f);
    // The newer dip ends at 0.5 s and the older would have ended at 0.4 s; stopping at 0.7 s
    // leaves both behind.
    world.Run(4, 0.1f);
    EXPECT_NEAR(source->volume, 0.5f, 1e-4f);
}

TEST_F(SoundEffectorTest, PlaySwitchesTheSource) {
    effector->Play(false);
    EXPECT_FALSE(source->Enabled());
    effector->Play(true);
    EXPECT_TRUE(source->Enabled());
    EXPECT_TRUE(source->IsPlaying());
}

// The tree's own use: entering VacuumProcess raises the rest pitch to 1.4 and dips to it.
class TreeSoundTest : public GameFixture {};

TEST_F(TreeSoundTest, EnteringVacuumProcessEndsTheDipAtTheRaisedPitch) {
    tree_rig::Tree tree = tree_rig::SpawnTree(world);
    tree.controller->SetState(TreeState::VacuumProcess);
    Simulate(0.2f);
    EXPECT_NEAR(tree.suction->pitch, 0.5f, 0.02f) << "the bottom of the dip";
    // Brings the total to 0.5 s, by which the sound has settled at the raised pitch.
    Simulate(0.3f);
    EXPECT_NEAR(tree.suction->pitch, 1.4f, 1e-4f);
    EXPECT_TRUE(tree.suction->Enabled());
}

}  // namespace
