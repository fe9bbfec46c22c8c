#include "entities/core/core.h"

#include "effects/audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Core)

namespace {
void play(Audio::sfx sound, const Audio::SfxOptions& options) {
    if (Services* s = Services::current())
        if (Audio* audio = s->find<Audio>()) audio->play_fx(sound, options);
}
} // namespace

Core::Core() : engine::Node2D("Core") { health_component = make_child<HealthComponent>(); }

Core::~Core() = default;

double Core::max_health_from_upgrades() {
    const UpgradeValues& up = upgrade_values();
    return BASE_HEALTH + up.get_value(UpgradeId::CORE_HEALTH) + up.get_value(UpgradeId::CORE_HEALTH_2) +
           up.get_value(UpgradeId::CORE_HEALTH_3);
}

void Core::_enter_tree() {
    if (set_up_) return;
    set_up_ = true;
    ZIndex::set_layer(*this, ZIndex::CORE);
    if (preview) return;
    health_component->max_health = max_health_from_upgrades();
    health_component->set_health(health_component->max_health, true);
    health_component->receive_damage.connect([this](const std::shared_ptr<DamageEntity>& hit) { on_hit(hit); },
                                             this);
    if (Level* level = Level::of(this)) level->set_core(*this);
}

void Core::enter_with_enemy(Enemy& enemy) {
    if (enemy.is_dead || enemy.is_queued_for_deletion()) return;
    engine::Handle<Enemy> arriving(&enemy);
    engine::Handle<Core> self(this);
    const engine::Vec2 from = enemy.get_global_position();
    const engine::Vec2 at = get_global_position();

    DamageOptions to_core;
    to_core.damage = double(enemy.get_core_damage());
    to_core.target = engine::Handle<engine::Node>(this);
    to_core.source = engine::Handle<engine::Node>(&enemy);
    to_core.direction = (at - from).normalized();
    DamageNumberProps number;
    number.global_position = at;
    number.modulate = ProjectColors::FAIL_FOREGROUND;
    number.font_size = 76;
    to_core.damage_number_props = number;
    Damage::apply_damage(DamageEntity::create(to_core));
    if (!self || !arriving) return;

    DamageOptions to_enemy;
    to_enemy.damage = 0.0;
    to_enemy.damage_type = Damage::DamageType::CORE;
    to_enemy.source = engine::Handle<engine::Node>(this);
    to_enemy.target = engine::Handle<engine::Node>(&enemy);
    to_enemy.show_damage_number = false;
    Damage::apply_damage(DamageEntity::create(to_enemy));
    if (!self || !arriving) return;

    // A core already at 0 takes no hit, so its handler never removed the enemy: it still leaves.
    if (!arriving->is_dead) remove_enemy(*arriving, false);
}

void Core::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    health_damaged += hit->damage;
    engine::Handle<Core> self(this);
    const double damage = hit->damage;
    if (Level* level = Level::of(this)) {
        const engine::Vec2 direction = engine::Vec2(1, 0).rotated(level->get_rng().randf_range(0.0f, 6.2831853f));
        level->shake_camera(direction, float(10.0 * std::min(3.0, damage)));
    }
    const bool alive = health_component->get_health() > 0.0;
    play(Audio::sfx::CRUNCH_KICK, {});
    if (!alive) play(Audio::sfx::LOSE, {.volume_db = -5.0});
    if (!alive)
        if (Level* level = Level::of(this)) level->level_failed(false);
    if (!self) return;
    if (auto* enemy = engine::object_cast<Enemy>(hit->source.get())) remove_enemy(*enemy, alive);
}

void Core::remove_enemy(Enemy& enemy, bool core_alive) {
    if (enemy.is_dead) return;
    const UpgradeValues& up = upgrade_values();
    engine::Handle<Enemy> alive(&enemy);
    if (core_alive && up.is_bought(UpgradeId::CORE_KILLED_ENEMY_REWARD_COINS)) {
        const double factor = up.get_value(UpgradeId::CORE_KILLED_ENEMY_REWARD_COINS);
        if (engine::SceneTree* tree = get_tree())
            tree->call_deferred([alive, factor] {
                if (Enemy* e = alive.get()) e->drop_coins(factor);
            });
    }
    enemy.is_dead = true;
    enemy.register_defeat(core_alive && up.is_bought(UpgradeId::CORE_KILLED_ENEMY_REWARD));
    if (alive) alive->destroy();
}

double Core::get_bonus_damage_multiplier() const {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE)) return 1.0;
    return 1.0 + up.get_value(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE) * std::floor(health_damaged);
}
