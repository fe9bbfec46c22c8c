#pragma once
// The active statuses of one enemy, a list per type in application order.
// Runs the hooks effects register, announces applications and removals on
// itself and class-wide, and removes timed records when their time is up.
// What records of one type amount to is the type's effect object's rule.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "gameplay/status/status.h"

class StatusEntity;
class StatusEffect;

class StatusComponent : public engine::Node {
    ENGINE_CLASS(StatusComponent, engine::Node)

public:
    enum class CallbackEvents { BEFORE_APPLY_STATUS, AFTER_APPLY_STATUS };
    using Ref = std::shared_ptr<StatusEntity>;
    using Callback = std::function<bool(const Ref&)>;
    using CallbackId = engine::HookList<const Ref&>::Id;

    /// Records of one type beyond this many are logged.
    static constexpr int STATUS_COUNT_LOG_THRESHOLD = 20;

    struct StaticSignals {
        engine::Signal<Ref> status_applied;
        engine::Signal<Ref> status_removed;
    };
    static inline StaticSignals static_signals;

    /// The all-statuses achievement, wired by the achievements service.
    struct AchievementHooks {
        std::function<bool()> has_completed;
        std::function<void()> complete;
    };
    static inline AchievementHooks achievement_hooks;

    StatusComponent();

    CallbackId register_callback(CallbackEvents event, const engine::Object* owner, Callback callback);
    void unregister_callback(CallbackEvents event, CallbackId id);

    void apply_status(const Ref& status_entity);
    void remove_status(const Ref& status_entity);
    void remove_all_statuses_of_type(Status::Type type);

    /// At least one record of `type`, not counting `excluded`.
    bool has_status(Status::Type type, const Ref& excluded = nullptr) const;
    /// Greatest effect value, earliest among equals; null when none.
    Ref get_status_with_highest_effect_value(Status::Type type) const;
    Ref get_status_with_highest_metadata_value(Status::Type type, std::string_view key) const;
    /// The component's own list (callers read, never change it).
    const std::vector<Ref>& get_statuses_of_type(Status::Type type) const;
    int get_status_count_of_type(Status::Type type) const;
    /// Every active record, type by type in first-use order.
    std::vector<Ref> get_active_statuses() const;

    void register_status_effect(Status::Type type, StatusEffect* effect);
    void unregister_status_effect(Status::Type type, StatusEffect* effect);
    StatusEffect* get_status_effect(Status::Type type) const;
    int get_number_of_status_effects() const;

    engine::Signal<Ref> status_applied;
    engine::Signal<Ref> status_removed;

protected:
    void _exit_tree() override;

private:
    void check_achievement();

    std::array<std::vector<Ref>, Status::TYPE_COUNT> active_;
    std::vector<Status::Type> first_use_order_;
    std::array<engine::Handle<StatusEffect>, Status::TYPE_COUNT> effects_{};
    engine::HookList<const Ref&> before_;
    engine::HookList<const Ref&> after_;
};
