/*
 * Runs one game world: it holds the tree of objects, and Step takes them through a frame in a
 * fixed order, from advancing time through starts, updates, sequences and delayed calls to
 * destructions and rendering. Callbacks may add or destroy things midway, so starts and
 * destructions are queued and a destroyed component leaves a null in `components_`. The type
 * caches and update lists refer to components by their slot in that table; CompactComponents
 * closes the gaps and renumbers the slots after a batch of destructions. Creating or stepping a
 * world makes it the current one.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"

namespace engine {
namespace {
World* current = nullptr;
std::vector<World*> living;  // in the order they were made
// Game time is a sum of frame steps; a wait that ends "on" a frame must not slip to the next
// one because of rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() {
    // Room for a busy frame's starts and destructions, so that queueing them in play never allocates.
    constexpr std::size_t kQueuedAhead = 64;
    for (auto* queue : {&startQueue_, &startsRunning_}) queue->reserve(kQueuedAhead);
    for (auto* queue : {&destroyQueue_, &destroysRunning_}) queue->reserve(kQueuedAhead);
    living.push_back(this);
    current = this;
}

World::~World() {
    MakeCurrent();  // what the objects' last steps reach is this world's
    // Keeps RunDestructions from building a scene that is still waiting to be loaded. Roots then
    // go newest first, until none is left, including those made by an OnDestroy on the way.
    tearingDown_ = true;
    while (!roots_.empty()) DestroyNow(*roots_.back());
    RunDestructions();
    for (RunningSequence& s : sequences_) s.stopped = true;
    SweepSequences();
    delayedCalls_.clear();
    while (!services_.empty()) services_.pop_back();  // newest first: later services use older ones
    std::erase(living, this);
    // The newest world still living takes over, so Current keeps working for the others when a
    // temporary world ends.
    if (current == this) current = living.empty() ? nullptr : living.back();
}

World& World::Current() {
    assert(current && "no world is running");
    return *current;
}

bool World::Exists() { return current != nullptr; }

void World::MakeCurrent() { current = this; }

// The object belongs to its parent's list or to `roots_` and is freed by Delete. A child takes
// over its parent's active state here; its components are woken separately by Awaken.
SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    MakeCurrent();  // its components join this world's table
    auto* object = new SceneObject(*this, std::move(name));
    if (parent) {
        object->parent_ = parent;
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    return *object;
}

void World::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // The flag keeps an object from being queued twice. The object stays alive and usable until
    // RunDestructions reaches the queue.
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.emplace_back(&component);
}

void World::Awaken(SceneObject& object) {
    if (!object.activeInHierarchy_) return;
    // By index, because an Awake may add components or children. Components already awake are
    // skipped, so calling this again wakes only the new ones. The active state is tested again
    // after Wake, since Awake may have deactivated the object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awake_) continue;
        Wake(c);
        if (c.enabled_ && object.activeInHierarchy_) Enable(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) Awaken(*object.children_[i]);
}

void World::KeepAlive(SceneObject& object) {
    // A scene change looks at the flag on roots only, so keeping any object keeps its whole tree.
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keepAlive_ = true;
}

// Only stores the builder, and a later call replaces an earlier one. The change of scene happens
// in RunDestructions, when no update or sequence of this step is running.
void World::LoadScene(std::function<void(World&)> build) { sceneToLoad_ = std::move(build); }

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // For "a/b/c" the root must be named "a" and is then asked for "b/c". Roots may share a name:
    // if the first "a" has no such child, the next one is tried.
    for (SceneObject* root : roots_) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::Step(float unscaledDelta) {
    MakeCurrent();
    // Time goes first, because the sequences compare their wake frame and wake time with the new
    // values. Destructions come after the late updates and before Render, so what was destroyed
    // this frame is no longer in the tree when it is drawn.
    time_.Advance(unscaledDelta);
    RunHooks(Phase::Input);
    RunStarts();
    RunUpdates(false);
    RunSequences();
    RunDelayedCalls();
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Physics);
    RunHooks(Phase::Followers);
    RunUpdates(true);
    RunDestructions();
    RunHooks(Phase::Render);
}

void World::Run(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

void World::SendApplicationPause(bool paused) {
    MakeCurrent();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awake_ && c->object_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    MakeCurrent();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awake_ && c->object_->activeInHierarchy_) c->OnApplicationQuit();
    }
}

void World::AddHook(Phase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void World::RunHooks(Phase phase) {
    auto& hooks = hooks_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void World::Register(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    // Each component enters both update lists at first; RunUpdates drops it from a list once a
    // call has shown that it has nothing to do there.
    for (auto& list : updating_) list.push_back({&component, &component, component.registryIndex_});
    for (const auto& cache : typeCaches_) {
        if (void* asType = cache->cast(&component)) cache->all.push_back({&component, asType, component.registryIndex_});
    }
}

// The first request for a type scans the whole table; from then on Register extends the list.
// Entries of destroyed components stay until the next compaction, so callers need IsLiveAndActive.
// The caches are held by pointer, so the returned list stays in place when another type is added.
const std::vector<World::TypedComponent>& World::ComponentsOfType(std::type_index type,
                                                                    void* (*cast)(Component*)) const {
    for (const auto& cache : typeCaches_) {
        if (cache->type == type) return cache->all;
    }
    auto cache = std::make_unique<TypeCache>(TypeCache{type, cast, {}});
    for (Component* c : components_) {
        if (!c) continue;
        if (void* asType = cast(c)) cache->all.push_back({c, asType, c->registryIndex_});
    }
    typeCaches_.push_back(std::move(cache));
    return typeCaches_.back()->all;
}

bool World::IsLiveAndActive(const TypedComponent& entry) const {
    // A destroyed component's slot reads null (or, once compacted, the entry is gone), so the
    // component itself is only looked at while it lives.
    return components_[entry.slot] == entry.component && entry.component->enabled_ &&
           entry.component->object_->activeInHierarchy_;
}

void World::QueueStart(Component& component) {
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.emplace_back(&component);
}

void World::Wake(Component& component) {
    // Set before the call, so that an Awaken reached from within Awake does not wake the component
    // a second time.
    component.awake_ = true;
    component.Awake();
}

void World::Enable(Component& component) {
    if (component.enabledCalled_) return;
    // The flag pairs the callbacks: OnEnable runs once until Disable has run, and OnDisable only
    // after an OnEnable.
    component.enabledCalled_ = true;
    component.OnEnable();
    QueueStart(component);
}

void World::Disable(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    component.OnDisable();
}

void World::RunStarts() {
    // The queue being run and the one that Start calls fill take turns, each keeping its room.
    startsRunning_.swap(startQueue_);
    for (const Ref<Component>& ref : startsRunning_) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even if the component is skipped below: one that is disabled now can then be
        // queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startsRunning_.clear();
}

void World::RunUpdates(bool late) {
    std::vector<TypedComponent>& list = updating_[late ? 1 : 0];
    const std::size_t count = list.size();  // by index: an update may add components
    bool droppedOut = false;  // some component turned out to have no Update (or LateUpdate)
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i].component;
        // The slot is compared first, because a destroyed component must not be looked at. A
        // component added in this frame has not had its Start yet, so it waits here too.
        if (components_[list[i].slot] != c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
        droppedOut = droppedOut || (late ? c->noLateUpdate_ : c->noUpdate_);
    }
    if (!droppedOut) return;
    std::erase_if(list, [&](const TypedComponent& e) {
        return components_[e.slot] == e.component && (late ? e.component->noLateUpdate_ : e.component->noUpdate_);
    });
}

void World::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.Release();
    if (!owner.object_->activeInHierarchy_) {
        Log::Error("StartSequence: '" + owner.object_->Path() +
                   "' is inactive; activate it before starting a sequence on it");
        handle.destroy();
        return;
    }
    // Listed before its first step, so that a StopSequences called from that step finds it. The
    // step itself runs at once, up to the first suspension, before StartSequence returns.
    sequences_.push_back({Ref<Component>(&owner), handle});
    Resume(handle);
}

void World::Resume(Sequence::Handle handle) {
    handle.resume();
    if (handle.done()) return;
    auto& promise = handle.promise();
    // With game time 2.0 in frame 10, Wait{0.5} gives wake time 2.5 and wake frame 11. NextFrame
    // gives 2.0 and 11, so the frame number alone holds it back, and it goes on even while game
    // time is frozen.
    promise.wakeTime = time_.Now() + promise.waitSeconds;
    promise.wakeFrame = time_.FrameCount() + 1;
}

void World::StopSequences(const Component& owner) {
    for (RunningSequence& s : sequences_) {
        // Only marked, because a sequence may stop itself while it runs and a running coroutine
        // must not be destroyed. SweepSequences frees it later.
        if (s.owner.Is(&owner)) s.stopped = true;
    }
}

void World::RunSequences() {
    // A wait until 2.5 ends in a frame at 2.4999995, since adding 1e-6 takes it past the mark.
    // Sequences started during the loop are visited too, but their wake frame is the next one.
    const double now = time_.Now() + kTimeEpsilon;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence& s = sequences_[i];
        if (s.stopped || !s.owner || s.handle.done()) continue;
        const auto& promise = s.handle.promise();
        if (time_.FrameCount() < promise.wakeFrame || now < promise.wakeTime) continue;
        Resume(s.handle);  // by value: the vector may grow while it runs
    }
    SweepSequences();
}

void World::SweepSequences() {
    std::erase_if(sequences_, [](RunningSequence& s) {
        if (!s.stopped && s.owner && !s.handle.done()) return false;
        // A finished coroutine stays suspended at its end, so its frame has to be freed here, as
        // for one that was stopped or lost its owner.
        s.handle.destroy();
        return true;
    });
}

void World::AddDelayedCall(Component& owner, std::string method, float delay) {
    delayedCalls_.push_back({Ref<Component>(&owner), std::move(method), time_.Now() + delay});
}

void World::RunDelayedCalls() {
    const double now = time_.Now() + kTimeEpsilon;
    for (std::size_t i = 0; i < delayedCalls_.size();) {
        if (delayedCalls_[i].owner && now < delayedCalls_[i].time) {
            ++i;
            continue;
        }
        // Taken out of the list before it runs, since the method may add calls and move the
        // entries. The index stays, because the next entry has slid into this place. Calls due in
        // the same frame run in the order they were added, not by due time.
        DelayedCall call = std::move(delayedCalls_[i]);
        delayedCalls_.erase(delayedCalls_.begin() + static_cast<std::ptrdiff_t>(i));
        if (Component* c = call.owner.Get()) c->CallMethod(call.method);
    }
}

void World::RunDestructions() {
    // The batch being destroyed and the one that OnDestroy calls fill take turns, each keeping
    // its room.
    while (!destroyQueue_.empty()) {
        destroysRunning_.swap(destroyQueue_);
        for (const Ref<Object>& ref : destroysRunning_) {
            // Null if the target already went with its parent earlier; both casts then give null
            // and the entry is passed over.
            Object* target = ref.Get();
            if (auto* object = dynamic_cast<SceneObject*>(target))
                DestroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyNow(*component);
        }
        destroysRunning_.clear();
    }
    CompactComponents();
    if (!sceneToLoad_ || tearingDown_) return;
    // Moved out first, so that a LoadScene called while the scene is built is stored as a new
    // request. The RunDestructions at the end then carries it out, along with any destructions
    // queued meanwhile.
    auto build = std::move(sceneToLoad_);
    sceneToLoad_ = nullptr;
    // A copy, because DestroyNow removes each root from `roots_`.
    std::vector<SceneObject*> doomed;
    std::copy_if(roots_.begin(), roots_.end(), std::back_inserter(doomed),
                 [](SceneObject* root) { return !root->keepAlive_; });
    for (SceneObject* root : doomed) DestroyNow(*root);
    CompactComponents();
    build(*this);
    RunDestructions();
}

// Runs the callbacks while the whole tree still exists, so they can reach parents and children. A
// parent is disabled before its children, but its OnDestroy comes after theirs. Components that
// never woke get no OnDestroy.
void World::TearDown(SceneObject& object) {
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        Disable(c);
        StopSequences(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awake_) c.OnDestroy();
    }
}

void World::DestroyNow(SceneObject& object) {
    TearDown(object);
    Unlink(object);
    Delete(object);
}

// Children first, so no child outlives its parent even for a moment.
void World::Delete(SceneObject& object) {
    for (SceneObject* child : object.children_) Delete(*child);
    // The slots are cleared while the components still exist, as their index is read from them.
    for (const auto& c : object.components_) components_[c->registryIndex_] = nullptr;
    componentsDirty_ = true;
    delete &object;
}

void World::DestroyNow(Component& component) {
    Disable(component);
    StopSequences(component);
    if (component.awake_) component.OnDestroy();
    components_[component.registryIndex_] = nullptr;
    componentsDirty_ = true;
    auto& list = component.object_->components_;
    // Frees the component, so nothing may use it after this line; its slot and its object's list
    // had to be read before.
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::Unlink(SceneObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    std::erase(siblings, &object);
    object.parent_ = nullptr;
}

void World::CompactComponents() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    const auto eachList = [&](auto&& f) {
        for (const auto& cache : typeCaches_) f(cache->all);
        for (auto& list : updating_) f(list);
    };
    // Entries of destroyed components must go while the old slots still hold, since the last pass
    // reads through each entry's component. For a table A, null, C, the entry of C has slot 2;
    // closing the gap puts C at index 1, and its entry then takes slot 1.
    eachList([&](std::vector<TypedComponent>& list) {
        std::erase_if(list, [&](const TypedComponent& e) { return components_[e.slot] != e.component; });
    });
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    eachList([](std::vector<TypedComponent>& list) {
        for (TypedComponent& e : list) e.slot = e.component->registryIndex_;
    });
}

}  // namespace engine
