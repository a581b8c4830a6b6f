#pragma once
// Application-wide single-instance holders. `class GameManager : public Singleton<GameManager>`
// gives GameManager one registered holder that survives scene loads; `Instance()` finds or
// creates it and is never empty. A duplicate holder's object is removed silently.

#include <mutex>
#include <string>

#include "platform/core/core.h"

template <class T>
class Singleton : public engine::Component {
public:
    /// Set by the destroyed step of any holder of T; never reset.
    static inline bool isApplicationQuitting = false;

    /// The registered holder; finds one in the scene or creates "[SINGLETON] <full type name>".
    static T& Instance() {
        std::lock_guard guard(_lock);
        if (!_instance) {
            engine::World& world = engine::World::Current();
            _instance = world.FindFirst<T>();
            if (!_instance) {
                engine::SceneObject& object =
                    world.CreateObject("[SINGLETON] " + std::string(T::kTypeName));
                _instance = &object.AddComponent<T>();
            }
            world.KeepAlive(_instance->gameObject());
        }
        return *_instance;
    }

    /// Creation step: registers this holder, or removes a duplicate's object.
    void Awake() override {
        if (!_instance) {
            _instance = GetComponent<T>();
            world().KeepAlive(gameObject());
        } else if (!_instance.Is(static_cast<T*>(this))) {
            world().Destroy(gameObject());
        }
    }

    /// Destroyed step.
    void OnDestroy() override { isApplicationQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    // Recursive, as a monitor is: a holder created inside Instance may reach Instance again.
    static inline std::recursive_mutex _lock;
};
