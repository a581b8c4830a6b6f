/*
 * Hands out table slots to objects and takes them back, raising a slot's generation on each return
 * so that handles to the previous occupant stop matching.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {
namespace {
std::uint32_t lastSerial = 0;
}  // namespace

// The first serial is 1, which leaves 0 for objects in no table.
ObjectTable::ObjectTable() : serial_(++lastSerial) { live_.push_back(this); }

ObjectTable::~ObjectTable() {
    std::erase(live_, this);
    for (const SlotEntry& entry : slots_) {
        // An object that outlives its table must not try to return its slot.
        if (entry.object) entry.object->table_ = nullptr;
    }
}

std::uint32_t ObjectTable::Add(Object& object) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        freeSlots_.reserve(slots_.capacity());  // freeing a slot never allocates
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot].object = &object;
    return slot;
}

void ObjectTable::Remove(std::uint32_t slot) {
    SlotEntry& entry = slots_[slot];
    entry.object = nullptr;
    // A handle holding generation 1 fails once the slot moves to 2, even after a new object takes
    // the slot.
    if (++entry.generation == 0) entry.generation = 1;  // 0 is reserved for "never set"
    freeSlots_.push_back(slot);
}

Object::Object() : table_(World::Exists() ? &World::Current().Objects() : nullptr) {
    if (!table_) return;
    slot_ = table_->Add(*this);
    generation_ = table_->slots_[slot_].generation;
}

Object::~Object() {
    if (table_) table_->Remove(slot_);
}

}  // namespace engine
