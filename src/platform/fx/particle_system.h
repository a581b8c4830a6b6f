#pragma once

#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/animation_curve.h"
#include "platform/render/particle_renderer.h"

namespace engine {

/// Where particles start and how they move. Cone, Sphere and Box throw them ballistically;
/// Tornado and Inward move them along a path around the emitter, in its local space.
enum class ShapeKind {
    Cone,     ///< from a disc of `radius` across the local Z axis, spreading by `angle`
    Sphere,   ///< from a sphere of `radius`, outwards
    Box,      ///< from inside a box of `size`, along local +Z
    Tornado,  ///< spiralling up local +Y at the start speed, `spin` degrees per second, the
              ///< radius widening from `radius` at the bottom to `topRadius` at `height`
    Inward,   ///< from a cap `radius` ahead on local +Z within `angle`, drawn into the emitter
              ///< over their lifetime, faster and faster (a suction stream)
};

enum class SimulationSpace { Local, World };

}  // namespace engine

GW_ENUM_NAMES(engine::ShapeKind, "Cone", "Sphere", "Box", "Tornado", "Inward");
GW_ENUM_NAMES(engine::SimulationSpace, "Local", "World");

namespace engine {

struct ParticleShape {
    ShapeKind kind = ShapeKind::Cone;
    float angle = 25;       ///< degrees from the local Z axis
    float radius = 1;       ///< world units
    Vector3 size{1, 1, 1};  ///< box size, world units
    float height = 3;       ///< tornado height, world units
    float topRadius = 2;    ///< tornado radius at `height`
    float spin = 360;       ///< tornado turn rate, degrees per second
    void Describe(Fields& f) {
        f.Add("kind", kind)
            .Add("angle", angle)
            .Add("radius", radius)
            .Add("size", size)
            .Add("height", height)
            .Add("topRadius", topRadius)
            .Add("spin", spin);
    }
};

/// Emits and moves particles and hands them to the ParticleRenderer on its object (added with
/// defaults when the template has none). The world's ParticleSimulation steps it once per frame
/// in game time. Start values are drawn from ranges [x, y] by the system's own generator, seeded
/// from engine::Random when the system wakes, so a seeded run is repeatable.
class ParticleSystem : public Component {
    GW_COMPONENT(ParticleSystem, "ParticleSystem")

    bool playOnAwake = true;  ///< plays whenever the component is enabled
    bool looping = true;      ///< false: emission ends `duration` seconds after Play
    float duration = 5;       ///< seconds
    float emissionRate = 10;  ///< particles per second while playing
    int burstCount = 0;       ///< particles emitted at once by Play
    int maxParticles = 1000;  ///< emission pauses while this many are alive
    ParticleShape shape;
    Vector2 startLifetime{1, 1};        ///< seconds, [min, max]
    Vector2 startSpeed{5, 5};           ///< world units per second, [min, max]
    Vector2 startSize{0.2f, 0.2f};      ///< world units, [min, max]
    Color startColor = Color::White();  ///< new particles take it; changing it leaves live ones
    AnimationCurve sizeOverLife =
        AnimationCurve::Constant(0, 1, 1);  ///< size factor over 0..1 of life; no keys: 1
    Color endColor{1, 1, 1,
                   0};  ///< multiplies the start colour by the end of life (alpha 0 fades out)
    float gravity = 0;  ///< world units per second squared, world down (ballistic shapes)
    SimulationSpace simulationSpace = SimulationSpace::Local;  ///< of ballistic shapes

    void Describe(Fields& f) override;

    /// Starts emitting (and fires the burst); does nothing while already playing.
    void Play();
    /// Stops emitting; live particles run out their lifetime.
    void Stop();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Makes room for `count` more particles alive at once than the system's own emission
    /// keeps (for bursts others ask for), so that emitting them never allocates in play.
    void MakeRoomFor(int count);
    /// Emitting.
    bool IsPlaying() const { return playing_; }
    /// Emitting or with particles still alive.
    bool IsAlive() const { return playing_ || !live_.empty(); }
    /// Particles alive now.
    int ParticleCount() const { return static_cast<int>(live_.size()); }

    /// Ages, moves, retires and emits by `seconds` of game time, then fills the renderer.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Live {
        Vector3 position;  // in simulation space; for Inward, the start point
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        float speed = 0;  // Tornado: rise rate
        float angle = 0;  // Tornado: starting turn, degrees
        Color color;
        bool world = false;
    };

    void Spawn();
    void EmitOverTime(float seconds);
    void Move(Live& p, float seconds, Vector3 down) const;
    Vector3 PlaceOf(const Live& p) const;
    void FillRenderer();
    float Between(Vector2 range);
    Vector3 InsideDisc();
    Vector3 OnSphere();
    bool Ballistic() const { return shape.kind <= ShapeKind::Box; }

    /// The most particles the system's own rate and burst keep alive at once.
    int OwnMostAlive() const;

    std::vector<Live> live_;
    int room_ = 0;  // particles alive at once that storage is kept for
    std::mt19937 rng_;
    Ref<ParticleRenderer> renderer_;
    bool playing_ = false;
    double emitTime_ = 0;  // seconds of emission since Play
    double owed_ = 0;      // particles the rate has earned but not yet emitted
};

}  // namespace engine
