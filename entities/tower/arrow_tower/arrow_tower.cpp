/*
 * Derives the tower's numbers from the bought upgrades and fires its volleys. configure sets the
 * base values, registers the poison and crit hooks and then finds the level where the fire rate
 * reaches its cap, which get_damage_range relies on. shoot picks targets, starts the cooldown and
 * passes handles to the fire_volley coroutine, which has launch_arrow send one arrow at a time.
 * The bullet asks the tower for its damage and poison at launch, so hooks and level count as they
 * stand at that moment.
 */
#include "entities/tower/arrow_tower/arrow_tower.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/arrow_tower/arrow_tower_bullet.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/level/level_interface.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(ArrowTower)

using engine::Vec2;
using U = UpgradeId;

namespace {
/// The sideways turn of each arrow's reported hit direction, by its place in the volley.
constexpr std::array<float, 3> DIRECTION_OFFSETS = {0.0f, std::numbers::pi_v<float> / 4.0f,
                                                    -std::numbers::pi_v<float> / 4.0f};
} // namespace

ArrowTower::ArrowTower() { set_name("ArrowTower"); }

// Truncating after each factor makes the order matter. From 15, a 25% bonus gives 18.75, cut to
// 18, and a further 50% gives 27; a single cut at the end would give 28.
void ArrowTower::configure() {
    const UpgradeValues& up = upgrade_values();
    type = TowerType::ARROW;
    shape = Shapes::rounded_rectangle(SIDE, SIDE, CORNER_RADIUS);

    // Each factor's result is a whole number, as the base damage always is.
    double damage = std::trunc(15.0 + up.get_value(U::ARROW_TOWER_DAMAGE) + up.get_value(U::ARROW_TOWER_DAMAGE_2) +
                               up.get_value(U::ARROW_TOWER_DAMAGE_3));
    if (up.get_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER) > 0.0)
        damage = std::trunc(damage * (1.0 + up.get_value(U::ARROW_TOWER_BUILD_COST_DAMAGE_MULTIPLIER)));
    // The same upgrade has two sides: its data value lowers damage here, and its main value raises
    // the fire rate below.
    if (up.get_value(U::ARROW_TOWER_FIRE_RATE_INCREASE_DAMAGE_DECREASE) > 0.0)
        damage = std::trunc(damage * (1.0 - up.get_data_value(U::ARROW_TOWER_FIRE_RATE_INCREASE_DAMAGE_DECREASE,
                                                              "decrease_damage", 0.0)));
    if (up.get_value(U::ARROW_TOWER_HEAVY) > 0.0)
        damage = std::trunc(damage * (1.0 + up.get_data_value(U::ARROW_TOWER_HEAVY, "increased_damage", 0.0)));
    set_base_damage(damage);
    base_damage_level_multiplier = 1.25 + up.get_value(U::ARROW_TOWER_UPGRADE_COST_DAMAGE_MULTIPLIER) -
                                   up.get_data_value(U::ARROW_TOWER_LEVELING_FIRE_RATE_2, "decrease_damage", 0.0);

    // ARROW_TOWER_FIRE_RATE_3 is left out of the sum on purpose: no rule of the game reads it.
    double rate_multiplier = 1.0 + up.get_value(U::ARROW_TOWER_FIRE_RATE) + up.get_value(U::ARROW_TOWER_FIRE_RATE_2) +
                             up.get_value(U::ARROW_TOWER_FIRE_RATE_INCREASE_DAMAGE_DECREASE);
    // Applied to the finished sum, so it also scales down the bonuses: a sum of 1.5 with a
    // reduction of 0.4 gives 0.9.
    if (up.get_value(U::ARROW_TOWER_HEAVY) > 0.0)
        rate_multiplier *= 1.0 - up.get_data_value(U::ARROW_TOWER_HEAVY, "reduced_fire_rate", 0.0);
    base_fire_rate = 1.0 * rate_multiplier;
    base_fire_rate_level_multiplier = 1.0 + up.get_value(U::ARROW_TOWER_LEVELING_FIRE_RATE_2);
    base_fire_range = 300.0 * (1.0 + up.get_value(U::ARROW_TOWER_RANGE));
    base_fire_range_level_multiplier = 1.1;
    base_crit_chance = up.get_value(U::ARROW_TOWER_CRIT_CHANCE) + up.get_value(U::ARROW_TOWER_CRIT_CHANCE_2);
    base_crit_chance_level_multiplier = 1.0;

    poison_amount = up.get_value(U::ARROW_TOWER_POISON) + up.get_value(U::ARROW_TOWER_MORE_POISON);
    is_poison_tower = up.is_bought(U::ARROW_TOWER_POISON);

    // Before any enchant's: the enchant is attached right after configure.
    if (up.is_bought(U::ARROW_TOWER_POISON_CHARGE_ADD_STACKS))
        register_hook(Hooks::POISON_STACKS, [this](double stacks) { return charge_poison_stacks_hook(stacks); }, this);
    if (up.is_bought(U::ARROW_TOWER_UNHARMED_CRIT_CHANCE))
        register_hook(
            Hooks::CRIT_CHANCE,
            [](double chance, int, Enemy* enemy) { return crit_chance_unharmed_enemies_hook(chance, enemy); }, this);

    // Has to come after the base rate and both level multipliers are set, since the search reads
    // them. An enchant may change the fire rate, so the search runs again whenever one is added.
    update_fire_rate_capped_level();
    enchant_added.connect([this](Enchants::Type) { update_fire_rate_capped_level(); }, this);
}

// Reads the live number of charge bonuses, so the result follows the charge: with add_stacks at 2
// and three active bonuses, 6 stacks are added.
double ArrowTower::charge_poison_stacks_hook(double stacks) const {
    const double add = upgrade_values().get_data_value(U::ARROW_TOWER_POISON_CHARGE_ADD_STACKS, "add_stacks", 0.0);
    return stacks + add * active_charge_bonuses;
}

double ArrowTower::crit_chance_unharmed_enemies_hook(double chance, const Enemy* enemy) {
    // The stats panel passes no enemy, so its CRIT_CHANCE row never shows this bonus.
    if (!enemy || enemy->is_queued_for_deletion() || enemy->get_health_percentage() != 1.0) return chance;
    return chance + upgrade_values().get_value(U::ARROW_TOWER_UNHARMED_CRIT_CHANCE);
}

// Finds the lowest level from 0 to MAX_CAP_LEVEL_SEARCH whose fire rate reaches the maximum. The
// cap matters only where levels lower the damage, so a multiplier of 1 or more gives -1, as does a
// search without a hit.
void ArrowTower::update_fire_rate_capped_level() {
    if (base_damage_level_multiplier >= 1.0) {
        fire_rate_capped_level = -1;
        return;
    }
    // Cleared first so that a failed search does not leave the level of an earlier one behind.
    fire_rate_capped_level = -1;
    for (int l = 0; l <= MAX_CAP_LEVEL_SEARCH; ++l) {
        if (get_fire_rate(l) >= MAX_FIRE_RATE) {
            fire_rate_capped_level = l;
            return;
        }
    }
}

std::array<int, 2> ArrowTower::get_damage_range(int for_level) {
    int at = for_level;
    // Past the cap a level would cost damage without adding fire rate, so damage stays at the cap
    // level. With a cap at 6, level 4 uses 4 and level 9 uses 6. The hooks receive the capped
    // level too.
    if (base_damage_level_multiplier < 1.0 && fire_rate_capped_level != -1) at = std::min(fire_rate_capped_level, for_level);
    const double d = apply_hooks(Hooks::DAMAGE, level_multiply(at, base_damage, base_damage_level_multiplier), at);
    return Damage::damage_range(std::trunc(d), damage_variance);
}

int ArrowTower::get_additional_multicrit_limit() const {
    const UpgradeValues& up = upgrade_values();
    auto applies = [&](U upgrade) {
        // An upgrade needs both a value above 0 and the tower's current level at or above its
        // requirement.
        return up.get_value(upgrade) > 0.0 && level >= up.get_data_value(upgrade, "level_required", 0.0);
    };
    return applies(U::ARROW_TOWER_MULTICRIT_LEVELED) || applies(U::ARROW_TOWER_MULTICRIT_2) ? 1 : 0;
}

bool ArrowTower::can_be_disabled() const { return upgrade_values().is_bought(U::ARROW_TOWER_DISABLE); }

// Starts from one arrow and adds one for the levelled upgrade plus the whole part of the multishot
// value. With a multishot value of 1 and the level reached, that makes three.
int ArrowTower::get_num_shots() const {
    const UpgradeValues& up = upgrade_values();
    int shots = 1;
    if (up.is_bought(U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED) &&
        level >= up.get_data_value(U::ARROW_TOWER_MULTISHOT_TRIPLE_WHEN_LEVELED, "level_required", 0.0))
        shots += 1;
    shots += int(up.get_value(U::ARROW_TOWER_MULTISHOT));
    return shots;
}

double ArrowTower::get_poison_stack_amount(int for_level) {
    return apply_hooks(Hooks::POISON_STACKS, poison_amount, for_level);
}

// Gives two opposite corners of the square, ignoring the rounding. Half the diagonal of a side of
// 58 is about 41, which along the diagonal is (29, -29) and (-29, 29).
std::array<Vec2, 2> ArrowTower::get_occluder_points() const {
    const float d = SIDE * std::numbers::sqrt2_v<float> / 2.0f;
    const Vec2 up_right = Vec2(1.0f, -1.0f).normalized() * d;
    return {up_right, -up_right};
}

// --- the volley -----------------------------------------------------------------------------------

void ArrowTower::shoot() {
    const int shots = get_num_shots();
    std::vector<Enemy*> found = get_targettable_enemies(true, shots);
    if (found.empty()) {
        // No cooldown is added on this way out, since nothing was fired.
        retry_shoot();
        return;
    }
    // Charged once per volley, before the arrows leave, so extra arrows do not lengthen it. A rate
    // of 2 gives 0.5 seconds.
    add_shoot_cooldown(1.0 / get_fire_rate());
    // Fewer targets than arrows: go round them again (two targets, three arrows: A, B, A).
    std::vector<engine::Handle<Enemy>> targets;
    for (int i = 0; i < shots; ++i) targets.emplace_back(found[size_t(i) % found.size()]);
    engine::detach(fire_volley(std::move(targets)));
}

// Takes handles by value because the coroutine outlives the call to shoot and a target may go
// while it waits. The slot of a vanished target fires nothing but still takes its wait, so later
// arrows keep their timing and their index.
engine::Task<> ArrowTower::fire_volley(std::vector<engine::Handle<Enemy>> targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        if (Enemy* target = targets[i].get()) launch_arrow(*target, int(i));
        // Counted on physics steps, so a volley spaces its arrows the same at any frame rate.
        co_await engine::wait_seconds(SHOOT_INTERNAL_COOLDOWN_MS / 1000.0, false, true);
    }
}

void ArrowTower::launch_arrow(Enemy& target, int index) {
    const Vec2 from = get_global_position();
    CombatSound::play(is_poison_tower ? Audio::sfx::POISON_SHOT : Audio::sfx::SHOOT, from, 0.98f, 1.02f, -10.0f);
    if (Spring* s = get_scale_spring()) {
        // A bouncier recoil than the build's, kept from the first shot on.
        s->stiffness = Vec2{200.0f, 280.0f};
        s->damping = Vec2{5.0f, 7.0f};
    }

    // The fields are filled in before add_child because the bullet's _ready reads shooter_node and
    // is_poison_tower; shoot_at follows once the bullet is in place.
    auto bullet = ArrowTowerBullet::Scene::instantiate();
    bullet->shooter_node = engine::Handle<Tower>(this);
    bullet->is_poison_tower = is_poison_tower;
    if (index > 0) {
        // The multishot share is a fixed catalogue number, read whether or not multishot is bought.
        const UpgradeValues& up = upgrade_values();
        // The reduction is what remains after the share: a share of 0.3 plus 0.2 from the upgrade
        // gives 0.5, so a later arrow deals half. The first arrow skips this.
        bullet->damage_reduction = 1.0 - (up.get_data_value(U::ARROW_TOWER_MULTISHOT, "damage", 0.0) +
                                          up.get_value(U::ARROW_TOWER_MULTISHOT_INCREASED_DAMAGE));
    }
    // The modulo keeps the lookup within the table for any further arrow.
    bullet->damage_direction_offset_rotation = DIRECTION_OFFSETS[size_t(index) % DIRECTION_OFFSETS.size()];
    auto* arrow = static_cast<ArrowTowerBullet*>(add_child(std::move(bullet)));
    // shoot_at runs the target's damage hooks, so the tower and the target are checked again
    // before either is touched.
    engine::Handle<ArrowTower> self(this);
    engine::Handle<Enemy> aimed(&target);
    arrow->shoot_at(target);
    if (!self || !aimed) return;

    const Vec2 direction = (target.get_global_position() - from).normalized();
    if (Spring* s = get_scale_spring()) s->add_velocity(Vec2{-0.05f, -0.05f});
    // The negative factor pushes the tower away from its target.
    if (Spring* s = get_pos_spring()) s->add_velocity(direction * -10.0f);
    // Emitted per arrow, so a volley of three can emit it three times.
    shot.emit();
}

// --- stats -------------------------------------------------------------------------------------------

StatsBlock ArrowTower::get_stats(int level_offset) {
    StatsBlock block = Tower::get_stats(level_offset);
    if (upgrade_values().is_bought(U::ARROW_TOWER_POISON)) {
        char text[32];
        // Cut to a whole number, as the bullet does when it takes its poison amount, so the panel
        // shows the stacks a hit would apply at that level.
        std::snprintf(text, sizeof text, "%d", int(get_poison_stack_amount(level + level_offset)));
        StatsRow row;
        row.name = "POISON_STACKS";
        row.value = text;
        block.items.push_back(std::move(row));
    }
    return block;
}
