#include "platform/core/object.h"

#include <vector>

namespace engine {
namespace {
struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct SlotTable {
    std::vector<SlotEntry> entries;
    std::vector<std::uint32_t> free;
};
SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.free.empty()) {
        slot_ = static_cast<std::uint32_t>(t.entries.size());
        t.entries.emplace_back();
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& entry = t.entries[slot_];
    entry.object = nullptr;
    if (++entry.generation == 0) entry.generation = 1;  // 0 is reserved for "never set"
    t.free.push_back(slot_);
}

Object* Object::Lookup(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    if (slot >= t.entries.size()) return nullptr;
    const SlotEntry& entry = t.entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace engine
