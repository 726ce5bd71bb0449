#pragma once
// The engine's one scheme for ids: a slot index and a generation. Object and component handles
// (handle.h) and routines (routine.h) take their ids from an IdPool, each pool holding the data of
// its slots beside their generations, so checking an id and reaching its data is one load. The
// physics world keys its colliders by their component handles.
//
// Invariants:
//  - indices start at one so that zero can represent null: a default id is never valid;
//  - releasing a slot moves its generation on, so every id handed out for it before reads as
//    stale, and a new occupant of the slot never revives an old id;
//  - generations are 32 bits and skip zero when they wrap (after 2^32 - 1 reuses of one slot);
//  - the most recently released slot is reused first; nothing allocates once the pool has grown.
// The pool does not reset a released slot's data: its owner clears what must not linger, and may
// keep capacity (a routine's name string) for the next occupant.
#include <cstdint>
#include <vector>

namespace platform {

struct PoolId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const PoolId&, const PoolId&) = default;
};

template <class T>
class IdPool {
public:
    PoolId acquire() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        return {index, slots_[index].generation};
    }

    // Returns false, changing nothing, for an id that is not (or no longer) valid.
    bool release(PoolId id) {
        if (!valid(id)) return false;
        uint32_t& g = slots_[id.index].generation;
        if (++g == 0) g = 1;
        free_.push_back(id.index);
        return true;
    }

    bool valid(PoolId id) const {
        return id.index != 0 && id.index < slots_.size() &&
               slots_[id.index].generation == id.generation;
    }
    // The slot's data when the id is valid, else null.
    T* find(PoolId id) { return valid(id) ? &slots_[id.index].value : nullptr; }
    const T* find(PoolId id) const { return valid(id) ? &slots_[id.index].value : nullptr; }

    // Slot by index, valid for 1 <= index < end(); its current id is id_of(index).
    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    PoolId id_of(uint32_t index) const { return {index, slots_[index].generation}; }
    uint32_t end() const { return static_cast<uint32_t>(slots_.size()); }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}};
    std::vector<uint32_t> free_;
};

}  // namespace platform
