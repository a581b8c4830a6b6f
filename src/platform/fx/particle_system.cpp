/*
 * Simulates particles and writes them into a ParticleRenderer. Each step ages and moves the live
 * particles, removes the expired ones, emits new ones and then refills the renderer from what is
 * left. Cone, Sphere and Box particles carry a velocity that is integrated, while Tornado and
 * Inward particles are placed from their age when the renderer is filled. Awake seeds the
 * generator and finds the renderer, so it has to run before the first step.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/fx/particle_simulation.h"

namespace engine {
namespace {

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleSystem::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("playOnAwake", playOnAwake)
        .Add("looping", looping)
        .Add("duration", duration)
        .Add("emissionRate", emissionRate)
        .Add("burstCount", burstCount)
        .Add("maxParticles", maxParticles)
        .Add("shape", shape)
        .Add("startLifetime", startLifetime)
        .Add("startSpeed", startSpeed)
        .Add("startSize", startSize)
        .Add("startColor", startColor)
        .Add("sizeOverLife", sizeOverLife)
        .Add("endColor", endColor)
        .Add("gravity", gravity)
        .Add("simulationSpace", simulationSpace);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    emitTime_ = 0;
    owed_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the cap are dropped, not queued: with 995 of 1000 alive, a count of 10
    // spawns 5.
    const int room = std::max(0, maxParticles - ParticleCount());
    for (int i = std::min(count, room); i > 0; --i) Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    // Local particles keep their velocity in the emitter's space, so world down has to be turned
    // into that space for them.
    const Vector3 localDown = transform().InverseTransformDirection(-Vec3::up);
    for (Live& p : live_) {
        p.age += seconds;
        Move(p, seconds, p.world ? -Vec3::up : localDown);
    }
    // Retiring before emitting frees room under maxParticles for this step's new particles, which
    // then enter the renderer at age 0.
    std::erase_if(live_, [](const Live& p) { return p.age >= p.lifetime; });
    if (playing_) EmitOverTime(seconds);
    FillRenderer();
}

void ParticleSystem::Awake() {
    rng_.seed(static_cast<std::uint32_t>(world().random().Range(0, INT_MAX)));
    ParticleRenderer* renderer = GetComponent<ParticleRenderer>();
    renderer_ = renderer ? renderer : &gameObject().AddComponent<ParticleRenderer>();
    MakeRoomFor(OwnMostAlive());
}

int ParticleSystem::OwnMostAlive() const {
    const double lifetime = std::max(startLifetime.x, startLifetime.y);
    // The larger end of the lifetime range counts, in whichever order it was given. A rate of 10
    // per second, a lifetime of 1 second and no burst give 0 + 10 + 1 = 11.
    return burstCount + static_cast<int>(std::ceil(std::max(0.0f, emissionRate) * lifetime)) + 1;
}

// Storage for the particles and for the renderer's copy of them is taken when the system is
// made, with its level, so that a swallow's burst later allocates nothing.
void ParticleSystem::MakeRoomFor(int count) {
    // Requests add up and may arrive before Awake. Until the renderer is known just live_ grows,
    // and the call in Awake then reserves the whole sum for both.
    room_ += std::max(0, count);
    const auto room = static_cast<std::size_t>(std::clamp(room_, 0, std::max(0, maxParticles)));
    live_.reserve(room);
    if (ParticleRenderer* renderer = renderer_.Get()) renderer->particles.reserve(room);
}

void ParticleSystem::OnEnable() {
    world().Get<ParticleSimulation>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    world().Get<ParticleSimulation>().Remove(*this);
    playing_ = false;
    live_.clear();
    // Filling from the emptied list clears the renderer, so no particles stay drawn while the
    // system is disabled.
    FillRenderer();
}

// Emission keeps the fraction of a particle a frame earns, so any frame rate emits the same
// number of particles over the same time.
void ParticleSystem::EmitOverTime(float seconds) {
    double span = seconds;
    // A system that does not loop earns particles up to its duration and no further: at 4.99 of 5
    // seconds, a 0.02 second step counts as 0.01.
    if (!looping) span = std::min(span, static_cast<double>(duration) - emitTime_);
    emitTime_ += span;
    owed_ += emissionRate * span;
    // The small bias keeps rounding from delaying a particle: 0.9999999 owed counts as 1. The debt
    // may then dip just below zero, which the next step makes up.
    const double due = std::floor(owed_ + 1e-6);
    // Taken off even if Emit finds no room, so a full system does not save up a burst for later.
    owed_ -= due;
    Emit(static_cast<int>(due));
    if (!looping && emitTime_ >= duration) playing_ = false;
}

void ParticleSystem::Spawn() {
    Live p;
    // The lower limit keeps the age / lifetime divisions away from zero.
    p.lifetime = std::max(Between(startLifetime), 1e-4f);
    p.size = Between(startSize);
    p.color = startColor;
    p.speed = Between(startSpeed);
    // The tangent grows without bound towards 90 degrees, hence the limit of 89.
    const float spread = std::tan(glm::radians(Clamp(shape.angle, 0, 89)));
    switch (shape.kind) {
        case ShapeKind::Cone: {
            const Vector3 d = InsideDisc();
            p.position = d * shape.radius;
            // At the rim d has length 1, so the particle leaves at the full cone angle; at the
            // centre it goes straight ahead.
            p.velocity = glm::normalize(d * spread + Vec3::forward) * p.speed;
            break;
        }
        case ShapeKind::Sphere: {
            const Vector3 d = OnSphere();
            p.position = d * shape.radius;
            p.velocity = d * p.speed;
            break;
        }
        case ShapeKind::Box:
            p.position =
                Vector3(Between({-0.5f, 0.5f}), Between({-0.5f, 0.5f}), Between({-0.5f, 0.5f})) *
                shape.size;
            p.velocity = Vec3::forward * p.speed;
            break;
        case ShapeKind::Tornado:
            // Just the starting turn is drawn here; PlaceOf works out the position from it.
            p.angle = Between({0, 360});
            break;
        case ShapeKind::Inward:
            p.position = glm::normalize(InsideDisc() * spread + Vec3::forward) * shape.radius;
            break;
    }
    // The space is stored with each particle, so a later change of simulationSpace affects new
    // particles alone. Path shapes stay local because PlaceOf computes them around the emitter.
    p.world = Ballistic() && simulationSpace == SimulationSpace::World;
    if (p.world) {
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    live_.push_back(p);
}

void ParticleSystem::Move(Live& p, float seconds, Vector3 down) const {
    if (!Ballistic()) return;  // the path shapes are placed from their age alone
    p.velocity += down * (gravity * seconds);
    p.position += p.velocity * seconds;
}

Vector3 ParticleSystem::PlaceOf(const Live& p) const {
    switch (shape.kind) {
        case ShapeKind::Tornado: {
            const float rise = p.age * p.speed;
            const float widen = shape.height > 0 ? rise / shape.height : 0;
            // With radius 1, topRadius 2 and height 3, a rise of 1.5 gives r = 1.5. Above the
            // height the radius goes on changing at the same rate.
            const float r = shape.radius + (shape.topRadius - shape.radius) * widen;
            const float turn = glm::radians(p.angle + shape.spin * p.age);
            return {r * std::cos(turn), rise, r * std::sin(turn)};
        }
        case ShapeKind::Inward: {
            const float u = Clamp01(p.age / p.lifetime);
            // At half the lifetime the factor is 1 - 0.25 = 0.75, so a quarter of the way is
            // covered in the first half and the rest in the second.
            return p.position * (1 - u * u);
        }
        default:
            return p.position;
    }
}

// Positions go into the renderer's space, whatever space each particle moves in.
void ParticleSystem::FillRenderer() {
    ParticleRenderer* renderer = renderer_.Get();
    if (!renderer) return;
    renderer->particles.resize(live_.size());
    const Matrix4 toWorld = transform().LocalToWorld();
    const Matrix4 toLocal = glm::inverse(toWorld);
    const bool rendererWorld = renderer->worldSpace;
    const bool curved = !sizeOverLife.Keys().empty();
    for (std::size_t i = 0; i < live_.size(); ++i) {
        const Live& p = live_[i];
        const float u = Clamp01(p.age / p.lifetime);
        Vector3 at = PlaceOf(p);
        // A position is converted just when the particle's space and the renderer's differ.
        if (p.world != rendererWorld)
            at = Vector3((rendererWorld ? toWorld : toLocal) * Vector4(at, 1));
        const float grow = curved ? sizeOverLife.Evaluate(u) : 1;
        // The tint runs from white to endColor, so a particle is born in its own colour; with an
        // end alpha of 0 it has half its alpha at u = 0.5.
        renderer->particles[i] = {at, p.size * grow,
                                  Times(p.color, Lerp(Color::White(), endColor, u)), 0};
    }
}

float ParticleSystem::Between(Vector2 range) {
    // Dropping 8 of the 32 random bits leaves 24, which a float holds exactly.
    const float unit = static_cast<float>(rng_() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return range.x + (range.y - range.x) * unit;
}

Vector3 ParticleSystem::InsideDisc() {
    // The square root spreads points evenly over the area instead of crowding the centre: a draw
    // of 0.25 gives r = 0.5, the circle that holds a quarter of the disc.
    const float r = std::sqrt(Between({0, 1}));
    const float a = glm::radians(Between({0, 360}));
    return {r * std::cos(a), r * std::sin(a), 0};
}

Vector3 ParticleSystem::OnSphere() {
    // Slices of equal height have equal area on a sphere, so an even draw of z spreads points
    // evenly over the surface.
    const float z = Between({-1, 1});
    const float a = glm::radians(Between({0, 360}));
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace engine
