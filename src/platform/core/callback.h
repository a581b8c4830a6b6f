#pragma once
// Multicast handler lists. Adding a handler appends it (twice means it is called twice);
// invoking an empty list does nothing. A handler added with its owning object is skipped once
// that object is destroyed, so a list never calls into a dead component.
// The list is shared with the calls going through it and copied only when it changes during
// one, so that a call allocates nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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
        std::erase_if(Edit(), [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the last added `object->method`, as delegate subtraction does.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const Ref<Object> owner(object);
        const std::uintptr_t key = MethodKey(method);
        const auto found = std::find_if(Handlers().rbegin(), Handlers().rend(), [&](const Entry& e) {
            return e.owner == owner && e.methodKey == key;
        });
        if (found == Handlers().rend()) return;
        std::vector<Entry>& handlers = Edit();
        handlers.erase(handlers.begin() + (std::distance(found, Handlers().rend()) - 1));
    }
    void Clear() { handlers_.reset(); }
    bool Empty() const { return Handlers().empty(); }
    int Count() const { return static_cast<int>(Handlers().size()); }

    /// Calls every handler in the order added, as the list was when the call began: handlers
    /// added meanwhile wait for the next call, removed ones are still called this time.
    void Invoke(Args... args) const {
        if (!handlers_) return;
        const std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
        for (const Entry& e : *snapshot) {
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
        Edit().push_back({++lastId_, std::move(handler), owner, owned, key});
        return lastId_;
    }
    const std::vector<Entry>& Handlers() const {
        static const std::vector<Entry> none;
        return handlers_ ? *handlers_ : none;
    }
    /// The list to change: this one, or a copy of it while a call is going through it.
    std::vector<Entry>& Edit() {
        if (!handlers_)
            handlers_ = std::make_shared<std::vector<Entry>>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
        return *handlers_;
    }
    std::shared_ptr<std::vector<Entry>> handlers_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
