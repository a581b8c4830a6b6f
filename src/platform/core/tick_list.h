#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/object.h"

namespace engine {

/// Components that a world service ticks once per frame, in the order they joined. Entries are
/// handles: a destroyed component drops out by itself, and `Remove` is safe during a tick. One
/// that joins during a tick is first ticked in the next.
template <class T>
class TickList {
public:
    void Add(T& item) { items_.emplace_back(&item); }
    void Remove(T& item) {
        for (Ref<T>& entry : items_) {
            if (entry.Is(&item)) entry = nullptr;
        }
    }
    /// Calls `tick(item)` for every live item, then forgets the entries that emptied.
    template <class Fn>
    void Tick(Fn&& tick) {
        const std::size_t count = items_.size();  // by index: a tick may add items
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = items_[i].Get()) tick(*item);
        }
        std::erase_if(items_, [](const Ref<T>& entry) { return !entry; });
    }
    /// Items that are still alive.
    int Count() const {
        return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Ref<T>& entry) { return bool(entry); }));
    }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
