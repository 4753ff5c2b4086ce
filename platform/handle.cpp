#include "platform/handle.h"

namespace precinct {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

HandleId HandleTable::acquire(void* target) {
    std::uint32_t index;
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.target = target;
    ++live_;
    return {index, s.generation};
}

void HandleTable::release(HandleId id) {
    if (resolve(id) == nullptr) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    // Skip 0 on wrap-around so an old handle can never match again by overflow into "empty".
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = id.index;
    --live_;
}

}  // namespace precinct
