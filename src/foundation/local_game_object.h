#pragma once
// Scene-local single-instance holders. `class InputManager : public LocalGameObject<InputManager>`
// gives InputManager one registered holder that lives and dies with its scene; `Local()` finds
// it but never creates one and may be empty. A duplicate is removed with the error "DOUBLE LOCAL".

#include <mutex>

#include "platform/core/core.h"

template <class T>
class LocalGameObject : public engine::Component {
public:
    /// The registered holder, or the first in the scene; null when the scene holds none.
    static T* Local() {
        std::lock_guard guard(_lock);
        if (!_local) _local = engine::World::Current().FindFirst<T>();
        return _local.Get();
    }

    /// Creation step: registers this holder, or removes a duplicate's object.
    void Awake() override {
        if (!_local) {
            _local = GetComponent<T>();
        } else if (!_local.Is(static_cast<T*>(this))) {
            world().Destroy(gameObject());
            engine::Log::Error("DOUBLE LOCAL");
        }
    }

private:
    static inline engine::Ref<T> _local;
    static inline std::recursive_mutex _lock;
};
