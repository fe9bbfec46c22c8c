#pragma once
// HookList<Arg>: an ordered list of hooks that a value runs through before
// or after use, on the same slots as Signal. A hook bound to an owner goes
// the moment the owner is freed; hooks added while the list runs first run
// on the next run; a hook may free the list's holder, which ends the run at
// once.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/slot_list.h"

namespace engine {

template <class Arg>
class HookList : public SlotList<std::function<bool(Arg)>> {
    using Base = SlotList<std::function<bool(Arg)>>;

public:
    using Callback = std::function<bool(Arg)>;
    using Id = uint64_t;

    enum class RunResult { DONE, CANCELLED, HOLDER_FREED };

    /// With `invalid_message`, the next run logs each hook that went because
    /// its owner was freed before it was removed.
    explicit HookList(const char* invalid_message = nullptr) : invalid_message_(invalid_message) {}

    /// Appends a hook; it is dropped once `owner` (when given) is freed.
    Id add(const Object* owner, Callback fn) { return this->add_slot(std::move(fn), owner, CONNECT_DEFAULT).id; }
    void remove(Id id) { this->disconnect_id(id); }
    int count() const { return this->live_slot_count(); }

    /// Runs every live hook in order. With `can_cancel`, a false result stops
    /// the run. HOLDER_FREED means a hook destroyed this list (with its
    /// holder): the caller must not touch either again.
    RunResult run(Arg arg, bool can_cancel) {
        if (!orphaned_.empty()) {
            for (Id id : orphaned_) log_warning(std::string(invalid_message_) + ": hook " + std::to_string(id));
            orphaned_.clear();
        }
        switch (this->run_slots([&](Callback& fn) { return fn(arg) || !can_cancel; })) {
        case Base::RunEnd::DONE: return RunResult::DONE;
        case Base::RunEnd::STOPPED: return RunResult::CANCELLED;
        case Base::RunEnd::DESTROYED: break;
        }
        return RunResult::HOLDER_FREED;
    }

    void target_freed(uint64_t connection) override {
        if (this->disconnect_id(connection) && invalid_message_) orphaned_.push_back(connection);
    }

private:
    const char* invalid_message_;
    std::vector<Id> orphaned_;  // owners freed since the last run
};

} // namespace engine
