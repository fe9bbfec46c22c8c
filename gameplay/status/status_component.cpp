/*
 * Keeps a node's active status records in one list per type, beside one effect slot per type.
 * Applying runs the before-hooks, stores the record, emits the instance signal and then the
 * class-wide one, runs the after-hooks and may set a timer that leads to remove_status(). Removing
 * the last record of a type also takes down its effect. Hooks and listeners can free the component
 * in the middle of a call, so its id is checked after them before any member is used.
 */
#include "gameplay/status/status_component.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status_effects/status_effect.h"

ENGINE_REGISTER_CLASS(StatusComponent)

namespace {
// Lets get_statuses_of_type() return a reference even for an invalid type.
const std::vector<StatusComponent::Ref> EMPTY;

// The type is used as an array index, and an enum can hold a value outside its named members.
bool valid_type(Status::Type t) {
    int i = Status::index(t);
    return i >= 0 && i < Status::TYPE_COUNT;
}
} // namespace

StatusComponent::StatusComponent() : engine::Node("StatusComponent") {}

StatusComponent::CallbackId StatusComponent::register_callback(CallbackEvents event, const engine::Object* owner,
                                                               Callback callback) {
    return (event == CallbackEvents::BEFORE_APPLY_STATUS ? before_ : after_).add(owner, std::move(callback));
}

// An id belongs to the list it was added to, so pass the same event here as at registration.
void StatusComponent::unregister_callback(CallbackEvents event, CallbackId id) {
    (event == CallbackEvents::BEFORE_APPLY_STATUS ? before_ : after_).remove(id);
}

void StatusComponent::apply_status(const Ref& entity) {
    if (!entity || !valid_type(entity->status_type)) return;
    // A local copy of the id, which can still be tested after `this` is gone.
    const engine::ObjectId self = get_instance_id();
    // Holds the record through the call, even if a callback resets the reference the caller passed
    // in.
    Ref keep = entity;
    using Hooks = engine::HookList<const Ref&>;
    // Any result but DONE ends the call with nothing stored and no signal sent.
    if (before_.run(keep, true) != Hooks::RunResult::DONE) return;

    const int t = Status::index(keep->status_type);
    // Each type enters once, at its first use, and stays when its list runs empty: slow, burning,
    // slow gives [slow, burning].
    if (std::find(first_use_order_.begin(), first_use_order_.end(), keep->status_type) == first_use_order_.end())
        first_use_order_.push_back(keep->status_type);
    // Stored before the signals, so listeners already find it. The same record may be in the list
    // twice.
    active_[t].push_back(keep);

    status_applied.emit(keep);
    if (!engine::is_instance_id_valid(self)) return;
    static_signals.status_applied.emit(keep);
    if (!engine::is_instance_id_valid(self)) return;

    for (Status::Type type : first_use_order_) {
        size_t n = active_[Status::index(type)].size();
        if (n > size_t(STATUS_COUNT_LOG_THRESHOLD))
            engine::log_info("status_type " + std::string(Status::type_name(type)) + " " + std::to_string(n));
    }

    if (after_.run(keep, false) == Hooks::RunResult::HOLDER_FREED) return;

    // A record with a duration of zero or less, or with `auto_remove` off, gets no timer and stays
    // until something removes it.
    if (keep->duration > 0.0 && keep->auto_remove) {
        if (engine::SceneTree* tree = get_tree()) {
            // The timer keeps the record alive but not the component: if that is gone when the
            // time is up, nothing happens.
            engine::Handle<StatusComponent> handle(this);
            tree->create_timer(keep->duration, false, true).timeout.connect(
                [handle, keep] {
                    if (StatusComponent* component = handle.get()) component->remove_status(keep);
                },
                this);
        }
    }
}

void StatusComponent::remove_status(const Ref& entity) {
    if (!entity || !valid_type(entity->status_type)) return;
    const engine::ObjectId self = get_instance_id();
    Ref keep = entity;
    auto& list = active_[Status::index(keep->status_type)];
    // Erases one entry only, so a record applied twice needs two removals.
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);

    status_removed.emit(keep);
    if (!engine::is_instance_id_valid(self)) return;
    static_signals.status_removed.emit(keep);
    if (!engine::is_instance_id_valid(self)) return;

    // Tested after the signals: if a listener has applied the same type again, the list is not
    // empty and the effect stays.
    if (active_[Status::index(keep->status_type)].empty()) {
        if (StatusEffect* effect = get_status_effect(keep->status_type)) {
            // The slot is cleared first, so code run by the effect's remove() no longer finds it
            // registered.
            unregister_status_effect(keep->status_type, effect);
            effect->remove();
        }
    }
}

void StatusComponent::remove_all_statuses_of_type(Status::Type type) {
    if (!valid_type(type)) return;
    const engine::ObjectId self = get_instance_id();
    // The whole list is taken out before the first signal, so listeners see none of these records
    // as active, while the local vector keeps them alive.
    std::vector<Ref> taken = std::move(active_[Status::index(type)]);
    active_[Status::index(type)].clear();
    for (const Ref& entity : taken) {
        status_removed.emit(entity);
        if (!engine::is_instance_id_valid(self)) return;
        static_signals.status_removed.emit(entity);
        if (!engine::is_instance_id_valid(self)) return;
    }
    // Taken down once, after the last record's signals, and also when the list was empty to begin
    // with.
    if (StatusEffect* effect = get_status_effect(type)) {
        unregister_status_effect(type, effect);
        effect->remove();
    }
}

// `excluded` lets a caller ask whether anything besides one given record is active; null leaves
// out nothing.
bool StatusComponent::has_status(Status::Type type, const Ref& excluded) const {
    if (!valid_type(type)) return false;
    for (const Ref& r : active_[Status::index(type)])
        if (r != excluded) return true;
    return false;
}

StatusComponent::Ref StatusComponent::get_status_with_highest_effect_value(Status::Type type) const {
    if (!valid_type(type)) return nullptr;
    Ref best;
    // Strictly greater, so the earliest of equals wins: 0.3, 0.5, 0.5 gives the second. Testing
    // `best` first lets a negative value win when it is alone.
    for (const Ref& r : active_[Status::index(type)])
        if (!best || r->effect_value > best->effect_value) best = r;
    return best;
}

StatusComponent::Ref StatusComponent::get_status_with_highest_metadata_value(Status::Type type,
                                                                             std::string_view key) const {
    if (!valid_type(type)) return nullptr;
    Ref best;
    double best_value = 0.0;
    for (const Ref& r : active_[Status::index(type)]) {
        // A record without metadata, or without the key, counts as 0 and so beats one with a
        // negative value.
        double v = r->metadata ? r->metadata->get(key, 0.0).to_float() : 0.0;
        if (!best || v > best_value) {
            best = r;
            best_value = v;
        }
    }
    return best;
}

// This is the live list: applying or removing a record of the type while iterating invalidates it,
// so copy it first, as _exit_tree() does.
const std::vector<StatusComponent::Ref>& StatusComponent::get_statuses_of_type(Status::Type type) const {
    return valid_type(type) ? active_[Status::index(type)] : EMPTY;
}

int StatusComponent::get_status_count_of_type(Status::Type type) const {
    return static_cast<int>(get_statuses_of_type(type).size());
}

// Grouped by type, not by time: slow, burning, slow comes back as slow, slow, burning.
std::vector<StatusComponent::Ref> StatusComponent::get_active_statuses() const {
    std::vector<Ref> all;
    for (Status::Type type : first_use_order_) {
        const auto& list = active_[Status::index(type)];
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

void StatusComponent::register_status_effect(Status::Type type, StatusEffect* effect) {
    if (!valid_type(type)) return;
    // The slot holds a handle, so an effect freed elsewhere reads as null here.
    effects_[Status::index(type)] = engine::Handle<StatusEffect>(effect);
    // Registering is the step that adds an effect, so this is where the full set can be reached.
    check_achievement();
}

void StatusComponent::unregister_status_effect(Status::Type type, StatusEffect* effect) {
    if (!valid_type(type)) return;
    auto& slot = effects_[Status::index(type)];
    // An effect can clear only its own slot, so an old one that leaves late does not drop its
    // successor. A null `effect` clears the slot whatever it holds.
    if (!effect || slot.refers_to(effect) || !slot) slot.reset();
}

StatusEffect* StatusComponent::get_status_effect(Status::Type type) const {
    return valid_type(type) ? effects_[Status::index(type)].get() : nullptr;
}

// Counts types with a live effect, not records: three slows under one effect count as 1.
int StatusComponent::get_number_of_status_effects() const {
    int n = 0;
    for (const auto& h : effects_)
        if (h) ++n;
    return n;
}

void StatusComponent::check_achievement() {
    // Without `complete` there is nothing to do; `has_completed` is optional and, if missing, the
    // check goes on.
    if (!achievement_hooks.complete) return;
    if (achievement_hooks.has_completed && achievement_hooks.has_completed()) return;
    // All five must have a live effect at the same moment; fast and shielded are not asked for.
    for (Status::Type t : {Status::Type::ENEMY_VULNERABLE, Status::Type::ENEMY_SLOW, Status::Type::ENEMY_BURNING,
                           Status::Type::ENEMY_SHOCK, Status::Type::ENEMY_POISONED})
        if (!get_status_effect(t)) return;
    achievement_hooks.complete();
}

void StatusComponent::_exit_tree() {
    // Leaving with the enemy: every record goes, with its signals, so every effect goes too.
    const engine::ObjectId self = get_instance_id();
    // Loops over copies, because remove_status() erases from the list and a listener may apply a
    // new type, which would grow the order vector during the loop.
    for (Status::Type type : std::vector<Status::Type>(first_use_order_)) {
        std::vector<Ref> copy = active_[Status::index(type)];
        for (const Ref& r : copy) {
            remove_status(r);
            if (!engine::is_instance_id_valid(self)) return;
        }
    }
}
