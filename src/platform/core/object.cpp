#include "platform/core/object.h"

namespace engine {

Object::Object() {
    if (freeSlots_.empty()) {
        slot_ = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot_].object = this;
    generation_ = slots_[slot_].generation;
}

Object::~Object() {
    SlotEntry& entry = slots_[slot_];
    entry.object = nullptr;
    if (++entry.generation == 0) entry.generation = 1;  // 0 is reserved for "never set"
    freeSlots_.push_back(slot_);
}

}  // namespace engine
