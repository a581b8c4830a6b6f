#pragma once
// Every scene object and component is an `Object` with a slot in one process-wide table; a
// `Ref<T>` names a slot and its generation. Destroying the object bumps the generation, so every
// handle to it reads empty from then on: the alive test is one compare, in constant time.
// Handles stay valid until the object is destroyed; reading one after that gives empty.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    /// The live object in `slot` with `generation`, or null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= slots_.size()) return nullptr;
        const SlotEntry& entry = slots_[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }

private:
    struct SlotEntry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static inline std::vector<SlotEntry> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

/// A weak, generation-checked handle. `operator bool` is the alive test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null once it has been destroyed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(slot_, generation_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// The same object seen as a more derived type, or empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    /// Identity comparison: two handles to the same (possibly dead) object are equal.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    bool Is(const T* object) const { return object && Get() == object; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never pointed anywhere
};

}  // namespace engine
