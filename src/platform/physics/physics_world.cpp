#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/jobs/jobs.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_pose.h"

namespace engine {
namespace {

using physics::detail::Placement;
using physics::detail::WorldPose;
using physics::detail::WorldPoses;

constexpr float kMinExtent = 1e-3f;     // metres; thinner shapes are thickened to this
constexpr float kMaxRayLength = 1e5f;   // metres; longer rays lose all precision in floats
constexpr double kTimeEpsilon = 1e-6;   // seconds; a frame of exactly one step must give one

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

enum class Motion { Static, Kinematic, Dynamic };

// A Bullet shape: its kind and its dimensions in metres once the object's scale applies.
struct ShapeKey {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Axis axis = Axis::Y;
    std::array<float, 3> size{};  // box: half extents; sphere: radius; capsule: radius, cylinder length
    auto Tied() const { return std::tie(kind, axis, size); }
    bool operator<(const ShapeKey& o) const { return Tied() < o.Tied(); }
    bool operator==(const ShapeKey& o) const { return Tied() == o.Tied(); }
};

// One enabled collider in Bullet. Bullet's user index holds the body's slot in the table.
struct Body {
    Collider* collider = nullptr;  // null: a free slot; cleared in the collider's OnDisable
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    ColliderShape local;
    WorldPose pose;  // the object's world pose when the body last matched it
    int watch = -1;  // its entry in the watch list
    Motion motion = Motion::Static;
    bool turns = false;  // Bullet may change the rotation
    ShapeKey shapeKey;
    std::shared_ptr<btCollisionShape> shape;  // shared by every body of the same key
    std::unique_ptr<btRigidBody> rigid;
};

// What the check before each step reads, packed apart from the bodies so that the pass over
// every body streams little memory.
struct Watch {
    SceneObject* object = nullptr;
    Placement placed;  // the object's placement when the body last matched it
    int layer = 0;     // the object's layer then
    int body = -1;
};

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const ColliderShape& s) {
    return IsFinite(s.center) && IsFinite(s.halfExtents) && std::isfinite(s.radius) && std::isfinite(s.height);
}

ShapeKey KeyFor(const ColliderShape& s, Vector3 scale) {
    const Vector3 k = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(glm::abs(s.halfExtents) * k, Vector3(kMinExtent));
            return {s.kind, Axis::Y, {half.x, half.y, half.z}};
        }
        case ColliderShape::Kind::Sphere:
            return {s.kind, Axis::Y, {std::max(std::fabs(s.radius) * std::max({k.x, k.y, k.z}), kMinExtent), 0, 0}};
        case ColliderShape::Kind::Capsule:
            break;
    }
    const int along = static_cast<int>(s.axis);
    const float across = std::max(k[(along + 1) % 3], k[(along + 2) % 3]);
    const float radius = std::max(std::fabs(s.radius) * across, kMinExtent);
    return {s.kind, s.axis, {radius, std::max(std::fabs(s.height) * k[along] - 2 * radius, 0.0f), 0}};
}

std::shared_ptr<btCollisionShape> Build(const ShapeKey& key) {
    const auto& [a, b, c] = key.size;
    switch (key.kind) {
        case ColliderShape::Kind::Box:
            return std::make_shared<btBoxShape>(btVector3(a, b, c));
        case ColliderShape::Kind::Sphere:
            return std::make_shared<btSphereShape>(a);
        case ColliderShape::Kind::Capsule:
            break;
    }
    if (key.axis == Axis::X) return std::make_shared<btCapsuleShapeX>(a, b);
    if (key.axis == Axis::Z) return std::make_shared<btCapsuleShapeZ>(a, b);
    return std::make_shared<btCapsuleShape>(a, b);
}

// Gives `shape`, made by Build for a key of `key`'s kind and axis, the size of `key`.
void Resize(btCollisionShape& shape, const ShapeKey& key) {
    const auto& [a, b, c] = key.size;
    switch (key.kind) {
        case ColliderShape::Kind::Box:
            static_cast<btBoxShape&>(shape) = btBoxShape(btVector3(a, b, c));
            return;
        case ColliderShape::Kind::Sphere:
            static_cast<btSphereShape&>(shape).setUnscaledRadius(a);
            return;
        case ColliderShape::Kind::Capsule:
            break;
    }
    if (key.axis == Axis::X)
        static_cast<btCapsuleShapeX&>(shape) = btCapsuleShapeX(a, b);
    else if (key.axis == Axis::Z)
        static_cast<btCapsuleShapeZ&>(shape) = btCapsuleShapeZ(a, b);
    else
        static_cast<btCapsuleShape&>(shape) = btCapsuleShape(a, b);
}

btTransform BodyTransform(const Body& b) {
    const Vector3 origin = b.pose.position + b.pose.rotation * (b.local.center * b.pose.scale);
    return btTransform(Bt(b.pose.rotation), Bt(origin));
}

// Bullet damps by (1 - d)^dt per step; drag divides the velocity by (1 + drag * dt).
float DragToDamping(float drag, float step) {
    if (!(drag > 0)) return 0;
    return Clamp(1 - static_cast<float>(std::pow(1.0 + double(drag) * step, -1.0 / step)), 0, 1);
}

void WarnSecondCollider(const SceneObject& object) {
    Log::Warning("PHYSICS: '" + object.Path() + "' has a Rigidbody and more than one collider; only the first moves with it");
}

int LayerOf(const SceneObject& object) {
    assert(object.layer >= 0 && object.layer < 32 && "layers are 0..31");
    return object.layer & 31;
}

// Fixed and kinematic bodies never push each other, so the broadphase keeps no pairs of them.
struct NoFixedPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

bool Visible(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    if (!(proxy->m_collisionFilterGroup & mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Visible(proxy, mask, triggers); }
    int mask;
    bool triggers;
};

// What a ray meets in the broadphase tree: its candidates' shapes are tested one by one (as
// the collision world's own ray test does, so the closest hit and ties come out the same), and
// the walk stops testing once a hit at the origin is found.
struct RayWalk : btDbvt::ICollide {
    RayWalk(const btVector3& from, const btVector3& to, ClosestRay& result) : result(result) {
        fromAt.setIdentity();
        fromAt.setOrigin(from);
        toAt.setIdentity();
        toAt.setOrigin(to);
        const btVector3 along = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = along[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[i];
            signs[i] = inverse[i] < 0;
        }
        lambdaMax = along.dot(to - from);
    }
    void Process(const btDbvtNode* leaf) override {
        if (result.m_closestHitFraction == 0) return;
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(fromAt, toAt, object, object->getCollisionShape(), object->getWorldTransform(),
                                        result);
    }
    ClosestRay& result;
    btTransform fromAt, toAt;
    btVector3 inverse;
    unsigned signs[3]{};
    btScalar lambdaMax = 0;
};

// Whether a pair's closest points go into each other; a touch at distance 0 is no overlap.
struct Penetration : btManifoldResult {
    using btManifoldResult::btManifoldResult;
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { penetrates |= depth < 0; }
    bool penetrates = false;
};

// Bullet readies pools of 4096 contact manifolds and 4096 pair algorithms unless told otherwise,
// 4.5 MB written through as a configuration is made; a pair beyond its pool is allocated on its
// own, so a pool sized for the usual load costs nothing but the memory it saves.
btDefaultCollisionConstructionInfo PoolsOf(int pairs) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = pairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = pairs;
    return info;
}

// What one thread needs to query the bodies while other threads do: the broadphase's own ray
// walk shares one stack, and the world's dispatcher takes collision algorithms from pools that
// are not locked, so each job slot keeps its own stack and dispatcher.
struct QuerySlot {
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    btDefaultCollisionConfiguration config{PoolsOf(4)};  // a query holds one pair at a time
    btCollisionDispatcher dispatcher{&config};
};

// Tests the query shape against every visible body whose bounds it meets, as the collision
// world's contact test does, and collects the colliders it goes into.
struct OverlapWalk : btBroadphaseAabbCallback {
    OverlapWalk(btCollisionObject& query, const btDispatcherInfo& info, QuerySlot& slot, const std::vector<Body>& bodies,
                int mask, bool triggers, std::vector<Collider*>& found)
        : query(query), info(info), slot(slot), bodies(bodies), mask(mask), triggers(triggers), found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!Visible(proxy, mask, triggers)) return true;
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionObjectWrapper a(nullptr, query.getCollisionShape(), &query, query.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper b(nullptr, other->getCollisionShape(), other, other->getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = slot.dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return true;
        Penetration result(&a, &b);
        algorithm->processCollision(&a, &b, info, &result);
        algorithm->~btCollisionAlgorithm();
        slot.dispatcher.freeCollisionAlgorithm(algorithm);
        if (result.penetrates) found.push_back(bodies[static_cast<std::size_t>(other->getUserIndex())].collider);
        return true;
    }
    btCollisionObject& query;
    const btDispatcherInfo& info;
    QuerySlot& slot;
    const std::vector<Body>& bodies;
    int mask;
    bool triggers;
    std::vector<Collider*>& found;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    int NewBody();
    Rigidbody* FreeRigidbodyOn(const SceneObject& object) const;
    void Reshape(Body& b);
    bool ResizeAlone(Body& b, const ShapeKey& key);
    void ReleaseShape(Body& b);
    /// A kept shape of `key`'s kind and axis resized to it, or a new one.
    std::shared_ptr<btCollisionShape> SpareOrBuild(const ShapeKey& key);
    /// Lists `shape` as the shared one of `key`, in a kept entry if there is one.
    void Share(const ShapeKey& key, const std::shared_ptr<btCollisionShape>& shape);
    void Configure(Body& b);
    void ConfigureMotion(Body& b);
    void Insert(Body& b);
    void Reinsert(Body& b);
    void Moved(Body& b, const WorldPose& pose);
    void PullPose(Body& b);
    void PushMovedPoses();
    int TakeSteps(float delta);
    void PullMovedBodies();
    QuerySlot& Slot(int slot);
    std::optional<RaycastHit> Raycast(const RayQuery& ray, bool triggers, int slot);
    void Overlap(const OverlapQuery& query, bool triggers, std::vector<Collider*>& found, int slot);

    btDefaultCollisionConfiguration config{PoolsOf(1024)};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    NoFixedPairs pairFilter;
    using SharedShapes = std::map<ShapeKey, std::weak_ptr<btCollisionShape>>;
    struct SpareShape {
        ShapeKey key;
        std::shared_ptr<btCollisionShape> shape;
    };
    static constexpr std::size_t kMostSpares = 64;  // a few swallows' worth
    SharedShapes shapes;
    std::vector<SharedShapes::node_type> spareEntries;  // for new keys, without allocating
    std::vector<SpareShape> spareShapes;                // no body uses them
    std::vector<Body> bodies;
    std::vector<Watch> watched;  // one per body, in no particular order
    std::vector<int> freeBodies;
    std::vector<int> moving;  // dynamic bodies, in the order they became dynamic
    std::array<std::uint32_t, 32> layerMasks;
    WorldPoses poses;
    JobSystem* jobs = nullptr;  // the world's; an older service, so it outlives this one
    std::array<std::unique_ptr<QuerySlot>, JobSystem::kMostSlots> querySlots;  // made on first use
    double pendingTime = 0;
    float fixedStep = 1 / 60.0f;
    int bodyCount = 0;
};

PhysicsWorld::Impl::Impl() {
    dynamics.setGravity({0, -9.81f, 0});
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Bodies that only game code moves get their bounds updated when they move (Moved), so
    // Bullet need not refresh the bounds of every fixed body each step.
    dynamics.setForceUpdateAllAabbs(false);
    layerMasks.fill(~0u);
    spareEntries.reserve(kMostSpares);
    spareShapes.reserve(kMostSpares);
}

PhysicsWorld::Impl::~Impl() {
    for (Body& b : bodies) {
        if (b.collider) dynamics.removeRigidBody(b.rigid.get());
    }
}

int PhysicsWorld::Impl::NewBody() {
    if (freeBodies.empty()) {
        bodies.emplace_back();
        freeBodies.reserve(bodies.capacity());  // removing a body never allocates
        return static_cast<int>(bodies.size()) - 1;
    }
    const int id = freeBodies.back();
    freeBodies.pop_back();
    return id;
}

Rigidbody* PhysicsWorld::Impl::FreeRigidbodyOn(const SceneObject& object) const {
    Rigidbody* rigidbody = object.GetComponent<Rigidbody>();
    if (!rigidbody || !rigidbody->physics_) return nullptr;
    if (rigidbody->body_ < 0) return rigidbody;
    WarnSecondCollider(object);
    return nullptr;
}

void PhysicsWorld::Impl::Reshape(Body& b) {
    const ShapeKey key = KeyFor(b.local, b.pose.scale);
    if (b.shape && key == b.shapeKey) return;
    if (ResizeAlone(b, key)) return;
    ReleaseShape(b);
    const auto kept = shapes.find(key);
    if (kept != shapes.end()) b.shape = kept->second.lock();
    if (!b.shape) {
        b.shape = SpareOrBuild(key);
        if (kept != shapes.end())
            kept->second = b.shape;
        else
            Share(key, b.shape);
    }
    b.shapeKey = key;
    if (b.rigid) b.rigid->setCollisionShape(b.shape.get());
}

// A body alone with its shape, taking a size no other body has, changes the shape and its
// entry among the shared ones in place: a prop being swallowed shrinks every frame and would
// otherwise make a new shape each time. Only while the body is out of the simulation.
bool PhysicsWorld::Impl::ResizeAlone(Body& b, const ShapeKey& key) {
    if (!b.shape || b.shape.use_count() != 1 || key.kind != b.shapeKey.kind || key.axis != b.shapeKey.axis)
        return false;
    const auto taken = shapes.find(key);
    if (taken != shapes.end() && !taken->second.expired()) return false;
    auto entry = shapes.extract(b.shapeKey);
    if (entry.empty()) return false;
    Resize(*b.shape, key);
    b.shapeKey = key;
    if (taken != shapes.end()) {
        taken->second = b.shape;
        return true;
    }
    entry.key() = key;
    shapes.insert(std::move(entry));
    return true;
}

// A shape its last body lets go of, and its entry among the shared ones, are kept for the next
// size no body has: a swallowed prop leaves the size it shared with its kind for sizes of its
// own, and would otherwise make a new shape and entry each swallow.
void PhysicsWorld::Impl::ReleaseShape(Body& b) {
    if (b.shape && b.shape.use_count() == 1) {
        auto entry = shapes.extract(b.shapeKey);
        if (!entry.empty() && spareEntries.size() < kMostSpares) spareEntries.push_back(std::move(entry));
        if (spareShapes.size() < kMostSpares) spareShapes.push_back({b.shapeKey, std::move(b.shape)});
    }
    b.shape.reset();
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::SpareOrBuild(const ShapeKey& key) {
    for (auto it = spareShapes.begin(); it != spareShapes.end(); ++it) {
        if (it->key.kind != key.kind || it->key.axis != key.axis) continue;
        std::shared_ptr<btCollisionShape> shape = std::move(it->shape);
        spareShapes.erase(it);
        Resize(*shape, key);
        return shape;
    }
    return Build(key);
}

void PhysicsWorld::Impl::Share(const ShapeKey& key, const std::shared_ptr<btCollisionShape>& shape) {
    if (spareEntries.empty()) {
        shapes.emplace(key, shape);
        return;
    }
    auto entry = std::move(spareEntries.back());
    spareEntries.pop_back();
    entry.key() = key;
    entry.mapped() = shape;
    shapes.insert(std::move(entry));
}

void PhysicsWorld::Impl::Configure(Body& b) {
    btRigidBody& r = *b.rigid;
    watched[b.watch].layer = LayerOf(*b.object);
    r.setFriction(b.collider->Friction());
    r.setRestitution(b.collider->Bounciness());
    ConfigureMotion(b);
    r.setWorldTransform(BodyTransform(b));
    r.setInterpolationWorldTransform(r.getWorldTransform());
}

void PhysicsWorld::Impl::ConfigureMotion(Body& b) {
    btRigidBody& r = *b.rigid;
    Rigidbody* rb = b.rigidbody;
    b.motion = !rb ? Motion::Static : rb->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (b.motion == Motion::Dynamic) {
        if (!(rb->mass_ > 0) || !std::isfinite(rb->mass_)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", double(rb->mass_));
            Log::Error("PHYSICS: '" + b.object->Path() + "' has a Rigidbody of mass " + text + "; it moves as 1 kg");
            rb->mass_ = 1;
        }
        mass = rb->mass_;
        b.shape->calculateLocalInertia(mass, inertia);
    }
    r.setMassProps(mass, inertia);
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);

    const bool gravity = rb && rb->UseGravity();
    r.setFlags(gravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
    b.turns = b.motion == Motion::Dynamic && !rb->FreezeRotation();
    r.setAngularFactor(b.turns ? 1.0f : 0.0f);
    r.setDamping(rb ? DragToDamping(rb->Drag(), fixedStep) : 0, 0);
    r.updateInertiaTensor();
    if (b.motion != Motion::Dynamic) {
        r.setLinearVelocity({0, 0, 0});
        r.setAngularVelocity({0, 0, 0});
    }
    r.forceActivationState(b.motion == Motion::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.setDeactivationTime(0);

    const int id = r.getUserIndex();
    std::erase(moving, id);
    if (b.motion == Motion::Dynamic) moving.push_back(id);
}

void PhysicsWorld::Impl::Insert(Body& b) {
    const int layer = watched[b.watch].layer;
    dynamics.addRigidBody(b.rigid.get(), static_cast<int>(1u << layer), static_cast<int>(layerMasks[layer]));
}

void PhysicsWorld::Impl::Reinsert(Body& b) {
    btRigidBody& r = *b.rigid;
    const btVector3 velocity = r.getLinearVelocity();
    const btVector3 spin = r.getAngularVelocity();
    const bool wasDynamic = b.motion == Motion::Dynamic;
    dynamics.removeRigidBody(&r);
    Reshape(b);
    Configure(b);
    if (wasDynamic && b.motion == Motion::Dynamic) {
        r.setLinearVelocity(velocity);
        r.setAngularVelocity(spin);
    }
    Insert(b);
}

void PhysicsWorld::Impl::Moved(Body& b, const WorldPose& pose) {
    const bool rescaled = pose.scale != b.pose.scale;
    b.pose = pose;
    if (rescaled || b.object->layer != watched[b.watch].layer) {
        Reinsert(b);
        return;
    }
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(BodyTransform(b));
    // A kinematic body keeps its previous pose as the interpolation one: Bullet turns the move
    // into the velocity with which it pushes dynamic bodies.
    if (b.motion == Motion::Dynamic) {
        r.setInterpolationWorldTransform(r.getWorldTransform());
        r.activate();
    }
    dynamics.updateSingleAabb(&r);
}

void PhysicsWorld::Impl::PushMovedPoses() {
    constexpr std::size_t kAhead = 8;  // objects lie scattered in memory: ask for them early
    poses.Clear();
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (i + kAhead < watched.size()) {
            const SceneObject* next = watched[i + kAhead].object;
            __builtin_prefetch(&next->transform);
            __builtin_prefetch(&next->Children());
        }
        Watch& w = watched[i];
        if (poses.Has(*w.object, w.placed) && w.object->layer == w.layer) continue;
        w.placed = poses.PlacementOf(*w.object);
        Moved(bodies[w.body], poses.Of(*w.object));
    }
}

int PhysicsWorld::Impl::TakeSteps(float delta) {
    pendingTime += delta;
    int steps = 0;
    while (steps < kMaxStepsPerFrame && pendingTime + kTimeEpsilon >= fixedStep) {
        pendingTime -= fixedStep;
        ++steps;
    }
    if (pendingTime + kTimeEpsilon >= fixedStep) pendingTime = 0;  // a stalled frame's time beyond the cap is dropped
    pendingTime = std::max(pendingTime, 0.0);
    return steps;
}

void PhysicsWorld::Impl::PullMovedBodies() {
    poses.Clear();
    for (int id : moving) PullPose(bodies[id]);
}

// The pose kept is the body's, not the object's as read back: the placement tells moves apart.
void PhysicsWorld::Impl::PullPose(Body& b) {
    const btTransform& t = b.rigid->getWorldTransform();
    if (b.turns) b.pose.rotation = Quat(t.getRotation());
    b.pose.position = Vec(t.getOrigin());
    if (b.local.center != Vec3::zero) b.pose.position -= b.pose.rotation * (b.local.center * b.pose.scale);
    poses.SetPosition(*b.object, b.pose.position);
    if (b.turns) poses.SetRotation(*b.object, b.pose.rotation);
    watched[b.watch].placed = poses.PlacementOf(*b.object);
}

// ----- the service ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) {
    impl_->jobs = &world.Get<JobSystem>();
    world.AddHook(Phase::Physics, [this, &world] { Step(world.time().DeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() = default;

float PhysicsWorld::FixedTimeStep() const { return impl_->fixedStep; }

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    assert(seconds > 0 && "a physics step lasts some time");
    impl_->fixedStep = seconds;
    for (int id : impl_->moving) {
        Body& b = impl_->bodies[id];
        b.rigid->setDamping(DragToDamping(b.rigidbody->Drag(), seconds), 0);
    }
}

Vector3 PhysicsWorld::Gravity() const { return Vec(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->dynamics.setGravity(Bt(gravity));
    // Bullet skips sleeping bodies; they must fall the new way when they wake.
    for (int id : impl_->moving) {
        Body& b = impl_->bodies[id];
        if (b.rigidbody->UseGravity()) b.rigid->setGravity(Bt(gravity));
    }
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->dynamics.getSolverInfo().m_numIterations = std::max(1, iterations);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    return (impl_->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    auto& masks = impl_->layerMasks;
    masks[a] = collide ? masks[a] | (1u << b) : masks[a] & ~(1u << b);
    masks[b] = collide ? masks[b] | (1u << a) : masks[b] & ~(1u << a);
    for (Body& body : impl_->bodies) {
        if (body.collider) impl_->Reinsert(body);
    }
}

std::optional<RaycastHit> PhysicsWorld::Impl::Raycast(const RayQuery& q, bool triggers, int slot) {
    const float length = glm::length(q.direction);
    if (!(length > 0) || !(q.maxDistance > 0)) return std::nullopt;
    const float reach = std::min(q.maxDistance, kMaxRayLength);
    const btVector3 from = Bt(q.origin);
    const btVector3 to = Bt(q.origin + q.direction * (reach / length));
    ClosestRay ray(from, to, static_cast<int>(q.mask.bits), triggers);
    RayWalk walk(from, to, ray);
    btAlignedObjectArray<const btDbvtNode*>& stack = Slot(slot).rayStack;
    for (const btDbvt& tree : broadphase.m_sets)
        tree.rayTestInternal(tree.m_root, from, to, walk.inverse, walk.signs, walk.lambdaMax, btVector3(0, 0, 0),
                             btVector3(0, 0, 0), stack, walk);
    if (!ray.hasHit()) return std::nullopt;
    return RaycastHit{.point = Vec(ray.m_hitPointWorld),
                      .normal = Vec(ray.m_hitNormalWorld),
                      .distance = ray.m_closestHitFraction * reach,
                      .collider = bodies[static_cast<std::size_t>(ray.m_collisionObject->getUserIndex())].collider};
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask mask) const {
    return impl_->Raycast({origin, direction, maxDistance, mask}, queriesHitTriggers, JobSystem::CurrentSlot());
}

void PhysicsWorld::RaycastBatch(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits) const {
    assert(hits.size() >= rays.size() && "one result per ray");
    // Small pieces even out threads that start late or are held up; a piece of fewer rays costs
    // more in handing out than it saves.
    constexpr std::size_t kFewest = 8, kPiecesPerSlot = 8;
    const std::size_t slots = static_cast<std::size_t>(impl_->jobs->Slots());
    const std::size_t grain = std::max(kFewest, rays.size() / (kPiecesPerSlot * slots));
    impl_->jobs->ParallelFor(rays.size(), grain, [&](std::size_t begin, std::size_t end, int slot) {
        for (std::size_t i = begin; i < end; ++i) hits[i] = impl_->Raycast(rays[i], queriesHitTriggers, slot);
    });
}

// Each slot is used by one thread at a time, so making a slot's state races with nothing.
QuerySlot& PhysicsWorld::Impl::Slot(int slot) {
    std::unique_ptr<QuerySlot>& kept = querySlots[static_cast<std::size_t>(slot)];
    if (!kept) kept = std::make_unique<QuerySlot>();
    return *kept;
}

void PhysicsWorld::Impl::Overlap(const OverlapQuery& q, bool triggers, std::vector<Collider*>& found, int slot) {
    found.clear();
    btBoxShape box(Bt(glm::max(glm::abs(q.halfExtents), Vector3(kMinExtent))));
    btSphereShape sphere(std::max(std::fabs(q.radius), kMinExtent));
    btCollisionObject query;
    if (q.shape == OverlapQuery::Shape::Box) {
        query.setCollisionShape(&box);
        query.setWorldTransform(btTransform(Bt(q.rotation), Bt(q.center)));
    } else {
        query.setCollisionShape(&sphere);
        query.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(q.center)));
    }
    btVector3 low, high;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), low, high);
    OverlapWalk walk(query, dynamics.getDispatchInfo(), Slot(slot), bodies, static_cast<int>(q.mask.bits), triggers,
                     found);
    broadphase.aabbTest(low, high, walk);
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
}

void PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::vector<Collider*>& found,
                              LayerMask mask) const {
    const OverlapQuery query{.shape = OverlapQuery::Shape::Box, .center = center, .halfExtents = halfExtents,
                             .rotation = rotation, .mask = mask};
    impl_->Overlap(query, queriesHitTriggers, found, JobSystem::CurrentSlot());
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, LayerMask mask) const {
    const OverlapQuery query{.shape = OverlapQuery::Shape::Sphere, .center = center, .radius = radius, .mask = mask};
    impl_->Overlap(query, queriesHitTriggers, found, JobSystem::CurrentSlot());
}

void PhysicsWorld::OverlapBatch(std::span<const OverlapQuery> queries, std::span<std::vector<Collider*>> found) const {
    assert(found.size() >= queries.size() && "one list per query");
    impl_->jobs->ParallelFor(queries.size(), 1, [&](std::size_t begin, std::size_t end, int slot) {
        for (std::size_t i = begin; i < end; ++i) impl_->Overlap(queries[i], queriesHitTriggers, found[i], slot);
    });
}

int PhysicsWorld::BodyCount() const { return impl_->bodyCount; }

void PhysicsWorld::Step(float seconds) {
    impl_->PushMovedPoses();
    const int steps = impl_->TakeSteps(seconds);
    for (int i = 0; i < steps; ++i) impl_->dynamics.stepSimulation(impl_->fixedStep, 0);
    if (steps > 0) impl_->PullMovedBodies();
}

// ----- colliders and rigid bodies ---------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    std::optional<ColliderShape> shape = collider.Shape();
    if (!shape) return;
    if (!IsFinite(*shape)) {
        Log::Error("PHYSICS: '" + collider.gameObject().Path() +
                   "' has a collider whose size is not a number; it collides with nothing");
        return;
    }
    Impl& w = *impl_;
    const int id = w.NewBody();
    Body& b = w.bodies[id];
    b.collider = &collider;
    b.object = &collider.gameObject();
    b.local = *shape;
    w.poses.Clear();
    b.pose = w.poses.Of(*b.object);
    w.Reshape(b);
    b.rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, b.shape.get()));
    b.rigid->setUserIndex(id);
    b.watch = static_cast<int>(w.watched.size());
    w.watched.push_back({.object = b.object, .placed = w.poses.PlacementOf(*b.object), .body = id});
    collider.body_ = id;
    b.rigidbody = w.FreeRigidbodyOn(*b.object);
    if (b.rigidbody) b.rigidbody->body_ = id;
    w.Configure(b);
    w.Insert(b);
    ++w.bodyCount;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.body_ < 0) return;
    Impl& w = *impl_;
    const int id = collider.body_;
    Body& b = w.bodies[id];
    if (b.rigidbody) b.rigidbody->body_ = -1;
    w.dynamics.removeRigidBody(b.rigid.get());
    std::erase(w.moving, id);
    w.watched[b.watch] = w.watched.back();
    w.bodies[w.watched[b.watch].body].watch = b.watch;
    w.watched.pop_back();
    b.rigid.reset();
    w.ReleaseShape(b);
    b = Body{};
    w.freeBodies.push_back(id);
    collider.body_ = -1;
    --w.bodyCount;
}

void PhysicsWorld::Rebuild(Collider& collider) {
    const std::optional<ColliderShape> shape = collider.Shape();
    if (collider.body_ < 0 || !shape || !IsFinite(*shape)) {
        Remove(collider);
        Add(collider);
        return;
    }
    Body& b = impl_->bodies[collider.body_];
    b.local = *shape;
    impl_->Reinsert(b);
}

void PhysicsWorld::Attach(Rigidbody& rigidbody) {
    const Collider* driven = nullptr;
    for (const auto& component : rigidbody.gameObject().Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (!collider || collider->body_ < 0) continue;
        if (driven) {
            WarnSecondCollider(rigidbody.gameObject());
            break;
        }
        driven = collider;
    }
    if (!driven) return;
    Body& b = impl_->bodies[driven->body_];
    b.rigidbody = &rigidbody;
    rigidbody.body_ = driven->body_;
    impl_->Reinsert(b);
}

void PhysicsWorld::Detach(Rigidbody& rigidbody) {
    if (rigidbody.body_ < 0) return;
    Body& b = impl_->bodies[rigidbody.body_];
    b.rigidbody = nullptr;
    rigidbody.body_ = -1;
    impl_->Reinsert(b);
}

void PhysicsWorld::Reconfigure(int body) { impl_->Reinsert(impl_->bodies[body]); }

Vector3 PhysicsWorld::BodyVelocity(int body) const { return Vec(impl_->bodies[body].rigid->getLinearVelocity()); }

void PhysicsWorld::SetBodyVelocity(int body, Vector3 velocity) {
    Body& b = impl_->bodies[body];
    if (b.motion != Motion::Dynamic) return;
    b.rigid->setLinearVelocity(Bt(velocity));
    b.rigid->activate();
}

void PhysicsWorld::AddBodyForce(int body, Vector3 force, ForceMode mode) {
    Body& b = impl_->bodies[body];
    if (b.motion != Motion::Dynamic) return;
    btRigidBody& r = *b.rigid;
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralImpulse(Bt(force * impl_->fixedStep));
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(Bt(force));
            break;
        case ForceMode::VelocityChange:
            r.setLinearVelocity(r.getLinearVelocity() + Bt(force) * r.getLinearFactor());
            break;
    }
    r.activate();
}

void PhysicsWorld::SetBodySleeping(int body, bool sleeping) {
    Body& b = impl_->bodies[body];
    if (b.motion != Motion::Dynamic) return;
    btRigidBody& r = *b.rigid;
    if (sleeping) {
        r.setLinearVelocity({0, 0, 0});
        r.setAngularVelocity({0, 0, 0});
        r.forceActivationState(ISLAND_SLEEPING);
    } else {
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    }
}

bool PhysicsWorld::IsBodySleeping(int body) const {
    const Body& b = impl_->bodies[body];
    return b.motion == Motion::Dynamic && b.rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
