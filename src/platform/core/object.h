#pragma once
// Every scene object and component is an `Object` with a slot in its world's object table; a
// `Ref<T>` names the table, the slot and its generation. Destroying the object bumps the
// generation, so every handle to it reads empty from then on: the alive test is a compare or
// two, in constant time. Handles stay valid until the object is destroyed; reading one after
// that, or after its world has ended, gives empty.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

/// The slots of one world's objects. Each table has a serial number never given to another in
/// the process, so a handle from a world that has ended never names an object of a later one.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    std::uint32_t Serial() const { return serial_; }
    /// The live object of the table numbered `serial` in `slot` with `generation`, or null.
    static Object* Lookup(std::uint32_t serial, std::uint32_t slot, std::uint32_t generation) {
        for (const ObjectTable* table : live_) {
            if (table->serial_ == serial) return table->At(slot, generation);
        }
        return nullptr;
    }

private:
    friend class Object;
    struct SlotEntry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    Object* At(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const SlotEntry& entry = slots_[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    /// Gives `object` a free slot; returns the slot.
    std::uint32_t Add(Object& object);
    void Remove(std::uint32_t slot);

    // The tables of the worlds alive now (ordinarily one), for handles to find theirs.
    static inline std::vector<const ObjectTable*> live_;
    std::uint32_t serial_;
    std::vector<SlotEntry> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

class Object {
public:
    /// Joins the object table of the current world; made with no world running (a component
    /// read only to check a content file), the object has no slot and its handles read empty.
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The serial of the table the object is in; 0 when it is in none.
    std::uint32_t TableSerial() const { return table_ ? table_->Serial() : 0; }
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

private:
    friend class ObjectTable;
    ObjectTable* table_;  // null once the table has ended before the object
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// A weak, generation-checked handle. `operator bool` is the alive test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            table_ = object->TableSerial();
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
        return static_cast<T*>(ObjectTable::Lookup(table_, slot_, generation_));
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
        return a.table_ == b.table_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    bool Is(const T* object) const { return object && Get() == object; }

private:
    std::uint32_t table_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never pointed anywhere
};

}  // namespace engine
