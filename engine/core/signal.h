#pragma once
// Signal<Args...>: typed, in-process notifications.
//
// - Slots run at once, in connection order.
// - Connecting or disconnecting while the signal emits is safe: a slot
//   connected during an emission first runs on the next one; a slot
//   disconnected during an emission does not run later in it.
// - A slot bound to a target object is removed the moment that object is
//   freed, and never runs after it; the signal's own death likewise clears
//   the target's note of it. Class-wide signals so keep no slots of freed
//   listeners.
// - connect_scoped hands the connection to a ScopedConnection, which
//   disconnects when it goes and reads empty once the signal is gone.
// - The emitter may be destroyed by one of its slots; the emission stops.

#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/signal_base.h"
#include "engine/core/slot_list.h"

namespace engine {

template <class... Args>
class Signal : public SlotList<std::function<void(const Args&...)>> {
    using Base = SlotList<std::function<void(const Args&...)>>;

public:
    using Callback = std::function<void(const Args&...)>;

    Signal() = default;

    /// Connects a callable. With a target, the slot goes when the target is freed.
    Connection connect(Callback callback, const Object* target = nullptr, unsigned flags = CONNECT_DEFAULT) {
        return this->add_slot(std::move(callback), target, flags);
    }

    /// Connects a member function of `target`; is_connected and disconnect
    /// recognise the same (target, method) pair later.
    template <class T, class R, class... P>
    Connection connect(T* target, R (T::*method)(P...), unsigned flags = CONNECT_DEFAULT) {
        Handle<T> h(target);
        return this->add_slot(
            [h, method](const Args&... args) {
                if (T* t = h.get()) (t->*method)(args...);
            },
            target, flags, detail::MethodKey::make(target->get_instance_id(), method));
    }

    /// Connects a callable and hands the connection to the caller: it
    /// disconnects when the returned holder is destroyed.
    [[nodiscard]] ScopedConnection connect_scoped(Callback callback, const Object* target = nullptr,
                                                  unsigned flags = CONNECT_DEFAULT) {
        return ScopedConnection(*this, connect(std::move(callback), target, flags));
    }

    bool disconnect(Connection c) { return this->disconnect_id(c.id); }
    template <class T, class R, class... P>
    bool disconnect(T* target, R (T::*method)(P...)) {
        auto key = detail::MethodKey::make(target->get_instance_id(), method);
        return this->remove_slot_if([&](const auto& s) { return s.key == key; });
    }
    bool is_connected(Connection c) const { return this->has_connection(c.id); }
    template <class T, class R, class... P>
    bool is_connected(T* target, R (T::*method)(P...)) const {
        auto key = detail::MethodKey::make(target->get_instance_id(), method);
        return this->any_live_slot([&](const auto& s) { return s.key == key; });
    }
    /// Removes every slot.
    void disconnect_all() { this->clear_slots(); }

    /// Live slots: not disconnected, target (if any) still alive.
    int listener_count() const { return this->live_slot_count(); }
    bool has_listeners() const { return listener_count() > 0; }

    void emit(const Args&... args) {
        this->run_slots([&](Callback& fn) {
            fn(args...);
            return true;
        });
    }
    void operator()(const Args&... args) { emit(args...); }
};

} // namespace engine
