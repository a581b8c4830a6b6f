#pragma once
// The physics of one world (`world.Get<PhysicsWorld>()`), on Bullet: one body per enabled
// collider, fixed steps in the Physics phase, queries against layer masks. Before each step the
// poses of objects that game code moved go to their bodies; after it, dynamic bodies move their
// objects. Query results are pointers valid until the end of the frame; keep Ref<> beyond it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/world.h"
#include "platform/data/fields.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"

namespace engine {

class Collider;

inline constexpr LayerMask kAllLayers{~0u};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;  // from the ray's origin, metres
    Collider* collider = nullptr;
};

/// One ray of a batch: Raycast's arguments.
struct RayQuery {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    float maxDistance = 0;
    LayerMask mask = kAllLayers;
};

/// One overlap query of a batch: OverlapBox's or OverlapSphere's arguments.
struct OverlapQuery {
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0, 0, 0};    // a box's, metres
    Quaternion rotation{1, 0, 0, 0};  // a box's
    float radius = 0;                 // a sphere's, metres
    LayerMask mask = kAllLayers;
};

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// Whether raycasts and overlaps report trigger colliders (a project setting).
    bool queriesHitTriggers = true;
    /// At most this many fixed steps run in one frame; the rest of a long frame's time is dropped.
    static constexpr int kMaxStepsPerFrame = 3;

    /// Seconds of game time per fixed step (1/60 by default).
    float FixedTimeStep() const;
    void SetFixedTimeStep(float seconds);
    /// Metres per second squared ((0, -9.81, 0) by default).
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// Constraint solver passes per step (10 by default); fewer are cheaper and softer.
    void SetSolverIterations(int iterations);
    /// Whether bodies on layers `a` and `b` (0..31) push each other; every pair does by default.
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);

    /// The closest collider on `mask` that a ray from `origin` along `direction` meets within
    /// `maxDistance` metres (cut at 100 km), or nothing.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask = kAllLayers) const;
    /// Casts every ray of `rays` as Raycast does and writes what ray i meets to `hits[i]`
    /// (`hits` is at least as long as `rays`). The rays are shared out over the world's job
    /// system; the results are those of one Raycast after another, and nothing is allocated once
    /// the first batch has run. Bodies must not move meanwhile (call it from game code, not from
    /// physics callbacks).
    void RaycastBatch(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits) const;
    /// Fills `found` with the colliders on `mask` that overlap a box (half extents in metres,
    /// turned by `rotation`), in creation order. `found` keeps its room, so a query made every
    /// frame into one kept list allocates nothing.
    void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::vector<Collider*>& found,
                    LayerMask mask = kAllLayers) const;
    /// Fills `found` with the colliders on `mask` that overlap a sphere (radius in metres), in
    /// creation order, as OverlapBox does.
    void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, LayerMask mask = kAllLayers) const;

    /// Runs every query of `queries` as OverlapBox or OverlapSphere does, into `found[i]` (at least
    /// as many lists as queries, each keeping its room), shared out over the world's job system as
    /// RaycastBatch is.
    void OverlapBatch(std::span<const OverlapQuery> queries, std::span<std::vector<Collider*>> found) const;

    /// Bodies in the simulation: one per enabled collider with a shape.
    int BodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    /// Advances the bodies by `seconds` of game time, in fixed steps.
    void Step(float seconds);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody);
    void Reconfigure(int body);

    Vector3 BodyVelocity(int body) const;
    void SetBodyVelocity(int body, Vector3 velocity);
    void AddBodyForce(int body, Vector3 force, ForceMode mode);
    void SetBodySleeping(int body, bool sleeping);
    bool IsBodySleeping(int body) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
