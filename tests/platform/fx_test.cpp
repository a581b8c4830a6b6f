/*
 * Runs particle systems, auto rotators and feedback players built from template JSON, and checks
 * the state they reach after a known number of fixed steps. A test spawns an object in the
 * fixture's world, advances that world, and reads the particles handed to the ParticleRenderer or
 * the transform and audio state. Steps and rates are chosen so that the expected values can be
 * worked out by hand. Tests that loop over cases share one world, so they destroy each object and
 * step once before the next.
 */
#include "platform/fx/fx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/template.h"

namespace engine {
namespace {

// Each test gets a fresh World, while the cases inside one test share it along with its random
// generator.
class FxTest : public ::testing::Test {
  protected:
    // Objects are built by parsing and instantiating a template, so the JSON field names are
    // exercised as well as the components.
    SceneObject& Spawn(const std::string& text) {
        LoadResult loaded = Templates::Parse(text, "effect.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        return Instantiate(world, *loaded.value);
    }
    // A particle system on an object of its own with the given fields.
    ParticleSystem& Emitter(const std::string& fields) {
        // The caller gives only the inside of the fields object, so fragments can be joined with
        // commas before they come here. The returned reference lasts until the emitter's object is
        // destroyed.
        return *Spawn(
                    R"({"name": "Emitter", "components": [{"type": "ParticleSystem", "fields": {)" +
                    fields + "}}]}")
                    .GetComponent<ParticleSystem>();
    }
    // Reads the renderer's list rather than the system's own count. An emitter described without a
    // ParticleRenderer still has one, because the system adds it. The reference is to the live
    // list, so later steps change what it shows.
    static const std::vector<Particle>& Drawn(const ParticleSystem& system) {
        return system.GetComponent<ParticleRenderer>()->particles;
    }

    World world;
};

TEST_F(FxTest, EmissionCountsFollowRateBurstAndCapAtAFixedStep) {
    struct Case {
        std::string fields;
        float dt;
        int frames;
        int count;
        bool playing;
    };
    // With lifetimes of 100 seconds nothing dies during a case, so the live count equals the
    // number emitted.
    const std::string forever = R"("startLifetime": [100, 100], )";
    // Rate times time gives the counts: 10 a second for one second is 10 at either step length, so
    // fractions of a particle carry over between frames. 30 a second for half a second plus a
    // burst of 5 is 20. 1000 a second would give 500 but stops at the cap of 50. A system that
    // does not loop emits for its 0.5 seconds, 5 particles, and then no longer counts as playing.
    const std::vector<Case> cases = {
        {forever + R"("emissionRate": 10)", 0.1f, 10, 10, true},
        {forever + R"("emissionRate": 10)", 1 / 60.0f, 60, 10, true},
        {forever + R"("emissionRate": 30, "burstCount": 5)", 1 / 60.0f, 30, 20, true},
        {forever + R"("emissionRate": 0, "burstCount": 7)", 0.1f, 5, 7, true},
        {forever + R"("emissionRate": 1000, "maxParticles": 50)", 0.1f, 5, 50, true},
        {forever + R"("emissionRate": 10, "looping": false, "duration": 0.5)", 0.1f, 10, 5, false},
        {forever + R"("emissionRate": 10, "playOnAwake": false)", 0.1f, 10, 0, false},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = Emitter(c.fields);
        world.Run(c.frames, c.dt);
        EXPECT_EQ(system.ParticleCount(), c.count) << c.fields << " at " << c.dt;
        EXPECT_EQ(Drawn(system).size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(system.IsPlaying(), c.playing) << c.fields;
        // The world is shared, so the emitter is removed and a step run before the next case
        // starts.
        world.Destroy(system.gameObject());
        world.Step(0.1f);
    }
}

TEST_F(FxTest, StopLetsLiveParticlesRunOutTheirLifetime) {
    // Two particles appear in each 0.1 s step and live for five steps, so the count settles at 5 *
    // 2 = 10.
    ParticleSystem& system = Emitter(R"("emissionRate": 20, "startLifetime": [0.5, 0.5])");
    world.Run(10, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 10) << "20 a second living half a second";
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    // Playing means emitting, while alive also covers particles left over from before the stop.
    EXPECT_TRUE(system.IsAlive());
    // Each step without emission loses the two oldest: 10 - 2 * 2 = 6. The three steps after that
    // take the remaining 6.
    world.Run(2, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 6) << "no new ones; the oldest die";
    world.Run(3, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_TRUE(Drawn(system).empty());

    system.Play();
    world.Step(0.1f);
    EXPECT_EQ(system.ParticleCount(), 2) << "playing again emits again";
}

TEST_F(FxTest, StartColourAppliesToNewParticlesOnly) {
    // endColor is a tint reached over the particle's life, multiplied with the start colour. White
    // therefore leaves the start colour as it is, and any difference seen here comes from
    // startColor alone.
    ParticleSystem& system =
        Emitter(R"("emissionRate": 0, "burstCount": 3, "startLifetime": [10, 10],
        "startColor": "#FFFFFF", "endColor": [1, 1, 1, 1])");
    world.Step(0.1f);
    system.startColor = {1, 0, 0, 1};
    // The burst of three was emitted in the first step, so only these two are born after the
    // change. The drawn list keeps the order of birth, hence the split at index 3.
    system.Emit(2);
    world.Step(0.1f);
    const std::vector<Particle>& drawn = Drawn(system);
    ASSERT_EQ(drawn.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(drawn[i].color, (i < 3 ? Color::White() : Color{1, 0, 0, 1})) << i;
}

TEST_F(FxTest, SizeAndColourChangeOverLife) {
    ParticleSystem& system = Emitter(R"("emissionRate": 0, "burstCount": 1, "startLifetime": [1, 1],
        "startSize": [0.4, 0.4], "sizeOverLife": [[0, 1, -1, -1], [1, 0, -1, -1]], "startColor": [1, 0.5, 0, 1],
        "endColor": [1, 0, 1, 0])");
    // A particle already ages in the step that emits it, so five steps of 0.1 s bring it to half
    // of its one second life. The size curve is then at 0.5, giving 0.4 * 0.5 = 0.2. Green is 0.5
    // times a tint halfway from 1 to 0, which is 0.25, and alpha is 1 * 0.5.
    world.Run(5, 0.1f);
    ASSERT_EQ(Drawn(system).size(), 1u);
    const Particle& p = Drawn(system)[0];
    EXPECT_NEAR(p.size, 0.2f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(p.color.r, 1);
}

TEST_F(FxTest, ShapesPlaceTheirParticles) {
    struct Case {
        const char* shape;
        std::function<void(Vector3 at)> check;
    };
    const float t = 0.5f;  // seconds every particle has lived when checked
    // All particles live 2 seconds and start at speed 2, so after 0.5 s a straight flight has
    // covered 1 unit. The cone has no radius, so the angle of the position from +Z is the angle of
    // flight, with 0.01 degrees allowed for rounding. The sphere starts particles on its surface
    // and sends them outwards: 2 + 1 = 3 from the centre.
    const std::vector<Case> cases = {
        {R"({"kind": "Cone", "angle": 20, "radius": 0})",
         [](Vector3 at) { EXPECT_LE(glm::degrees(std::acos(glm::normalize(at).z)), 20.01f); }},
        {R"({"kind": "Sphere", "radius": 2})",
         [t](Vector3 at) { EXPECT_NEAR(glm::length(at), 2 + 2 * t, 1e-4f); }},
        {R"({"kind": "Box", "size": [2, 4, 6]})",
         [t](Vector3 at) {
             EXPECT_LE(std::abs(at.x), 1.0001f);
             EXPECT_LE(std::abs(at.y), 2.0001f);
             // Clamping the value to its range and comparing it with itself is a range check with
             // a tolerance. The box reaches from -3 to 3 in z and its particles fly along +Z, so
             // after 1 unit they lie between -2 and 4.
             EXPECT_NEAR(at.z, std::clamp(at.z, -3 + 2 * t, 3 + 2 * t), 1e-4f);
         }},
        {R"({"kind": "Tornado", "radius": 1, "topRadius": 3, "height": 4, "spin": 270})",
         [t](Vector3 at) {
             EXPECT_NEAR(at.y, 2 * t, 1e-4f);
             // The radius widens with height, from 1 at the bottom to 3 at height 4. At height 1
             // it is 1 + 2 * 1 / 4 = 1.5. The spin moves particles around the axis without
             // changing this distance, so the angle is not checked.
             EXPECT_NEAR(std::hypot(at.x, at.z), 1 + 2 * (2 * t) / 4, 1e-4f);
         }},
        {R"({"kind": "Inward", "radius": 5, "angle": 30})",
         [](Vector3 at) {
             // Inward motion depends on the share of life used and not on startSpeed: 1 - s * s of
             // the radius remains at share s. Here s = 0.5 / 2 = 0.25, so the distance is 5 *
             // 0.9375 = 4.6875.
             EXPECT_NEAR(glm::length(at), 5 * (1 - 0.25f * 0.25f), 1e-4f)
                 << "a quarter of the way in time";
             EXPECT_GT(at.z, 0);
         }},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = Emitter(std::string(R"("emissionRate": 0, "burstCount": 20,
            "startLifetime": [2, 2], "startSpeed": [2, 2], "shape": )") +
                                         c.shape);
        world.Run(5, 0.1f);
        ASSERT_EQ(Drawn(system).size(), 20u) << c.shape;
        for (const Particle& p : Drawn(system)) c.check(p.position);
        world.Destroy(system.gameObject());
        world.Step(0.1f);
    }
}

TEST_F(FxTest, InwardParticlesReachTheEmitterAsTheyDie) {
    ParticleSystem& system = Emitter(R"("emissionRate": 0, "burstCount": 1, "startLifetime": [1, 1],
        "shape": {"kind": "Inward", "radius": 4, "angle": 0})");
    float last = 4;
    // Nine steps, not ten: the tenth would end the one second life and leave no particle to index.
    // At 0.9 of its life the distance is 4 * (1 - 0.81) = 0.76.
    for (int i = 0; i < 9; ++i) {
        world.Step(0.1f);
        const float d = glm::length(Drawn(system)[0].position);
        EXPECT_LT(d, last);
        last = d;
    }
    EXPECT_NEAR(last, 4 * (1 - 0.81f), 1e-4f);
}

TEST_F(FxTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    for (const char* space : {"Local", "World"}) {
        ParticleSystem& system =
            Emitter(std::string(R"("emissionRate": 0, "burstCount": 1, "startSpeed": [0, 0],
            "startLifetime": [10, 10], "shape": {"kind": "Cone", "radius": 0}, "simulationSpace": ")") +
                    space + "\"");
        world.Step(0.1f);
        // With no speed and no radius the particle sits where it was born, so moving the emitter
        // between two steps is the only thing that can shift it. Both spaces are compared in world
        // coordinates.
        system.transform().SetPosition({5, 0, 0});
        world.Step(0.1f);
        const bool local = std::string(space) == "Local";
        EXPECT_EQ(Drawn(system)[0].position, (local ? Vector3(5, 0, 0) : Vector3(0, 0, 0)))
            << space;
        world.Destroy(system.gameObject());
        world.Step(0.1f);
    }
}

TEST_F(FxTest, GravityPullsBallisticParticlesDown) {
    ParticleSystem& system = Emitter(R"("emissionRate": 0, "burstCount": 1, "startSpeed": [0, 0],
        "startLifetime": [10, 10], "gravity": 10, "simulationSpace": "World", "shape": {"radius": 0})");
    world.Run(10, 0.1f);
    // Speed is updated before position in each step, so step n moves the particle by n * 10 * 0.1
    // * 0.1. The steps sum to 1 + 2 + ... + 10 = 55, which gives 5.5 and not the 5 of the exact
    // formula.
    EXPECT_NEAR(Drawn(system)[0].position.y, -10 * 0.01f * 55, 1e-3f) << "ten steps of 0.1 s";
}

TEST_F(FxTest, ATemplateRendererInLocalSpaceGetsLocalPositions) {
    SceneObject& o = Spawn(R"({"name": "Fx", "transform": {"position": [3, 0, 0]}, "components": [
        {"type": "ParticleRenderer", "fields": {"worldSpace": false}},
        {"type": "ParticleSystem", "fields": {"emissionRate": 0, "burstCount": 1, "startSpeed": [1, 1],
            "shape": {"kind": "Box", "size": [0, 0, 0]}, "simulationSpace": "World"}}]})");
    ASSERT_EQ(o.Components().size(), 2u) << "no second renderer is added";
    world.Run(5, 0.1f);
    // The object stands at x = 3, but this renderer takes positions relative to it, so the
    // world-space simulation must be converted back: half a second at speed 1 gives (0, 0, 0.5)
    // and not (3, 0, 0.5).
    const Vector3 at = o.GetComponent<ParticleRenderer>()->particles.at(0).position;
    EXPECT_NEAR(glm::length(at - Vector3(0, 0, 0.5f)), 0, 1e-4f);
}

TEST_F(FxTest, TheSameSeedGivesTheSameParticles) {
    const std::string fields = R"("emissionRate": 50, "startSpeed": [1, 4], "startSize": [0.1, 0.5],
        "shape": {"kind": "Sphere"})";
    std::vector<std::vector<Particle>> runs;
    for (int run = 0; run < 2; ++run) {
        // Both runs draw from the one generator of the shared world, so it is seeded again each
        // time. Otherwise the second run would go on from where the first stopped.
        world.random().Seed(7);
        ParticleSystem& system = Emitter(fields);
        world.Run(10, 0.1f);
        // Stores a copy, because the renderer that owns the list is destroyed right after.
        runs.push_back(Drawn(system));
        world.Destroy(system.gameObject());
        world.Step(0.1f);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
        EXPECT_EQ(runs[0][i].size, runs[1][i].size);
    }
}

TEST_F(FxTest, DisablingClearsTheParticles) {
    ParticleSystem& system = Emitter(R"("emissionRate": 10)");
    world.Run(5, 0.1f);
    // No step follows before the checks, so disabling must clear both the system and its
    // renderer's list at once.
    system.gameObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(Drawn(system).empty());
    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying()) << "play on awake plays on every enabling";
}

TEST_F(FxTest, AutoRotatorSpinsInGameTime) {
    SceneObject& base = Spawn(R"({"name": "Base", "components": [{"type": "AutoRotator",
        "fields": {"spinSpeed": [0, 90, 0]}}]})");
    AutoRotator& rotator = *base.GetComponent<AutoRotator>();
    world.Run(10, 0.1f);
    EXPECT_NEAR(glm::length(base.transform.Forward() - Vector3(1, 0, 0)), 0, 1e-4f) << "90 degrees";

    // At time scale 0 the ten steps pass no game time, so the turn of 90 degrees must stay as it
    // is.
    world.time().SetTimeScale(0);
    world.Run(10, 0.1f);
    world.time().SetTimeScale(1);
    EXPECT_NEAR(glm::length(base.transform.Forward() - Vector3(1, 0, 0)), 0, 1e-4f)
        << "frozen time";

    // Half a second at -180 degrees a second turns back by 90, so forward is +Z again. The new
    // speed is read while running.
    rotator.spinSpeed.y = -180;
    world.Run(5, 0.1f);
    EXPECT_NEAR(glm::length(base.transform.Forward() - Vector3(0, 0, 1)), 0, 1e-4f);
}

// Targets are named by path from the prop, and "." is the prop itself. Poof does not play on awake
// and its particles live 5 seconds, so its count is the sum of the bursts so far. The model's
// scale of 2 tells a return to its own scale from a reset to 1.
constexpr const char* kProp = R"({
  "name": "Prop",
  "components": [
    {"type": "AudioSource", "fields": {"playOnEnable": false}},
    {"type": "FeedbackPlayer", "fields": {
      "punches": [{"target": "Model", "amount": [0.5, 0.5, 0.5], "duration": 0.4}],
      "bursts": [{"particles": "Poof", "count": 12}, {"particles": "Poof", "count": 3, "delay": 0.2}],
      "sounds": [{"source": ".", "clip": "pop", "volume": 0.5}]}}],
  "children": [
    {"name": "Model", "transform": {"scale": [2, 2, 2]}},
    {"name": "Poof", "components": [{"type": "ParticleSystem", "fields": {
      "playOnAwake": false, "startLifetime": [5, 5]}}]}]
})";

TEST_F(FxTest, FeedbackPlayerPlaysEachOfItsEffects) {
    SceneObject& prop = Spawn(kProp);
    FeedbackPlayer& feedback = *prop.GetComponent<FeedbackPlayer>();
    ParticleSystem& poof = *prop.FindChild("Poof")->GetComponent<ParticleSystem>();
    Transform& model = prop.FindChild("Model")->transform;
    const AudioSource& source = *prop.GetComponent<AudioSource>();
    world.Step(0.1f);

    // The checks before the next step show that Play itself fires the undelayed burst and the
    // sound.
    feedback.Play();
    EXPECT_TRUE(feedback.IsPlaying());
    EXPECT_EQ(poof.ParticleCount(), 12) << "the burst without a delay comes at once";
    ASSERT_EQ(source.Player().OneShots().size(), 1u);
    EXPECT_EQ(source.Player().OneShots()[0].clip, Synth::GameClips().Find("pop"));
    EXPECT_FLOAT_EQ(source.Player().OneShots()[0].volumeScale, 0.5f);

    world.Step(0.1f);
    EXPECT_GT(model.LocalScale().x, 2.1f) << "the punch swells the model";
    EXPECT_EQ(poof.ParticleCount(), 12);
    world.Step(0.1f);
    EXPECT_EQ(poof.ParticleCount(), 15) << "the delayed burst at 0.2 s";
    // Three more steps bring the time to 0.5 s, past the punch's 0.4 s. The scale is compared
    // exactly, so no rounding from the swing may remain.
    world.Run(3, 0.1f);
    EXPECT_EQ(model.LocalScale(), Vector3(2, 2, 2)) << "back to its own scale at the end";
    EXPECT_FALSE(feedback.IsPlaying());
    world.Run(3, 0.1f);
    EXPECT_EQ(poof.ParticleCount(), 15) << "each burst plays once";
}

TEST_F(FxTest, StoppingOrDisablingAFeedbackMidPunchRestoresTheScale) {
    SceneObject& prop = Spawn(kProp);
    FeedbackPlayer& feedback = *prop.GetComponent<FeedbackPlayer>();
    Transform& model = prop.FindChild("Model")->transform;
    feedback.Play();
    world.Step(0.1f);
    ASSERT_NE(model.LocalScale(), Vector3(2, 2, 2));
    // Restoring must happen on disabling itself, since no step runs before the scale is read.
    prop.SetActive(false);
    EXPECT_EQ(model.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(feedback.IsPlaying());

    prop.SetActive(true);
    feedback.Play();
    world.Step(0.1f);
    feedback.Play();  // a replay starts from the scale it had, not from mid-swing
    // Five steps cover the whole replayed punch. Had the second Play taken the swollen scale as
    // its base, the model would end larger than 2.
    world.Run(5, 0.1f);
    EXPECT_EQ(model.LocalScale(), Vector3(2, 2, 2));
}

TEST_F(FxTest, AFeedbackSoundWithoutASourceIsSkippedWithAWarning) {
    LogCapture log;
    SceneObject& o = Spawn(R"({"name": "Lone", "components": [{"type": "FeedbackPlayer",
        "fields": {"sounds": [{"clip": "pop"}]}}]})");
    // The sound names no source, so it is skipped with a warning that gives its index in the list
    // and the object's name.
    o.GetComponent<FeedbackPlayer>()->Play();
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "FX: sound 0 of the feedback player on 'Lone' has no source"),
        1);
}

}  // namespace
}  // namespace engine
