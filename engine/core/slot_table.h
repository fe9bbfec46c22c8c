#pragma once
// SlotTable: values addressed by 64-bit ids made of a slot index (low 32
// bits) and the slot's generation (high 32 bits). A removed id never looks
// up again, and no id is handed out twice: a slot whose generation would
// wrap is retired. Index 0 is never used, so id 0 is never valid.

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class SlotTable {
public:
    /// Stores `value` (which must not equal T{}) and returns its id.
    uint64_t add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].value = value;
        return (static_cast<uint64_t>(slots_[index].generation) << 32) | index;
    }

    /// The value stored under `id`, or T{} when the id is stale or unknown.
    T get(uint64_t id) const {
        uint32_t index = static_cast<uint32_t>(id);
        if (index == 0 || index >= slots_.size()) return T{};
        const Slot& slot = slots_[index];
        return slot.generation == static_cast<uint32_t>(id >> 32) ? slot.value : T{};
    }

    void remove(uint64_t id) {
        uint32_t index = static_cast<uint32_t>(id);
        if (index == 0 || index >= slots_.size()) return;
        Slot& slot = slots_[index];
        if (slot.generation != static_cast<uint32_t>(id >> 32) || slot.value == T{}) return;
        slot.value = T{};
        if (++slot.generation != 0) free_.push_back(index);
    }

    size_t live_count() const {
        size_t n = 0;
        for (const Slot& s : slots_)
            if (!(s.value == T{})) ++n;
        return n;
    }

    /// Ids of every live value, in slot order.
    std::vector<uint64_t> live_ids() const {
        std::vector<uint64_t> ids;
        for (size_t i = 1; i < slots_.size(); ++i)
            if (!(slots_[i].value == T{})) ids.push_back((static_cast<uint64_t>(slots_[i].generation) << 32) | i);
        return ids;
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::vector<uint32_t> free_;
};

} // namespace engine
