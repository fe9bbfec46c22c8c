/*
 * Holds the firing steps shared by the cannon's modes. A mode asks should_shoot and has_waited
 * whether a shot may go, rolls it with get_damage and passes it to shoot, which stamps the clock,
 * launches the bullet and emits shot_fired. The bullet's hit signal comes back through on_shot_hit
 * and leaves as shot_hit. After teardown active_stash gives null, so later calls to should_shoot
 * and shoot do nothing.
 */
#include "gameplay/gem_cannon/gun_mode.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/gem_cannon/gem_cannon_bullet.h"
#include "gameplay/gem_cannon/gem_cannon_target.h"
#include "gameplay/level/level_interface.h"
#include "utilities/input_actions.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(GunMode)

using engine::Vec2;
using U = UpgradeId;

namespace {
/// Float noise allowed on cooldown comparisons (ms): far below one physics step.
constexpr double COOLDOWN_SLACK_MS = 1e-6;
} // namespace

GunMode::GunMode() = default;
GunMode::~GunMode() = default;

double GunMode::now_ms() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? tree->get_game_time() * 1000.0 : 0.0;
}

double GunMode::fire_rate_bonus() { return upgrade_values().get_value(U::GEM_CANNON_FIRE_RATE); }

bool GunMode::has_waited(double ms) const { return now_ms() - last_shoot_time >= ms - COOLDOWN_SLACK_MS; }

GemStash* GunMode::active_stash() const { return torn_down_ ? nullptr : stash.get(); }

void GunMode::setup(GemStash& owner) {
    stash = engine::Handle<GemStash>(&owner);
    owner.show_shoot_cooldown = false;
}

// Nothing sets the flag back, so a torn-down mode stays inert. Control of the pile size is given
// up here as well, since no later step of this mode would release it.
void GunMode::teardown() {
    torn_down_ = true;
    is_controlling_gem_stash_size = false;
}

// Flat upgrades are added to the base first, then the summed percentage upgrades scale the total,
// and the product is cut to a whole number before the variance applies. Base 25 with 5 flat and a
// factor of 1.25 gives 37.5, so the range is built around 37.
std::array<int, 2> GunMode::get_damage_range(double base_damage, double damage_variance) const {
    const UpgradeValues& up = upgrade_values();
    const double flat = base_damage + up.get_value(U::GEM_CANNON_DAMAGE) + up.get_value(U::GEM_CANNON_DAMAGE_EXTRA);
    const double factor =
        1.0 + up.get_value(U::GEM_CANNON_DAMAGE_EXPENSIVE) + up.get_value(U::GEM_CANNON_DAMAGE_EXPENSIVE_EXTRA);
    return Damage::damage_range(std::trunc(flat * factor), damage_variance);
}

DamageRoll GunMode::get_damage(double base_damage, double damage_variance) {
    const auto [low, high] = get_damage_range(base_damage, damage_variance);
    GemStash* owner = stash.get();
    engine::Rng& rng = LevelInterface::rng_of(owner);
    DamageRoll roll;
    // When both ends of the range are equal, nothing is drawn from the level's generator for the
    // damage.
    roll.damage = double(high > low ? rng.randi_range(low, high) : low);
    roll.crit_level = Damage::roll_crit_level(get_crit_chance(1));
    roll.damage = Damage::calculate_crit_damage(roll.damage, roll.crit_level);
    return roll;
}

double GunMode::level_multiply(int for_level, double value, double level_scaling) {
    return value * std::pow(level_scaling, double(for_level - 1));
}

double GunMode::get_crit_chance(int for_level) const {
    double chance = upgrade_values().get_value(U::GEM_CANNON_CRIT_CHANCE);
    if (const GemStash* owner = stash.get())
        for (const engine::Handle<Tower>& handle : owner->get_bank_towers())
            if (Tower* tower = handle.get(); tower && !tower->is_queued_for_deletion())
                chance = std::max(chance, tower->get_crit_chance(for_level, nullptr));
    return chance;
}

double GunMode::get_shoot_cooldown_progress() const {
    const double cooldown_ms = get_shoot_cooldown() * 1000.0;
    // A cooldown of zero or less counts as ready, which also keeps the division below from
    // dividing by zero.
    if (!(cooldown_ms > 0.0)) return 1.0;
    return std::clamp((now_ms() - last_shoot_time) / cooldown_ms, 0.0, 1.0);
}

bool GunMode::should_shoot() const {
    const GemStash* owner = active_stash();
    if (!owner) return false;
    // With auto-shooting on, only the target decides; the held trigger is not consulted.
    if (owner->auto_shooting) return owner->get_auto_shoot_target() != nullptr;
    return owner->is_shoot_held();
}

void GunMode::shoot(Vec2 target_position, const DamageRoll& damage) {
    GemStash* owner = active_stash();
    if (!owner) return;
    // Stamped before shot_fired goes out, so a listener that asks has_waited already sees the new
    // cooldown running.
    last_shoot_time = now_ms();
    // The shot flies from the wallet's place in the level; it is drawn leaving the drawn wallet.
    const Vec2 from = owner->get_world_position();
    const Vec2 drawn_from = owner->get_drawn_world_position();
    engine::Handle<GunMode> self(this);
    if (GemCannonBullet* bullet = GemCannonBullet::fire(*owner, from, damage, target_position, drawn_from))
        bullet->hit.connect(this, &GunMode::on_shot_hit);
    CombatSound::play(Audio::sfx::SHOOT, drawn_from, 1.25f, 1.35f, -10.0f);
    GemCannonTarget::target_at(*owner, target_position);
    if (self) shot_fired.emit(target_position);
}

void GunMode::on_shot_hit(Enemy* target, const std::shared_ptr<DamageEntity>& damage) {
    // A bullet can still be in flight when its mode is replaced; its hit is then not relayed.
    if (torn_down_) return;
    shot_hit.emit(target, damage);
}
