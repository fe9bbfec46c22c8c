#pragma once
// Signal<Args...>: typed, in-process notifications.
//
// - Slots run at once, in connection order.
// - Connecting or disconnecting while the signal emits is safe: a slot
//   connected during an emission first runs on the next one; a slot
//   disconnected during an emission does not run later in it.
// - A slot bound to a target object is dropped once that object is freed,
//   and never runs after it.
// - The emitter may be destroyed by one of its slots; the emission stops.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

enum ConnectFlags : unsigned {
    CONNECT_DEFAULT = 0,
    /// The slot disconnects itself before its first run.
    CONNECT_ONE_SHOT = 1,
};

/// Identity of one connection; 0 means none.
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Connection&) const = default;
};

namespace detail {
uint64_t next_connection_id();

/// Bytes of a (target, member function) pair, so the same method of the same
/// object is recognised as the same callback.
struct MethodKey {
    ObjectId target = INVALID_OBJECT_ID;
    std::array<unsigned char, 16> bytes{};
    bool set = false;
    bool operator==(const MethodKey&) const = default;

    template <class M>
    static MethodKey make(ObjectId target, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        MethodKey k;
        k.target = target;
        std::memcpy(k.bytes.data(), &method, sizeof(M));
        k.set = true;
        return k;
    }
};
} // namespace detail

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(const Args&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (EmitGuard* g = guard_; g; g = g->prev) g->destroyed = true;
    }

    /// Connects a callable. With a target, the slot goes when the target is freed.
    Connection connect(Callback callback, const Object* target = nullptr, unsigned flags = CONNECT_DEFAULT) {
        Slot s;
        s.id = detail::next_connection_id();
        s.fn = std::move(callback);
        if (target) {
            s.target = target->get_instance_id();
            s.has_target = true;
        }
        s.flags = flags;
        return add(std::move(s));
    }

    /// Connects a member function of `target`; is_connected and disconnect
    /// recognise the same (target, method) pair later.
    template <class T, class R, class... P>
    Connection connect(T* target, R (T::*method)(P...), unsigned flags = CONNECT_DEFAULT) {
        Slot s;
        s.id = detail::next_connection_id();
        Handle<T> h(target);
        s.fn = [h, method](const Args&... args) {
            if (T* t = h.get()) (t->*method)(args...);
        };
        s.target = target->get_instance_id();
        s.has_target = true;
        s.key = detail::MethodKey::make(s.target, method);
        s.flags = flags;
        return add(std::move(s));
    }

    bool disconnect(Connection c) {
        return remove_if([&](const Slot& s) { return s.id == c.id; });
    }
    template <class T, class R, class... P>
    bool disconnect(T* target, R (T::*method)(P...)) {
        auto key = detail::MethodKey::make(target->get_instance_id(), method);
        return remove_if([&](const Slot& s) { return s.key == key; });
    }
    bool is_connected(Connection c) const {
        return find_if([&](const Slot& s) { return s.id == c.id; });
    }
    template <class T, class R, class... P>
    bool is_connected(T* target, R (T::*method)(P...)) const {
        auto key = detail::MethodKey::make(target->get_instance_id(), method);
        return find_if([&](const Slot& s) { return s.key == key; });
    }
    /// Removes every slot.
    void disconnect_all() {
        for (auto& s : slots_) s.removed = true;
        pending_.clear();
        needs_compact_ = true;
        if (!guard_) compact();
    }

    /// Live slots: not disconnected, target (if any) still alive.
    int listener_count() const {
        int n = 0;
        auto count = [&](const Slot& s) {
            if (!s.removed && (!s.has_target || is_instance_id_valid(s.target))) ++n;
        };
        for (const auto& s : slots_) count(s);
        for (const auto& s : pending_) count(s);
        return n;
    }
    bool has_listeners() const { return listener_count() > 0; }

    void emit(const Args&... args) {
        if (slots_.empty()) return;
        EmitGuard guard{false, guard_};
        guard_ = &guard;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            if (s.removed) continue;
            if (s.has_target && !is_instance_id_valid(s.target)) {
                s.removed = true;
                needs_compact_ = true;
                continue;
            }
            if (s.flags & CONNECT_ONE_SHOT) {
                s.removed = true;
                needs_compact_ = true;
            }
            s.fn(args...);
            if (guard.destroyed) return;  // a slot destroyed this signal
        }
        guard_ = guard.prev;
        if (!guard_) {
            if (!pending_.empty()) {
                for (auto& p : pending_) slots_.push_back(std::move(p));
                pending_.clear();
            }
            if (needs_compact_) compact();
        }
    }
    void operator()(const Args&... args) { emit(args...); }

private:
    struct Slot {
        uint64_t id = 0;
        Callback fn;
        ObjectId target = INVALID_OBJECT_ID;
        bool has_target = false;
        bool removed = false;
        unsigned flags = 0;
        detail::MethodKey key;
    };
    struct EmitGuard {
        bool destroyed;
        EmitGuard* prev;
    };

    Connection add(Slot&& s) {
        Connection c{s.id};
        // While emitting, the slot vector must not move: park new slots.
        if (guard_) pending_.push_back(std::move(s));
        else slots_.push_back(std::move(s));
        return c;
    }
    template <class Pred>
    bool remove_if(Pred pred) {
        for (auto& s : slots_) {
            if (!s.removed && pred(s)) {
                s.removed = true;
                needs_compact_ = true;
                if (!guard_) compact();
                return true;
            }
        }
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (pred(*it)) {
                pending_.erase(it);
                return true;
            }
        }
        return false;
    }
    template <class Pred>
    bool find_if(Pred pred) const {
        for (const auto& s : slots_)
            if (!s.removed && pred(s) && (!s.has_target || is_instance_id_valid(s.target))) return true;
        for (const auto& s : pending_)
            if (pred(s)) return true;
        return false;
    }
    void compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        needs_compact_ = false;
    }

    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    EmitGuard* guard_ = nullptr;
    bool needs_compact_ = false;
};

} // namespace engine
