#pragma once
// Multicast handler lists. Adding a handler appends it (twice means it is called twice);
// invoking an empty list does nothing. A handler added with its owning object is skipped once
// that object is destroyed, so a list never calls into a dead component.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class... Args>
class Callback {
public:
    using Handler = std::function<void(Args...)>;

    /// Appends a free handler; the id removes it again.
    std::uint64_t Add(Handler handler) { return Append(std::move(handler), {}, 0); }
    /// Appends `object->method`; skipped when `object` is gone, removed by `Remove(object, method)`.
    template <class T>
    std::uint64_t Add(T* object, void (T::*method)(Args...)) {
        return Append([object, method](Args... args) { (object->*method)(args...); },
                      Ref<Object>(object), MethodKey(method));
    }
    void Remove(std::uint64_t id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the last added `object->method`, as delegate subtraction does.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const Ref<Object> owner(object);
        const std::uintptr_t key = MethodKey(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->owner == owner && it->methodKey == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    int Count() const { return static_cast<int>(handlers_.size()); }

    /// Calls every handler in the order added; handlers added meanwhile wait for the next call.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        Ref<Object> owner;
        bool owned;
        std::uintptr_t methodKey;
    };
    template <class M>
    static std::uintptr_t MethodKey(M method) {
        // Member pointers are compared by their bytes; enough for "the same method of the same class".
        std::uintptr_t key = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        for (std::size_t i = 0; i < sizeof(method); ++i) key = key * 131 + bytes[i];
        return key;
    }
    std::uint64_t Append(Handler handler, Ref<Object> owner, std::uintptr_t key) {
        const bool owned = static_cast<bool>(owner);
        handlers_.push_back({++lastId_, std::move(handler), owner, owned, key});
        return lastId_;
    }
    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
