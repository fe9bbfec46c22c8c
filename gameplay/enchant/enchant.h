#pragma once
// Enchant: the base of the five enchant kinds. An enchant is a plain child of
// its tower (never drawn) and lives as long as the tower. When it becomes
// ready (Enchants::add_enchant_to_tower adds it) a kind looks at its tower's
// type and registers stat hooks and listeners; its numbers are fixed then.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "gameplay/enchant/enchant_format_data.h"
#include "gameplay/damage/damage.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/health/stats_row.h"

class DamageEntity;
class Enemy;
class Tower;

class Enchant : public engine::Node {
    ENGINE_CLASS(Enchant, engine::Node)

public:
    static constexpr double DEFAULT_LEVEL_SCALING = 1.25;

    /// A gem cannon hit: the enemy hit (read it at once) and the hit.
    using CannonHit = std::function<void(Enemy*, const std::shared_ptr<DamageEntity>&)>;

    Enchant();
    explicit Enchant(const char* name);

    /// The tower it belongs to; set before it joins the tower.
    engine::Handle<Tower> tower;

    /// An effect reached `target` (null for the wind enchant's simulated kills).
    engine::Signal<engine::Object*> effect_applied;

    /// Rows for the stats panel (`level_offset` 1 previews the next level): a row named as a
    /// tower row replaces its value, the rest are appended. Every kind shows none.
    virtual std::vector<StatsRow> get_stats(int level_offset = 0) { return {}; }
    /// value × scaling^(for_level − 1), without the towers' softening above level 4.
    static double level_multiply(int for_level, double value, double level_scaling = DEFAULT_LEVEL_SCALING);
    /// The values the tower's enchant title and description are filled with.
    virtual EnchantFormatData get_format_data() const { return {}; }
    /// The description's variables of `data`: a percentage fills "<key>_percent", a number
    /// "<key>"; each value is wrapped in the highlight tag.
    static std::vector<std::pair<std::string, std::string>> get_text_variables(const EnchantFormatData& data);
    /// Announces an effect on `target`.
    virtual void apply_enchant_effect(engine::Object* target);

    /// The tower, or null once it is gone.
    Tower* get_tower() const;

protected:
    /// Connects `on_hit` to every gem cannon hit of the level's wallet, for as long as this enchant
    /// lives (a bank tower's enchants); nothing for a preview or outside a level.
    void connect_cannon_hits(CannonHit on_hit);
    /// Asks the level's stats panel to refresh the tower.
    void refresh_tower_stats();
    /// An extra indirect hit on `enemy` worth `factor` of `hit`, turned 45° to a random side,
    /// reported as the arrow tower's, its number tinted `color`.
    void apply_bonus_hit(Enemy& enemy, const DamageEntity& hit, double factor,
                         std::optional<Damage::DamageSchool> school, engine::Color color);
};
