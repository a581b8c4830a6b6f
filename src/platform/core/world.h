#pragma once
// The running scene: owns every scene object and the run's state (the object table, game time,
// the random generator and, through its services, the saved values), steps the frame, defers
// destruction, loads scenes and keeps chosen objects alive across loads. Several worlds may live
// side by side; the current one (`World::Current()`) is the one used last, and code with no
// world at hand (new objects joining a table, static game helpers) uses it. Platform
// modules plug into the frame as services with hooks at fixed phases.
//
// Frame order (Step):
//   1. Input hooks (events and touch)
//   2. Start of components enabled since the last frame (Awake/OnEnable ran at creation)
//   3. Update
//   4. Timed sequences, then delayed calls
//   5. Tween hooks
//   6. Physics hooks (fixed steps)
//   7. Follower hooks
//   8. LateUpdate
//   9. Pending destructions (OnDisable, OnDestroy), then a requested scene load
//  10. Render hooks

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace engine {

enum class Phase { Input, Tweens, Physics, Followers, Render, Count };

template <class T>
class ActiveComponents;

/// A per-world module (physics, tweens, audio, ...), created on first use, destroyed after every
/// scene object of its world.
class Service {
public:
    virtual ~Service() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world: of those alive, the one that last ran a frame, created an object, was
    /// made or was made current; asserts that there is one.
    static World& Current();
    static bool Exists();
    /// Makes this the world that new objects join and that code without a world at hand uses
    /// (Step, CreateObject and the application messages do it themselves).
    void MakeCurrent();

    /// This world's game time.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// This world's random generator.
    Random& random() { return random_; }
    /// The slots that this world's objects' handles name.
    ObjectTable& Objects() { return objects_; }

    /// Creates an active, empty object under `parent` (null: at the scene root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Removes the object, its components and its children at the end of this frame.
    void Destroy(SceneObject& object);
    /// Removes one component at the end of this frame.
    void Destroy(Component& component);
    /// Wakes every component at and below `object` that has not woken yet and whose object is
    /// active: Awake, then OnEnable, component by component in hierarchy order.
    void Awaken(SceneObject& object);
    /// Keeps a root object (or the root above it) when a scene is loaded.
    void KeepAlive(SceneObject& object);
    /// At the end of this frame, destroys every object not kept alive, then calls `build`.
    void LoadScene(std::function<void(World&)> build);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// The object at a slash-separated path from a root ("Canvas/Menu/StartButton"), or null.
    SceneObject* Find(std::string_view path) const;
    /// First component of type T on an active object, in scene order, or null.
    template <class T>
    T* FindFirst() const;
    /// Every enabled component of type T on active objects, in creation order, as a view that is
    /// read while it is iterated (components added meanwhile are left out). Cheap enough for every
    /// frame: once a type has been asked for, its list is kept up to date as components are added
    /// and removed, and nothing is copied.
    template <class T>
    ActiveComponents<T> FindAll() const;

    /// Runs one frame of `unscaledDelta` seconds (see the frame order above).
    void Step(float unscaledDelta);
    /// Runs `frames` frames of `delta` seconds each.
    void Run(int frames, float delta);
    /// Tells every awake component that the application is pausing (true) or resuming (false).
    void SendApplicationPause(bool paused);
    /// Tells every awake component that the application is quitting.
    void SendApplicationQuit();

    /// The service of type S, created (with this world) on first use.
    template <class S>
    S& Get();
    /// Runs `hook` at `phase` of every frame, in the order added, until the world ends.
    void AddHook(Phase phase, std::function<void()> hook);

private:
    friend class SceneObject;
    friend class Component;
    template <class T>
    friend class ActiveComponents;
    struct RunningSequence {
        Ref<Component> owner;
        Sequence::Handle handle;
        bool stopped = false;  // destroyed at the next sweep, never while it may be running
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string method;
        double time;
    };

    void Register(Component& component);
    void QueueStart(Component& component);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void StartSequence(Component& owner, Sequence sequence);
    /// Runs a sequence up to its next suspension and sets when it may go on.
    void Resume(Sequence::Handle handle);
    void StopSequences(const Component& owner);
    void AddDelayedCall(Component& owner, std::string method, float delay);

    void RunHooks(Phase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunSequences();
    void RunDelayedCalls();
    void RunDestructions();
    void DestroyNow(SceneObject& object);
    /// Frees a torn-down object and everything below it.
    void Delete(SceneObject& object);
    void TearDown(SceneObject& object);
    void SweepSequences();
    void DestroyNow(Component& component);
    void Unlink(SceneObject& object);
    void CompactComponents();

    // First, so that it outlives every object and service.
    ObjectTable objects_;
    Time time_;
    Random random_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed until compacted
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startsRunning_;  // the queue RunStarts is going through
    std::vector<RunningSequence> sequences_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroysRunning_;  // room for the batch RunDestructions goes through
    std::function<void(World&)> sceneToLoad_;
    std::vector<std::function<void()>> hooks_[static_cast<int>(Phase::Count)];
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    /// A registered component that `TypeCache::cast` turns into the type, and its slot in
    /// `components_` (which reads null once it is destroyed, until the registry is compacted).
    struct TypedComponent {
        Component* component;
        void* asType;
        std::size_t slot;
    };
    struct TypeCache {
        std::type_index type;
        void* (*cast)(Component*);
        std::vector<TypedComponent> all;  // creation order
    };
    /// The list for a type, made with `cast` over every component the first time it is asked for.
    const std::vector<TypedComponent>& ComponentsOfType(std::type_index type, void* (*cast)(Component*)) const;
    bool IsLiveAndActive(const TypedComponent& entry) const;

    // The components whose Update (index 0) or LateUpdate (1) the frame still calls, in creation
    // order: one drops out once its type turns out to have none, so the loop walks only those
    // with work instead of every renderer and collider.
    std::vector<TypedComponent> updating_[2];
    bool componentsDirty_ = false;
    bool tearingDown_ = false;
    // Held by pointer: a view keeps reading its list while another type's list is added.
    mutable std::vector<std::unique_ptr<TypeCache>> typeCaches_;
};

template <class T>
class ActiveComponents {
public:
    class Iterator {
    public:
        T* operator*() const { return static_cast<T*>((*range_->all_)[at_].asType); }
        Iterator& operator++() {
            ++at_;
            SkipInactive();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class ActiveComponents;
        Iterator(const ActiveComponents& range, std::size_t at) : range_(&range), at_(at) { SkipInactive(); }
        void SkipInactive() {
            while (at_ < range_->end_ && !range_->world_->IsLiveAndActive((*range_->all_)[at_])) ++at_;
        }
        const ActiveComponents* range_;
        std::size_t at_;
    };

    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, end_); }
    bool empty() const { return begin() == end(); }
    std::size_t size() const {
        std::size_t count = 0;
        for (auto it = begin(); !(it == end()); ++it) ++count;
        return count;
    }

private:
    friend class World;
    ActiveComponents(const World& world, const std::vector<World::TypedComponent>& all)
        : world_(&world), all_(&all), end_(all.size()) {}
    const World* world_;
    const std::vector<World::TypedComponent>* all_;
    std::size_t end_;
};

template <class T>
T* World::FindFirst() const {
    for (SceneObject* root : roots_) {
        if (T* t = root->GetComponentInChildren<T>(false)) return t;
    }
    return nullptr;
}

template <class T>
ActiveComponents<T> World::FindAll() const {
    return ActiveComponents<T>(*this, ComponentsOfType(typeid(T), [](Component* c) -> void* { return ComponentCast<T>(c); }));
}

template <class S>
S& World::Get() {
    for (auto& [type, service] : services_) {
        if (type == std::type_index(typeid(S))) return static_cast<S&>(*service);
    }
    auto created = std::make_unique<S>(*this);
    S& ref = *created;
    services_.emplace_back(std::type_index(typeid(S)), std::move(created));
    return ref;
}

}  // namespace engine
