/*
 * Runs the defended core from set-up to defeat. Construction reads the heal and pulse upgrades and
 * builds the child nodes; entering the tree fills the health and connects the signals; a detached
 * task then waits for the level before registering with it. An arrival goes through
 * enter_with_enemy, whose damage call comes back as on_hit through the health component's signal,
 * and the burn pulse and tower charge follow. Calls into damage, status or level code can free the
 * core or the enemy, so handles are tested again after them. The springs, transitions and option
 * list only mirror this state.
 */
#include "entities/core/core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "effects/audio.h"
#include "effects/circle_pulse.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/camera.h"
#include "engine/scene/pick_area.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_world.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/level/tower_stats_link.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "gameplay/tiles/tiles.h"
#include "ui/color_utils.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "ui/project_colors.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Core)

namespace {
using engine::Vec2;

// With no services or no Build service this answers false, so such a run counts as a development
// build and generate_options adds the endless-health switch.
bool is_release_build() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_build;
}

// Tick-based time in milliseconds, so it advances only with the tree's game ticks. A node outside
// a tree reads 0.
double game_msec(const engine::Node& node) {
    engine::SceneTree* tree = node.get_tree();
    return tree ? double(tree->get_game_ticks()) * 1000.0 / engine::SceneTree::PHYSICS_TICKS_PER_SECOND : 0.0;
}

/// A sound on a mixer bus goes through the Audio service; the rest through CombatSound.
void play_on_bus(Audio::sfx sound, Vec2 at, float pitch_low, float pitch_high, float volume_db, const char* bus) {
    Services* s = Services::current();
    Audio* audio = s ? s->find<Audio>() : nullptr;
    // The fallback has no bus parameter, so the sound plays without the bus routing but keeps its
    // pitch range and volume.
    if (!audio) {
        CombatSound::play(sound, at, pitch_low, pitch_high, volume_db);
        return;
    }
    const float pitch = CombatSound::cosmetic_rng().randf_range(pitch_low, pitch_high);
    audio->play_fx(sound, {.volume_db = volume_db, .pitch_scale = pitch, .bus = std::string(bus), .global_position = at});
}

TowerStatsLink* stats_panel() {
    Level* level = Level::get_active_level();
    return level ? level->get_tower_stats() : nullptr;
}

/// The default text form of a real: a whole number keeps one decimal place ("47.0").
std::string real_text(double v) {
    char buf[64];
    // The finite test is needed because infinity equals its own floor; it goes to the other
    // branch, as do fractions such as 2.5, which prints as "2.5". The size limit keeps huge whole
    // numbers from printing as long digit strings.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.14g", v);
    }
    return buf;
}
} // namespace

Core::Core() : engine::Node2D("Core") {
    base_color = ProjectColors::CORE;
    base_range = 2.0 * double(Tiles::CELL_SIZE.length());
    pulse_cooldown = upgrade_values().get_data_value(UpgradeId::CORE_BURN_PULSE, "pulse_cooldown", 3.0);
    // The two upgrade values are added before the cut to int, so fractions in them can add up to a
    // whole point: 1.5 and 1.5 give 3, not 2. The next line depends on this result, since a core
    // that heals nothing has no option list.
    heal_amount = int(upgrade_values().get_value(UpgradeId::CORE_HEAL) + upgrade_values().get_value(UpgradeId::CORE_HEAL_EXTRA));
    options_enabled = heal_amount > 0;
    build_scene();
}

Core::~Core() = default;

void Core::build_scene() {
    // Both the constructor and _enter_tree call this. The health component is the first child
    // made, so its handle shows that the rest exists and a second call adds no duplicates.
    if (health_component_) return;
    health_component_ = make_child<HealthComponent>();
    auto* hover = make_child<engine::PickArea>("HoverArea");
    hover->radius = HOVER_RADIUS;
    hover_area_ = hover;
    auto* container = make_child<engine::Node2D>("PictureContainer");
    container_ = container;
    auto* sprite = container->make_child<PolygonNode>();
    sprite->set_name("Sprite");
    sprite->set_polygon(Shapes::circle(48.0f, 48));
    sprite_ = sprite;
    auto* occluder = make_child<engine::LightOccluder>("LightOccluder");
    occluder->polygon = Shapes::circle(40.0f, 16);
    occluder_ = occluder;
    pulse_ = make_child<CirclePulse>();
    pulse_->set_name("CirclePulse");
    auto* list = make_child<FloatingOptionList>();
    list->set_name("CoreOptions");
    list->build_scene();
    options_ = list;
}

HealthComponent* Core::get_health_component() const { return health_component_.get(); }

double Core::max_health_from_upgrades() {
    const UpgradeValues& up = upgrade_values();
    return BASE_HEALTH + up.get_value(UpgradeId::CORE_HEALTH) + up.get_value(UpgradeId::CORE_HEALTH_2) +
           up.get_value(UpgradeId::CORE_HEALTH_3);
}

// --- set-up ----------------------------------------------------------------------------------

void Core::_enter_tree() {
    // A node can enter a tree more than once. Without this guard a re-entry would connect the
    // signals again, so each hit would count twice, and would refill the health.
    if (set_up_) return;
    set_up_ = true;
    build_scene();
    ZIndex::set_layer(*this, ZIndex::CORE);
    sprite_params.tint_color = base_color;
    sprite_params.edge_tint_color = ColorUtils::darkened_hue_shift(base_color, 0.1);
    set_tint(base_color);
    if (upgrade_values().is_bought(UpgradeId::CORE_BURN_PULSE)) {
        if (CirclePulse* ring = pulse_.get()) {
            // The ring is sized once here, from the same range the pulse uses to pick its targets.
            // With a base range of 200 and an upgraded range of 600 the duration is 0.5 + 400 /
            // 800 * 0.5 = 0.75 s.
            const double range = get_pulse_range();
            ring->fill_color = base_color.with_alpha(0.1f);
            ring->border_color = base_color;
            ring->border_width = 5.0f;
            ring->radius = float(range);
            // Wider rings take longer: base range 0.5 s, 1000 units 1.0 s, not clamped.
            ring->duration = 0.5 + (range - base_range) / (1000.0 - base_range) * 0.5;
        }
    }
    // A preview leaves here with its colours set but before the signals, the health and
    // finish_set_up, so it never reaches set_core and its option list stays empty.
    if (preview) {
        if (engine::LightOccluder* o = occluder_.get()) o->hide();
        if (engine::PickArea* area = hover_area_.get()) area->input_pickable = false;
        return;
    }
    if (engine::PickArea* area = hover_area_.get()) {
        area->mouse_entered.connect(this, &Core::on_hover_entered);
        area->mouse_exited.connect(this, &Core::on_hover_exited);
        area->input_event.connect(this, &Core::on_hover_input);
    }
    HealthComponent* health = health_component_.get();
    // The maximum must be written first, because the next line reads it back to start the core at
    // full health.
    health->max_health = max_health_from_upgrades();
    health->set_health(health->max_health, true);
    health->receive_damage.connect([this](const std::shared_ptr<DamageEntity>& hit) { on_hit(hit); }, this);
    engine::detach(finish_set_up());
}

void Core::_ready() {
    // Both springs move the picture container and not the core node, so the global position used
    // for hits, sounds and the pulse query stays still while the picture shakes. Their targets are
    // the resting pose; a hit only adds velocity, and the spring brings the picture back.
    SpringOptions position;
    position.add_to = this;
    position.animated_node = {engine::Handle<engine::Object>(container_.get())};
    position.animated_prop = "position";
    position.start = Vec2{};
    position.target = Vec2{};
    position.stiffness = 100.0;
    position.damping = 10.0;
    position_spring_ = Spring::create(position);
    SpringOptions scale;
    scale.add_to = this;
    scale.animated_node = {engine::Handle<engine::Object>(container_.get())};
    scale.animated_prop = "scale";
    scale.start = target_scale;
    scale.target = target_scale;
    scale_spring_ = Spring::create(scale);
    // The callbacks hold a handle instead of a bare pointer, so a late tick after the core is gone
    // does nothing.
    engine::Handle<Core> self(this);
    TransitionOptions tint;
    tint.add_to = this;
    tint.start = base_color;
    tint.target = base_color;
    tint.duration = 0.15;
    tint.animated_callback = [self](const AnimatedValue& v) {
        if (Core* c = self.get()) c->set_tint(v.as_color());
    };
    tint_transition_ = Transition::create(tint);
    TransitionOptions progress;
    progress.add_to = this;
    progress.start = 0.0;
    progress.target = 0.0;
    progress.duration = 0.5;
    progress.animated_callback = [self](const AnimatedValue& v) {
        if (Core* c = self.get()) c->sprite_params.progress = v.as_number();
    };
    progress_transition_ = Transition::create(progress);
}

// Runs detached from _enter_tree, so _ready may come before or after the part below the wait. The
// level is held by handle and tested, because it can be gone by the time the task resumes.
engine::Task<> Core::finish_set_up() {
    engine::Handle<Level> level = co_await Level::level_ready();
    Level* l = level.get();
    if (!l) co_return;
    generate_options();
    l->set_core(*this);
    if (upgrade_values().is_bought(UpgradeId::CORE_APPLY_WAVE_BURN)) {
        // wave_started is a static signal shared by all levels, so the handler compares ids and
        // ignores waves of any level but its own.
        engine::ObjectId own_level = l->get_instance_id();
        Level::static_signals.wave_started.connect(
            [this, own_level](engine::ObjectId lvl, int wave) {
                if (lvl == own_level) engine::detach(wave_burn(wave));
            },
            this);
    }
}

// The tint lives in two places, the shader parameters and the polygon's own colour. Changing it
// through here keeps them equal.
void Core::set_tint(engine::Color color) {
    sprite_params.tint_color = color;
    if (PolygonNode* s = sprite_.get()) s->set_color(color);
}

// --- arrivals and hits ---------------------------------------------------------------------------

void Core::flash() {
    // The light colour is set directly so that it shows even before _ready has made the
    // transition. With one, skip_to restarts from that colour and the new target fades it back to
    // the base colour; a second arrival during the fade simply starts it over.
    set_tint(ColorUtils::lightened(base_color, 0.5));
    if (Transition* t = tint_transition_.get()) {
        t->skip_to(ColorUtils::lightened(base_color, 0.5));
        t->set_target(base_color);
    }
}

void Core::enter_with_enemy(Enemy& enemy) {
    // An enemy already defeated or waiting for deletion must not cost the core health a second
    // time.
    if (enemy.is_dead || enemy.is_queued_for_deletion()) return;
    engine::Handle<Enemy> arriving(&enemy);
    engine::Handle<Core> self(this);
    // The id and the position are copied now because the damage calls below can free the enemy.
    // The id is still needed afterwards to leave it out of the pulse.
    const engine::ObjectId arriving_id = enemy.get_instance_id();
    const Vec2 from = enemy.get_global_position();
    const Vec2 at = get_global_position();
    flash();

    // Read once while the enemy surely exists. It is used twice: as the damage to the core and, at
    // the end, as the multiplier of the burn pulse.
    const int core_damage = enemy.get_core_damage();
    DamageOptions to_core;
    to_core.damage = double(core_damage);
    to_core.target = engine::Handle<engine::Node>(this);
    to_core.source = engine::Handle<engine::Node>(&enemy);
    // Points from the enemy to the core, so on_hit pushes the picture onward in the direction the
    // enemy was travelling.
    to_core.direction = (at - from).normalized();
    DamageNumberProps number;
    number.global_position = at;
    number.modulate = ProjectColors::FAIL_FOREGROUND;
    number.font_size = 76;
    to_core.damage_number_props = number;
    // This normally reaches on_hit before it returns, and on_hit removes the enemy and may fail
    // the level. Hence the tests of both handles after it.
    Damage::apply_damage(DamageEntity::create(to_core));
    if (!self) return;

    if (arriving) {
        DamageOptions to_enemy;
        // The hit carries the CORE type and takes no health; its damage number is switched off so
        // that no zero appears.
        to_enemy.damage = 0.0;
        to_enemy.damage_type = Damage::DamageType::CORE;
        to_enemy.source = engine::Handle<engine::Node>(this);
        to_enemy.target = engine::Handle<engine::Node>(arriving.get());
        to_enemy.show_damage_number = false;
        Damage::apply_damage(DamageEntity::create(to_enemy));
        if (!self) return;
    }
    // A core already at 0 takes no hit, so its handler never removed the enemy: it still leaves.
    if (Enemy* e = arriving.get(); e && !e->is_dead) remove_enemy(*e, false);
    if (!self) return;

    // The pulse comes after the removal and also gets the id, so the arriving enemy is left out
    // whether or not its object still exists. A core damage of 2 doubles the burn.
    apply_burn_pulse({arriving_id}, double(core_damage));
    if (!self) return;
    apply_charge();
}

void Core::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    engine::Handle<Core> self(this);
    const double damage = hit->damage;
    // Counts the hit's damage and not the health lost, and must come before the stats panel is
    // refreshed at the end, which shows the bonus derived from it.
    health_damaged += damage;
    update_health_bar();
    // The heal option is enabled only while health is missing, so the first hit on a full core has
    // to switch it on here.
    update_options();
    if (Spring* s = position_spring_.get()) s->add_velocity(hit->direction * 5.0f);
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{-0.1f, -0.1f});
    if (Level* level = Level::get_active_level()) {
        const float angle = CombatSound::cosmetic_rng().randf_range(0.0f, 6.2831853f);
        // The shake grows with the damage up to a limit: damage 2 gives 20, damage 3 and above
        // give 30. The random angle covers the full circle.
        level->shake_camera(Vec2(1, 0).rotated(angle), float(10.0 * std::min(3.0, damage)));
    }
    HealthComponent* health = health_component_.get();
    // Decided once, before level_failed can change anything, and handed to remove_enemy so that
    // the hit that ends the core earns no upgrade reward.
    const bool alive = health && health->get_health() > 0.0;
    CombatSound::play(Audio::sfx::CRUNCH_KICK, get_global_position(), 0.9f, 1.1f, 0.0f);
    if (!alive) CombatSound::play(Audio::sfx::LOSE, get_global_position(), 1.0f, 1.0f, -5.0f);
    if (!alive) {
        if (Spring* s = scale_spring_.get()) s->set_target(Vec2{0, 0});
        if (Level* level = Level::get_active_level()) level->level_failed(false);
        if (!self) return;
    }
    // The source may be gone or may not be an enemy; the cast then gives null and nothing is
    // removed.
    if (auto* enemy = engine::object_cast<Enemy>(hit->source.get())) remove_enemy(*enemy, alive);
    if (!self) return;
    if (TowerStatsLink* panel = stats_panel()) panel->update_stats(*this);
}

void Core::remove_enemy(Enemy& enemy, bool core_alive) {
    // An arrival can come here twice, from on_hit and again from enter_with_enemy. This test lets
    // only the first call count the defeat.
    if (enemy.is_dead) return;
    const UpgradeValues& up = upgrade_values();
    engine::Handle<Enemy> handle(&enemy);
    if (core_alive && up.is_bought(UpgradeId::CORE_KILLED_ENEMY_REWARD_COINS)) {
        const double factor = up.get_value(UpgradeId::CORE_KILLED_ENEMY_REWARD_COINS);
        // The drop is deferred until after destroy has been called below, so the handle is tested
        // at that time and the coins are skipped if the enemy is already gone.
        if (engine::SceneTree* tree = get_tree())
            tree->call_deferred([handle, factor] {
                if (Enemy* e = handle.get()) e->drop_coins(factor);
            });
    }
    // Marked dead before the calls below, so code they trigger sees a dead enemy: a nested removal
    // returns at once and the pulse query skips it.
    enemy.is_dead = true;
    enemy.register_defeat(core_alive && up.is_bought(UpgradeId::CORE_KILLED_ENEMY_REWARD));
    // Registering the defeat can run other code that frees the enemy, so it is reached through the
    // handle again and not through the reference.
    if (Enemy* e = handle.get()) e->destroy();
}

double Core::get_bonus_damage_multiplier() const {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE)) return 1.0;
    // Only whole points of damage count. With an upgrade value of 0.05 and 3.7 damage taken the
    // factor is 1 + 0.05 * 3 = 1.15.
    return 1.0 + up.get_value(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE) * std::floor(health_damaged);
}

// --- burn pulse, wave burn, charge ----------------------------------------------------------------

double Core::get_pulse_range() const {
    return base_range * (1.0 + upgrade_values().get_value(UpgradeId::CORE_BURN_PULSE_RANGE));
}

std::vector<Enemy*> Core::get_targettable_enemies(double range, const std::vector<engine::ObjectId>& excluded) const {
    std::vector<Enemy*> out;
    LevelWorld* world = LevelWorld::of(this);
    if (!world) return out;
    // Excluded enemies are passed to the query as bodies to skip, so they use up none of its
    // limited results. An id whose enemy no longer exists is dropped.
    std::vector<CollisionCheck::BodyId> skip;
    for (engine::ObjectId id : excluded)
        if (auto* e = engine::object_cast<Enemy>(engine::object_from_id(id))) skip.push_back(e->get_area());
    // The pulse sweeps outwards: past the cap, the nearest are the ones it reaches.
    for (const CollisionCheck::Hit& hit : world->collision().circle(get_global_position(), float(range), {"Enemy"}, skip,
                                                                    PULSE_MAX_RESULTS, CollisionCheck::QueryOrder::NEAREST_FIRST)) {
        // Hits are per body, so one owner could appear twice; the search in the list keeps each
        // enemy once and the nearest-first order intact. The returned raw pointers are for
        // immediate use, which is why apply_burn_pulse wraps each in a handle before any delay.
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (enemy && !enemy->is_dead && std::find(out.begin(), out.end(), enemy) == out.end()) out.push_back(enemy);
    }
    return out;
}

void Core::apply_burn_pulse(const std::vector<engine::ObjectId>& excluded, double multiplier) {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(UpgradeId::CORE_BURN_PULSE)) return;
    // Milliseconds, while pulse_cooldown is in seconds, hence the factor in the test below. A
    // pulse refused by the cooldown leaves last_pulse_time alone, so arrivals during the wait do
    // not prolong it.
    const double now = game_msec(*this);
    // The game clock counts from start-up, so a core that never pulsed is never waiting.
    if (has_pulsed_ && now - last_pulse_time < pulse_cooldown * 1000.0) return;
    // With the base of 10, an upgrade value of 0.5 and a multiplier of 2 the burn is 10 * 1.5 * 2
    // = 30.
    const double damage = base_pulse_damage * (1.0 + up.get_value(UpgradeId::CORE_BURN_PULSE_DAMAGE)) * multiplier;
    const double range = get_pulse_range();
    const Vec2 at = get_global_position();
    for (Enemy* enemy : get_targettable_enemies(range, excluded)) {
        // Squared distances avoid the root, and the delay uses them too, so it grows with the
        // square of the distance: an enemy halfway out burns after 0.5 * 0.25 = 0.125 s, one at
        // the rim after 0.5 s.
        const double d2 = double(at.distance_squared_to(enemy->get_global_position()));
        if (d2 > range * range) continue;  // its area meets the circle, its centre does not
        // The burn sweeps outwards, reaching the rim after half a second.
        engine::detach(burn_after(engine::Handle<Enemy>(enemy), 0.5 * d2 / (range * range), damage));
    }
    // The ring, the sound and the cooldown follow even when no enemy was in range.
    if (CirclePulse* ring = pulse_.get()) ring->pulse();
    play_on_bus(Audio::sfx::SLOW, at, 1.3f, 1.5f, -10.0f, "SideChainer");
    last_pulse_time = now;
    has_pulsed_ = true;
}

engine::Task<> Core::burn_after(engine::Handle<Enemy> handle, double delay, double damage) {
    // The damage was fixed when the pulse started, but the enemy may die or be freed during the
    // wait, so the handle is resolved only afterwards.
    if (delay > 0.0) co_await engine::wait_seconds(delay);
    Enemy* enemy = handle.get();
    if (!enemy) co_return;
    StatusOptions burn;
    burn.status_type = Status::Type::ENEMY_BURNING;
    burn.target = engine::Handle<engine::Node>(enemy);
    burn.source = engine::Handle<engine::Node>(this);
    burn.effect_value = damage;
    Status::apply_status(StatusEntity::create(burn));
    // Applying the status can run code that frees the enemy, so the pointer is fetched again
    // before it is used.
    enemy = handle.get();
    if (!enemy) co_return;
    const UpgradeValues& up = upgrade_values();
    // Combustion needs the burn to be present on the enemy now. If the status was not taken or has
    // already ended, the lookup gives null and only the flash follows.
    if (up.is_bought(UpgradeId::CORE_BURN_COMBUST))
        if (StatusComponent* sc = Status::get_status_component(enemy))
            if (auto* burning = engine::object_cast<BurningStatus>(sc->get_status_effect(Status::Type::ENEMY_BURNING)))
                burning->combust(int(up.get_value(UpgradeId::CORE_BURN_COMBUST)));
    if (Enemy* e = handle.get()) e->hit_flash();
}

engine::Task<> Core::wave_burn(int wave_index) {
    // Each wave start runs its own copy of this task. It passes over spawns of other waves and
    // ends after burning the first enemy that carries its index.
    while (true) {
        const engine::ObjectId id = co_await SpawnManager::static_signals.enemy_spawned;
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
        if (!enemy || enemy->spawned_wave_index != wave_index) continue;
        const UpgradeValues& up = upgrade_values();
        // The burn is a share of the enemy's maximum health, far smaller for bosses. With the
        // fallback factors, a regular enemy of 200 health gets 200 * 0.25 = 50 and a boss of 10000
        // gets 10000 * 0.0025 = 25.
        const bool boss = Enemies::is_enemy_boss(enemy->type);
        const double factor = up.get_data_value(UpgradeId::CORE_APPLY_WAVE_BURN, boss ? "boss_damage" : "regular_damage",
                                                boss ? 0.0025 : 0.25);
        StatusOptions burn;
        burn.status_type = Status::Type::ENEMY_BURNING;
        burn.target = engine::Handle<engine::Node>(enemy);
        burn.source = engine::Handle<engine::Node>(this);
        burn.effect_value = enemy->max_health * factor;
        Status::apply_status(StatusEntity::create(burn));
        co_return;
    }
}

void Core::apply_charge() {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(UpgradeId::CORE_CHARGE)) return;
    const double seconds = up.get_value(UpgradeId::CORE_CHARGE) + up.get_value(UpgradeId::CORE_CHARGE_EXTRA);
    if (Level* level = Level::get_active_level()) level->charge_towers(seconds);
}

// --- heal ------------------------------------------------------------------------------------------

int64_t Core::get_heal_cost() const {
    // The price doubles with each heal: 15, 30, 60, 120. The overflow test shifts the maximum down
    // instead of the price up, so it cannot overflow itself: at 59 heals the maximum shifts to 15
    // and the price still fits, at 60 it shifts to 7 and the result saturates. The bound of 62
    // keeps the shift count valid.
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    if (times_healed < 0) return BASE_HEAL_COST;
    if (times_healed >= 62 || BASE_HEAL_COST > (MAX >> times_healed)) return MAX;
    return BASE_HEAL_COST << times_healed;
}

void Core::generate_options() {
    FloatingOptionList* list = options_.get();
    if (!list) return;
    // The list and option_items describe the same options and are cleared together, so calling
    // this again rebuilds them without duplicates. Without a heal upgrade both stay empty, and the
    // development switch is left out too.
    list->clear_options();
    option_items.clear();
    if (!options_enabled) return;
    engine::Handle<Core> self(this);
    auto heal_item = std::make_unique<FloatingOptionItem>();
    heal_item->type = FloatingOptionItem::Type::PURCHASABLE;
    heal_item->icon_texture = HEAL_ICON;
    heal_item->label = engine::tr_format("HEAL_CORE", {{"heal_amount", std::to_string(heal_amount)}});
    heal_item->cost = get_heal_cost();
    // Asks for the gems and the price at the time of the call, so it stays right after earlier
    // heals and spending.
    heal_item->can_afford_callback = [self] {
        Core* c = self.get();
        Level* level = Level::get_active_level();
        return c && level && level->get_current_gems() >= c->get_heal_cost();
    };
    FloatingOptionItem* item = list->add_option(std::move(heal_item));
    // The refresh comes after the heal, because both the price and the enabled state may have
    // changed by then.
    item->chosen.connect(
        [this] {
            heal();
            if (FloatingOptionList* l = options_.get()) l->disappear();
            update_options();
        },
        this);
    OptionEntry entry;
    entry.item = item;
    entry.is_enabled = [self] {
        Core* c = self.get();
        HealthComponent* h = c ? c->get_health_component() : nullptr;
        return h && h->get_lost_health() > 0.0;
    };
    entry.get_cost = [self] { return self ? self->get_heal_cost() : 0; };
    option_items.push_back(entry);

    if (!is_release_build()) {
        // Development builds: a free switch for endless health.
        auto cheat = std::make_unique<FloatingOptionItem>();
        cheat->type = FloatingOptionItem::Type::PURCHASABLE;
        cheat->label = engine::tr("INFINITE_HP");
        cheat->cost = 0;
        cheat->can_afford_callback = [] { return true; };
        FloatingOptionItem* cheat_item = list->add_option(std::move(cheat));
        cheat_item->chosen.connect(
            [this] {
                if (HealthComponent* h = health_component_.get()) h->infinite_health = !h->infinite_health;
                if (FloatingOptionList* l = options_.get()) l->disappear();
            },
            this);
        OptionEntry cheat_entry;
        cheat_entry.item = cheat_item;
        cheat_entry.is_enabled = [] { return true; };
        cheat_entry.get_cost = [] { return int64_t(0); };
        option_items.push_back(cheat_entry);
    }
    update_options();
}

void Core::update_options() {
    // The entries hold functions, not values, so each call recomputes the price and the enabled
    // state. It must run after anything that changes health or times_healed. An item the list has
    // already freed is skipped.
    for (const OptionEntry& e : option_items) {
        FloatingOptionItem* item = e.item.get();
        if (!item) continue;
        item->set_cost(e.get_cost());
        item->set_enabled(e.is_enabled());
    }
}

void Core::heal() {
    Level* level = Level::get_active_level();
    // spend_gems both checks and pays, so nothing below may run when it refuses. The price is
    // taken before times_healed goes up, so this heal costs what the list showed and the next one
    // costs double.
    if (!level || !level->spend_gems(get_heal_cost())) return;
    if (HealthComponent* h = health_component_.get()) h->heal(double(heal_amount));
    update_health_bar();
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{0.5f, 0.5f});
    ++times_healed;
    CombatSound::play(Audio::sfx::CORE_HEALED, get_global_position(), 0.9f, 1.1f, 10.0f);
}

void Core::update_health_bar() {
    HealthComponent* h = health_component_.get();
    if (!h) return;
    // The bar shows missing health: 2 of 3 gives 1/3. A maximum of 0 counts as nothing missing,
    // which avoids a division by zero.
    const double p = h->max_health > 0.0 ? 1.0 - h->get_health() / h->max_health : 0.0;
    // Maps the missing share between the two offsets: with offsets 0.1 and 0.9, a share of 0.5
    // shows as 0.1 + 0.5 * 0.8 = 0.5. A full core shows 0 and not the start offset.
    const double shown =
        p > 0.0 ? sprite_params.progress_start_offset + p * (sprite_params.progress_end_offset - sprite_params.progress_start_offset)
                : 0.0;
    // Before _ready there is no transition to animate the bar, so the value is written directly.
    if (Transition* t = progress_transition_.get()) t->set_target(shown);
    else sprite_params.progress = shown;
}

// --- stats and pointer ---------------------------------------------------------------------------

StatsBlock Core::get_stats(int) const {
    StatsBlock block;
    block.title = "CORE";
    HealthComponent* h = health_component_.get();
    StatsRow health;
    health.name = "HEALTH";
    health.value = real_text(h ? h->get_health() : 0.0) + " / " + real_text(h ? h->max_health : 0.0);
    block.items.push_back(health);
    if (upgrade_values().is_bought(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE)) {
        char buf[64];
        // Turns the factor into a gain in percent: 1.15 prints as "15.00%".
        std::snprintf(buf, sizeof buf, "%.2f%%", get_bonus_damage_multiplier() * 100.0 - 100.0);
        StatsRow bonus;
        bonus.name = "BONUS_DAMAGE";
        bonus.value = buf;
        block.items.push_back(bonus);
    }
    return block;
}

void Core::on_hover_entered() {
    hovered_ = true;
    // The factor is below 1, so the picture shrinks under the pointer, from scale 1 to 0.75 by
    // default, and on_hover_exited sends it back to target_scale.
    if (Spring* s = scale_spring_.get()) s->set_target(target_scale * float(HOVER_SCALE));
    if (TowerStatsLink* panel = stats_panel()) panel->appear(*this);
}

void Core::on_hover_exited() {
    hovered_ = false;
    if (Spring* s = scale_spring_.get()) s->set_target(target_scale);
    if (TowerStatsLink* panel = stats_panel())
        if (panel->active_node() == this) panel->disappear();
}

void Core::on_hover_input(const engine::InputEvent& event) {
    // Without a heal upgrade the list is empty, so a press does not open it.
    if (!event.is_action_pressed(SELECT_ACTION) || !options_enabled) return;
    if (FloatingOptionList* list = options_.get()) list->appear();
}
