#pragma once
// An ordered list of hooks that a value runs through before or after use.
// Hooks bound to an owner are dropped once the owner is freed; hooks added
// while the list runs first run on the next run; a hook may free the list's
// holder, which ends the run at once.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

template <class Arg>
class HookList {
public:
    using Callback = std::function<bool(Arg)>;
    using Id = uint64_t;

    enum class RunResult { DONE, CANCELLED, HOLDER_FREED };

    Id add(const engine::Object* owner, Callback fn) {
        Entry e;
        e.id = next_id_++;
        if (owner) {
            e.owner = owner->get_instance_id();
            e.has_owner = true;
        }
        e.fn = std::move(fn);
        Id id = e.id;
        if (running_ > 0) pending_.push_back(std::move(e));
        else entries_.push_back(std::move(e));
        return id;
    }

    void remove(Id id) {
        for (auto& e : entries_) {
            if (e.id == id && !e.removed) {
                e.removed = true;
                needs_compact_ = true;
                settle();
                return;
            }
        }
        std::erase_if(pending_, [id](const Entry& e) { return e.id == id; });
    }

    int count() const {
        int n = 0;
        for (const auto& e : entries_)
            if (!e.removed && (!e.has_owner || engine::is_instance_id_valid(e.owner))) ++n;
        return n + static_cast<int>(pending_.size());
    }

    /// Runs every live hook in order. With `can_cancel`, a false result stops the
    /// run. `holder` is the object that owns this list: once it is freed the list
    /// is gone too and the run stops without touching it again.
    RunResult run(Arg arg, engine::ObjectId holder, bool can_cancel, const char* invalid_message = nullptr) {
        if (entries_.empty()) return RunResult::DONE;
        ++running_;
        RunResult result = RunResult::DONE;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.has_owner && !engine::is_instance_id_valid(e.owner)) {
                if (invalid_message) engine::log_warning(std::string(invalid_message) + ": hook " + std::to_string(e.id));
                e.removed = true;
                needs_compact_ = true;
                continue;
            }
            bool go_on = e.fn(arg);
            if (!engine::is_instance_id_valid(holder)) return RunResult::HOLDER_FREED;
            if (can_cancel && !go_on) {
                result = RunResult::CANCELLED;
                break;
            }
        }
        --running_;
        settle();
        return result;
    }

private:
    struct Entry {
        Id id = 0;
        engine::ObjectId owner = engine::INVALID_OBJECT_ID;
        bool has_owner = false;
        bool removed = false;
        Callback fn;
    };

    void settle() {
        if (running_ > 0) return;
        if (needs_compact_) {
            std::erase_if(entries_, [](const Entry& e) { return e.removed; });
            needs_compact_ = false;
        }
        if (!pending_.empty()) {
            for (auto& p : pending_) entries_.push_back(std::move(p));
            pending_.clear();
        }
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    int running_ = 0;
    bool needs_compact_ = false;
    Id next_id_ = 1;
};
