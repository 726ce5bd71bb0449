/*
 * Hands out generation-checked slots, reusing the latest freed one before growing the list.
 */
#include "platform/handle.h"

namespace platform {

Handles::Id Handles::acquire(void* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void Handles::release(Id id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    HandleSlot& s = slots_[id.index];
    // Releasing an id twice stops here, so a slot cannot enter free_ twice and be given to two
    // targets.
    if (s.generation != id.generation) return;
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace platform
