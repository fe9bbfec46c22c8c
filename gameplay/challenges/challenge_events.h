#pragma once
// The game events that level challenges follow, as class-wide signals in one
// place. The classes that own these events (health components, the level's
// damage meter, towers, the status component, the gem wallet, the core and the
// level) forward to them until the challenges connect to those classes
// directly; tests emit them from fixtures.
//
// What forwards to what:
//   hit_applied           <- HealthComponent::static_signals.receive_damage (every applied hit)
//   damage_reported       <- the active level's global DamageComponent::damage_reported
//   tower_charged         <- Tower::static_signals.tower_charged
//   poison_applied        <- StatusComponent::static_signals.status_applied, ENEMY_POISONED only,
//                            with the target's poison effect's get_diminished_stacks()
//   gems_changed          <- the level's GemStash::gems_changed
//   core_damage_received  <- receive_damage of the active level's core HealthComponent
//   level_*               <- Level::static_signals.level_complete / level_pre_complete / level_fail
// and the queries the level answers while it runs (empty: nothing to read).

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "levels/token_kind.h"

/// One applied hit, as the challenges read it from a DamageEntity.
struct ChallengeHit {
    /// The hit's amount after the target's before-damage hooks, overkill included.
    double amount = 0.0;
    /// The hit has a source (a tower, a projectile, the cannon, ...).
    bool has_source = false;
    /// The shooter (the source's shooter_node when set, else the source) is an ARROW tower.
    bool from_arrow_tower = false;
    /// Damage type LIGHTNING_TAIL.
    bool lightning_tail = false;
    /// The "lightning_jump" entry of the hit's meta: its place in a lightning chain.
    std::optional<std::int64_t> lightning_jump;
};

/// One report of the level's global damage meter.
struct DamageMeterReport {
    enum class Type { BURN, EXPLOSION, OTHER };
    Type report_type = Type::OTHER;
    /// The meter's running total of that report type, after this report.
    double total_of_type = 0.0;
};

class ChallengeEvents {
public:
    struct StaticSignals {
        engine::Signal<ChallengeHit> hit_applied;
        engine::Signal<DamageMeterReport> damage_reported;
        /// Seconds of cooldown that one charge of a tower removed.
        engine::Signal<double> tower_charged;
        /// Diminished poison stacks of the enemy just poisoned, after the new application.
        engine::Signal<double> poison_applied;
        /// The wallet's gems after a change (throttled by the wallet).
        engine::Signal<std::int64_t> gems_changed;
        /// A hit on the core was applied; the core's damage-taken total after it.
        engine::Signal<double> core_damage_received;
        engine::Signal<engine::ObjectId> level_complete;
        engine::Signal<engine::ObjectId> level_pre_complete;
        engine::Signal<engine::ObjectId> level_fail;
    };
    static inline StaticSignals static_signals;

    struct Queries {
        /// Gems held by the active level's wallet; none while there is no wallet.
        std::function<std::optional<std::int64_t>()> current_gems;
        /// Damage-taken total of the active level's core; none while there is no core.
        std::function<std::optional<double>()> core_damage_taken_total;
        /// Tokens of a kind spent so far (Tokens::get_spent_tokens; ARTIFACT: unlocked artifacts).
        std::function<std::int64_t(TokenKind)> spent_tokens;
    };
    static inline Queries queries;

    static std::optional<std::int64_t> current_gems() {
        return queries.current_gems ? queries.current_gems() : std::nullopt;
    }
    static std::optional<double> core_damage_taken_total() {
        return queries.core_damage_taken_total ? queries.core_damage_taken_total() : std::nullopt;
    }
};
