/*
 * Keeps the scene tree and tells the world when components wake, enable or disable. An object is
 * active in the hierarchy when its own flag and its parent's effective state are both on;
 * SetActive and SetParent recompute this through RefreshActive, which walks down the subtree.
 * Attach takes a newly added component through the same wake-then-enable steps.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result leaves the descendants unchanged too, so the walk stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: an Awake or OnEnable may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            if (!c.awake_) world_.Wake(c);
            // The active state is tested again because Awake may have switched the object off.
            if (c.enabled_ && activeInHierarchy_) world_.Enable(c);
        } else {
            world_.Disable(c);
            world_.StopSequences(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        assert(p != this && "SetParent: an object cannot become its own descendant");
        // With asserts compiled out the move is refused here, before anything has changed.
        if (p == this) return;
    }
    // Read before relinking, since the world values depend on the parent.
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 scale = transform.LossyScale();

    world_.Unlink(*this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        world_.roots_.push_back(this);
    transform.Moved();

    if (keepWorld) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3.
        transform.SetLocalScale(parent ? SafeDivide(scale, parent->transform.LossyScale()) : scale);
    }
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// "Menu/Start" finds Menu among the children, then Start below it. Among siblings of one name the
// first is taken and the others are not tried; an empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const auto& kids = at->children_;
        auto it = std::find_if(kids.begin(), kids.end(),
                               [&](const SceneObject* c) { return c->name == head; });
        if (it == kids.end()) return nullptr;
        at = *it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

void SceneObject::Attach(std::unique_ptr<Component> component, bool wake) {
    Component& c = *component;
    assert(c.TableSerial() == world_.Objects().Serial() &&
           "a component joins the current world's table: make its object's world current first");
    // Set before Register and Wake, because a component reaches its world and transform through
    // its owner.
    c.object_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
    if (!wake || !activeInHierarchy_) return;
    world_.Wake(c);
    if (c.enabled_ && activeInHierarchy_) world_.Enable(c);
}

}  // namespace engine
