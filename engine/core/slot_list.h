#pragma once
// SlotList<Fn>: the ordered slots behind Signal and HookList.
//
// - A slot may be bound to a target object. The target notes the connection,
//   and freeing either end removes it from both at once; a run still skips a
//   slot whose target is gone, in every build.
// - Adding or removing slots while the list runs is safe: a slot added
//   during a run first runs on the next one; a slot removed during a run
//   does not run later in it.
// - The list may be destroyed by one of its own slots; the run stops.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal_base.h"

namespace engine {

namespace detail {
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

template <class Fn>
class SlotList : public SignalBase {
public:
    ~SlotList() {
        for (EmitGuard* g = guard_; g; g = g->prev) g->destroyed = true;
        if (!is_registered()) return;  // then no slot has a target either
        const SignalId self = signal_id();
        unregister();
        for (const Slot& s : slots_)
            if (!s.removed) forget_target(s, self);
        for (const Slot& s : pending_) forget_target(s, self);
    }

    bool disconnect_id(uint64_t connection) override {
        return remove_slot_if([&](const Slot& s) { return s.id == connection; });
    }
    bool has_connection(uint64_t connection) const override {
        return any_live_slot([&](const Slot& s) { return s.id == connection; });
    }
    bool bind_owner(uint64_t connection, const Object& owner) override {
        Slot* s = find_slot(connection);
        if (!s) return false;
        if (s->has_target) return s->target == owner.get_instance_id();
        s->target = owner.get_instance_id();
        s->has_target = true;
        owner.track_connection(signal_id(), s->id);
        return true;
    }

    /// Slots held in storage, removed ones not yet compacted included: what
    /// the list costs, as opposed to how many listen.
    size_t stored_slot_count() const { return slots_.size() + pending_.size(); }

protected:
    struct Slot {
        uint64_t id = 0;
        Fn fn;
        ObjectId target = INVALID_OBJECT_ID;
        bool has_target = false;
        bool removed = false;
        unsigned flags = 0;
        detail::MethodKey key;
    };
    enum class RunEnd { DONE, STOPPED, DESTROYED };

    SlotList() = default;

    /// Appends a slot; with a target, the slot goes when the target is freed.
    /// A target already on its way out gets no slot.
    Connection add_slot(Fn fn, const Object* target, unsigned flags, const detail::MethodKey& key = {}) {
        if (target && !is_instance_id_valid(target->get_instance_id())) return {};
        Slot s;
        s.id = detail::next_connection_id();
        s.fn = std::move(fn);
        s.flags = flags;
        s.key = key;
        if (target) {
            s.target = target->get_instance_id();
            s.has_target = true;
            target->track_connection(signal_id(), s.id);
        }
        const Connection c{s.id};
        // While running, the slot vector must not move: park new slots.
        if (guard_) pending_.push_back(std::move(s));
        else slots_.push_back(std::move(s));
        return c;
    }

    /// Removes the first live slot matching `pred`.
    template <class Pred>
    bool remove_slot_if(Pred pred) {
        for (Slot& s : slots_) {
            if (!s.removed && pred(s)) {
                drop(s);
                settle();
                return true;
            }
        }
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (pred(*it)) {
                forget_target(*it);
                pending_.erase(it);
                return true;
            }
        }
        return false;
    }

    /// True if a live slot (not removed, target alive) matches `pred`.
    template <class Pred>
    bool any_live_slot(Pred pred) const {
        for (const Slot& s : slots_)
            if (!s.removed && is_live(s) && pred(s)) return true;
        for (const Slot& s : pending_)
            if (is_live(s) && pred(s)) return true;
        return false;
    }

    void clear_slots() {
        for (Slot& s : slots_)
            if (!s.removed) drop(s);
        for (const Slot& s : pending_) forget_target(s);
        pending_.clear();
        settle();
    }

    int live_slot_count() const {
        int n = 0;
        for (const Slot& s : slots_)
            if (!s.removed && is_live(s)) ++n;
        for (const Slot& s : pending_)
            if (is_live(s)) ++n;
        return n;
    }

    /// Calls `call(fn)` for every live slot in order; a false result stops
    /// the run. Returns DESTROYED when a slot destroyed this list: the caller
    /// must not touch it (or its holder) again.
    template <class Call>
    RunEnd run_slots(Call&& call) {
        if (slots_.empty()) return RunEnd::DONE;
        EmitGuard guard{false, guard_};
        guard_ = &guard;
        RunEnd end = RunEnd::DONE;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            if (s.removed) continue;
            if (s.has_target && !is_instance_id_valid(s.target)) {
                s.removed = true;  // its target is gone; nobody to tell
                needs_compact_ = true;
                continue;
            }
            if (s.flags & CONNECT_ONE_SHOT) drop(s);
            const bool go_on = call(s.fn);
            if (guard.destroyed) return RunEnd::DESTROYED;
            if (!go_on) {
                end = RunEnd::STOPPED;
                break;
            }
        }
        guard_ = guard.prev;
        settle();
        return end;
    }

private:
    struct EmitGuard {
        bool destroyed;
        EmitGuard* prev;
    };

    static bool is_live(const Slot& s) { return !s.has_target || is_instance_id_valid(s.target); }

    Slot* find_slot(uint64_t id) {
        for (Slot& s : slots_)
            if (!s.removed && s.id == id) return &s;
        for (Slot& s : pending_)
            if (s.id == id) return &s;
        return nullptr;
    }
    void drop(Slot& s) {
        s.removed = true;
        needs_compact_ = true;
        forget_target(s);
    }
    /// Tells a live target the connection is gone. `self` is this list's id,
    /// passed in once the list has given it up.
    void forget_target(const Slot& s, SignalId self = 0) const {
        if (!s.has_target) return;
        if (Object* o = object_from_id(s.target)) o->forget_connection(self ? self : signal_id(), s.id);
    }
    /// Outside every run: drops removed slots and lets parked ones in.
    void settle() {
        if (guard_) return;
        if (needs_compact_) {
            std::erase_if(slots_, [](const Slot& s) { return s.removed; });
            needs_compact_ = false;
        }
        if (!pending_.empty()) {
            for (Slot& p : pending_) slots_.push_back(std::move(p));
            pending_.clear();
        }
    }

    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    EmitGuard* guard_ = nullptr;
    bool needs_compact_ = false;
};

} // namespace engine
