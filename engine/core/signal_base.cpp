#include "engine/core/signal_base.h"

#include "engine/core/slot_table.h"

namespace engine {

namespace {
SlotTable<SignalBase*>& lists() {
    // Never destroyed: class-wide signals outlive every function-local static
    // and still unregister at exit.
    static auto* table = new SlotTable<SignalBase*>();
    return *table;
}
} // namespace

SignalId SignalBase::signal_id() const {
    if (id_ == 0) id_ = lists().add(const_cast<SignalBase*>(this));
    return id_;
}

SignalBase* SignalBase::from_id(SignalId id) { return lists().get(id); }

size_t SignalBase::registered_count() { return lists().live_count(); }

void SignalBase::unregister() {
    if (id_ == 0) return;
    lists().remove(id_);
    id_ = 0;
}

namespace detail {
uint64_t next_connection_id() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace detail

} // namespace engine
