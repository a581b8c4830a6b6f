/*
 * Checks that recolouring writes the given colour to the start colour of the particle systems in
 * the component's list and leaves the others in the same world alone.
 */
#include "props/effects_recolor.h"

#include <gtest/gtest.h>

#include "platform/fx/particle_system.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

class EffectsRecolorTest : public GameFixture {
  protected:
    // Starts from blue, a colour that neither test passes to Recolor, so an untouched system can
    // be told from a changed one.
    ParticleSystem& NewSystem(const char* name) {
        ParticleSystem& p = world.CreateObject(name).AddComponent<ParticleSystem>();
        p.startColor = Color{0, 0, 1, 1};
        return p;
    }
};

TEST_F(EffectsRecolorTest, RecolorSetsTheStartColourOfTheListedSystemsOnly) {
    ParticleSystem& a = NewSystem("a");
    ParticleSystem& b = NewSystem("b");
    ParticleSystem& other = NewSystem("other");
    EffectsRecolor& recolor = world.CreateObject("Effects").AddComponent<EffectsRecolor>();
    recolor.particles = {&a, &b};

    recolor.Recolor(Color{1, 0.5f, 0, 1});

    EXPECT_EQ(a.startColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(b.startColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(other.startColor, (Color{0, 0, 1, 1}));
}

// The list is left empty while a system exists in the world, so a fallback that searched the scene
// would be noticed.
TEST_F(EffectsRecolorTest, RecolorWithNoSystemsChangesNothing) {
    ParticleSystem& lone = NewSystem("lone");
    EffectsRecolor& recolor = world.CreateObject("Effects").AddComponent<EffectsRecolor>();
    recolor.Recolor(Color{1, 0, 0, 1});
    EXPECT_EQ(lone.startColor, (Color{0, 0, 1, 1}));
}

}  // namespace
