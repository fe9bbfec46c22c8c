/*
 * Carries a tower from its child nodes and start-up to its removal, and works out its levelled
 * stats, upgrade costs and refund on the way. Entering the scene starts a coroutine that
 * configures the tower, builds its springs and shapes, waits for the level and only then registers
 * and shows it. Stats take a base number, scale it by level and pass it through a hook chain, so
 * the stats block and the damage roll share the same getters. Changes of look set new spring
 * targets, and callbacks made at start-up write the moving values to the nodes. Collision bodies
 * are tied to a stored world handle, through which they are removed again.
 */
#include "entities/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/gradient_shadow_polygon.h"
#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/artifact/artifacts.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/tower/build_point_interface.h"
#include "entities/tower/tower_options.h"
#include "entities/tower/tower_prices.h"
#include "entities/tower/towers.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"
#include "utilities/upgrade_values.h"
#include "utilities/user_preferences.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Tower)

using engine::Vec2;

namespace {
// The catalogue: the game's service, or a plain one where a test runs without it.
const Towers& towers() {
    if (Services* s = Services::current())
        if (Towers* t = s->find<Towers>()) return *t;
    // Built on the first call that needs it and kept for the rest of the run, so the returned
    // reference stays valid.
    static const Towers fallback;
    return fallback;
}

Settings* settings() {
    Services* s = Services::current();
    return s ? s->find<Settings>() : nullptr;
}

// The parent takes ownership and the returned pointer only observes. The name is set before the
// node is added, so the node is never in the tree without the name it is looked up by.
template <class T>
T* make_named(engine::Node& parent, const char* name) {
    auto node = std::make_unique<T>();
    node->set_name(name);
    return static_cast<T*>(parent.add_child(std::move(node)));
}

// How far a look grows with the level: 1 after the first upgrade, 5 at most.
int growth_step(int level) { return std::clamp(level - 1, 1, 5); }
} // namespace

Tower::Tower() : engine::Node2D("Tower") {
    // The cast cuts a fraction, and the lower bound of 1 leaves room for one bonus even when the
    // upgrade value is 0.
    max_active_charge_bonuses =
        std::max(1, int(upgrade_values().get_value(UpgradeId::CHARGE_DAMAGE_STACKING)));
}

Tower::~Tower() { remove_bodies(); }

void Tower::build_scene() {
    // Everything drawn hangs under SpriteContainer, so one scale or position spring moves the
    // whole tower, while TopContainer, BottomContainer and OccluderContainer can still be animated
    // apart from each other.
    auto* sprites = make_named<engine::Node2D>(*this, "SpriteContainer");
    auto* occluder = make_named<engine::Node2D>(*sprites, "OccluderContainer");
    auto* bottom = make_named<engine::Node2D>(*sprites, "BottomContainer");
    auto* bottom_shape = make_named<LineNode>(*bottom, "BottomShape");
    auto* top = make_named<engine::Node2D>(*sprites, "TopContainer");
    auto* center = make_named<PolygonNode>(*top, "CenterShape");
    auto* top_shape = make_named<LineNode>(*top, "TopShape");
    for (LineNode* line : {bottom_shape, top_shape}) {
        line->set_closed(true);
        line->set_width(12.0f);
    }
    center->set_color(ProjectColors::HIGHLIGHTED_FOREGROUND);
    auto* meter = make_named<DamageComponent>(*this, "DamageComponent");
    sprite_container_ = engine::Handle<engine::Node2D>(sprites);
    occluder_container_ = engine::Handle<engine::Node2D>(occluder);
    bottom_container_ = engine::Handle<engine::Node2D>(bottom);
    top_container_ = engine::Handle<engine::Node2D>(top);
    bottom_shape_ = engine::Handle<engine::Node2D>(bottom_shape);
    top_shape_ = engine::Handle<engine::Node2D>(top_shape);
    center_shape_ = engine::Handle<engine::Node2D>(center);
    damage_component = engine::Handle<DamageComponent>(meter);
    // A menu already present under that name is kept, so this step does not add a second one.
    if (!get_node_or_null(TowerOptions::NODE_NAME)) add_child(std::make_unique<TowerOptions>());
}

LineNode* Tower::get_top_shape() const { return engine::object_cast<LineNode>(top_shape_.get()); }
LineNode* Tower::get_bottom_shape() const { return engine::object_cast<LineNode>(bottom_shape_.get()); }
PolygonNode* Tower::get_center_shape() const { return engine::object_cast<PolygonNode>(center_shape_.get()); }

DamageComponent* Tower::get_damage_component() const { return damage_component.get(); }

LevelInterface* Tower::get_level() const { return LevelInterface::of(this); }

LevelWorld* Tower::world() const {
    // The handle stored by setup_collision_area comes first; the search from the node serves a
    // tower that has not stored one, or whose world is gone.
    if (LevelWorld* w = world_.get()) return w;
    return LevelWorld::of(this);
}

// --- stats and hooks ---------------------------------------------------------------------

double Tower::level_multiply(int for_level, double value, double level_scaling) {
    // Up to level 4 each level adds a full factor; above that the exponent grows with the square
    // root. With value 100 and scaling 1.25, level 1 gives 100, level 4 gives 100 × 1.25^3, about
    // 195, and level 8 has E = 4 + √4 = 6, so 100 × 1.25^5, about 305. Level 5 still gains a full
    // step, as √1 is 1.
    const double effective = for_level <= 4 ? double(for_level) : 4.0 + std::sqrt(double(for_level - 4));
    return value * std::pow(level_scaling, effective - 1.0);
}

void Tower::unregister_hook(Hooks hook, HookId id) { hooks_[size_t(hook)].remove(id); }

double Tower::apply_hooks(Hooks hook, double value, int for_level, Enemy* enemy) {
    // All callbacks change this one local value in turn, so their order matters: from 10, a hook
    // adding 5 and then one doubling gives 30, while the reverse order gives 25.
    HookValue v{value, for_level, enemy};
    hooks_[size_t(hook)].run(v, false);
    return v.value;
}

void Tower::set_base_damage(double damage) { base_damage = int(std::trunc(damage)); }

double Tower::get_crit_chance(int for_level, Enemy* enemy) {
    return apply_hooks(Hooks::CRIT_CHANCE,
                       level_multiply(for_level, base_crit_chance, base_crit_chance_level_multiplier), for_level,
                       enemy);
}

std::array<int, 2> Tower::get_damage_range(int for_level) {
    // The fraction is kept through the chain and cut once at the end. A base of 10 with multiplier
    // 1.25 is 12.5 at level 2; a doubling hook then gives 25, where cutting first would give 24.
    const double d = apply_hooks(Hooks::DAMAGE, level_multiply(for_level, base_damage, base_damage_level_multiplier),
                                 for_level);
    return Damage::damage_range(std::trunc(d), damage_variance);
}

double Tower::get_fire_rate(int for_level) {
    const double rate = apply_hooks(
        Hooks::FIRE_RATE, level_multiply(for_level, base_fire_rate, base_fire_rate_level_multiplier), for_level);
    // The cap comes after the hooks, so no callback on the chain can lift the result above it.
    return std::min(MAX_FIRE_RATE, rate);
}

double Tower::get_fire_range(int for_level) {
    return apply_hooks(Hooks::FIRE_RANGE,
                       level_multiply(for_level, base_fire_range, base_fire_range_level_multiplier), for_level);
}

double Tower::get_shot_period(int for_level) {
    // A tower that never fires (the bank tower) has no period; never divide by its rate.
    const double rate = get_fire_rate(for_level);
    // A rate of 2 gives 0.5 s, and a rate at the cap of 5 gives 0.2 s. Callers read 0 as "does not
    // fire": get_stats hides its fire rate row for it.
    return rate > 0.0 ? 1.0 / rate : 0.0;
}

// The enemy reaches only the crit chance chain; the damage range is asked for without it. The crit
// level is returned next to the damage it was applied to.
DamageRoll Tower::get_damage(Enemy* enemy) {
    const auto [low, high] = get_damage_range(level);
    const int drawn = LevelInterface::rng_of(this).randi_range(low, high);
    DamageRoll roll;
    roll.crit_level = Damage::roll_crit_level(get_crit_chance(level, enemy), get_additional_multicrit_limit());
    roll.damage = Damage::calculate_crit_damage(drawn, roll.crit_level);
    return roll;
}

std::vector<StatsRow> Tower::get_damage_done_stats() const {
    const DamageComponent* meter = damage_component.get();
    if (!meter) return {};
    // The share is this tower's total over the level's, so 50 out of 200 is passed on as 0.25. The
    // divisor is at least 1, which keeps a level without damage so far, or a tower outside a
    // level, from dividing by zero.
    const double total = meter->get_total_damage();
    double level_total = 0.0;
    if (LevelInterface* level_ = get_level())
        if (DamageComponent* global = level_->get_global_damage_component()) level_total = global->get_total_damage();
    StatsRow row;
    row.name = "DAMAGE_DONE";
    row.value = StringUtils::format_number(total) + " (" +
                StringUtils::formatted_value(StringUtils::ValueFormat::PERCENTAGE, total / std::max(1.0, level_total)) + ")";
    return {row};
}

// An offset of 1 shows the next level without changing the tower, because the getters take the
// level as an argument. They are virtual, so a kind's overrides show up here too. The damage done
// does not depend on the offset.
StatsBlock Tower::get_stats(int level_offset) {
    const int s = level + level_offset;
    StatsBlock block;
    block.title = towers().get_tower_name(type);
    block.enchant = enchant;
    block.enchant_node = enchant_node ? enchant_node->get_instance_id() : engine::INVALID_OBJECT_ID;
    block.damage_items = get_damage_done_stats();

    // One buffer serves several rows. The row helper takes a std::string, so each text is copied
    // before the next snprintf overwrites it.
    char text[64];
    auto row = [&](const char* name, std::string value, bool hidden) {
        StatsRow r;
        r.name = name;
        r.value = std::move(value);
        r.hidden = hidden;
        // A hidden row is still added and only flagged, so the block has the same rows in the same
        // order whatever the tower's numbers are.
        block.items.push_back(std::move(r));
    };
    row("LEVEL", std::to_string(s), false);
    const auto [low, high] = get_damage_range(s);
    std::snprintf(text, sizeof text, "%d-%d", low, high);
    row("DAMAGE", text, high == 0);
    const double crit = get_crit_chance(s, nullptr);
    // The whole percent, fraction cut; the small nudge keeps 0.29 from showing as 28.
    std::snprintf(text, sizeof text, "%d%%", int(std::floor(crit * 100.0 + 1e-9)));
    row("CRIT_CHANCE", text, crit == 0.0);
    const double period = get_shot_period(s);
    std::snprintf(text, sizeof text, "%.2fs", period);
    row("FIRE_RATE", text, period <= 0.0);
    row("RANGE", std::to_string(std::lround(get_fire_range(s))), false);
    return block;
}

// --- economy -----------------------------------------------------------------------------------

int64_t Tower::get_refund_amount() const {
    const int64_t total = towers().get_build_cost(type, -1, get_level()) + total_upgrade_costs;
    if (!has_participated_in_wave) return total;
    const UpgradeValues& upgrades = upgrade_values();
    // The share starts at one half and the two upgrades add to it. It is handed on as a change
    // from the full price, hence the subtraction of FACTOR_ONE: with 100 for building, 60 for
    // upgrades and no refund upgrade, the total of 160 is cut by half to 80.
    const int64_t share = TowerPrices::FACTOR_ONE / 2 +
                          TowerPrices::to_factor(upgrades.get_value(UpgradeId::DEMOLISH_REFUND_AMOUNT)) +
                          TowerPrices::to_factor(upgrades.get_value(UpgradeId::DEMOLISH_REFUND_AMOUNT_2));
    return TowerPrices::discounted(total, share - TowerPrices::FACTOR_ONE, 0);
}

bool Tower::upgrade() {
    const Towers& catalogue = towers();
    if (level >= catalogue.get_max_level(type)) return false;
    // The price is worked out from the tower itself, so it must be read before the level goes up
    // and the kill count is reset.
    const int64_t cost = catalogue.get_upgrade_cost(*this);
    LevelInterface* level_ = get_level();
    if (cost < 0 || !level_ || level_->get_gem_stash_value() < double(cost)) return false;
    // Paid before anything changes, so a wallet that refuses leaves the tower as it was.
    if (!level_->spend_gems(cost)) return false;

    CombatSound::play(Audio::sfx::GROW, get_global_position(), 1.0f, 1.2f, 10.0f);
    ++level;
    total_upgrade_costs += cost;
    record_action(int(LevelInterface::ActionType::UPGRADE_TOWER));
    grow_look_for_level();
    num_defeated_enemies_this_level = 0;
    // Emitted last, so listeners see the new level, the added cost and a kill count of 0.
    upgraded.emit();
    return true;
}

void Tower::grow_look_for_level() {
    const int t = growth_step(level);
    if (Spring* s = top_container_pos_spring_.get()) s->set_target(Vec2{0.0f, -float(8 + 4 * t)});
    if (Spring* s = line_width_spring_.get()) s->set_target(double(12 + 3 * t));
    const float occluder = 1.0f + 2.0f * float(t) / 64.0f;
    if (Spring* s = occluder_scale_spring_.get()) s->set_target(Vec2{occluder, occluder});
}

// The type comes in as an int because the header only forward-declares LevelInterface and so
// cannot name its nested enum. An upgrade is identified by its cell alone; building and
// demolishing also carry the kind of tower.
void Tower::record_action(int action_type) {
    LevelInterface* level_ = get_level();
    if (!level_ || preview) return;
    LevelInterface::PlayerAction action;
    action.type = LevelInterface::ActionType(action_type);
    action.coords = coords;
    if (action.type == LevelInterface::ActionType::BUILD_TOWER ||
        action.type == LevelInterface::ActionType::DEMOLISH_TOWER)
        action.tower_type = type;
    level_->register_action(action);
}

void Tower::demolish(bool refund_gems) {
    // A second call while the first is under way would pay the refund twice.
    if (demolishing_ || is_queued_for_deletion()) return;
    demolishing_ = true;
    engine::detach(demolish_sequence(refund_gems));
}

engine::Task<> Tower::demolish_sequence(bool refund_gems) {
    // Fixed before remove_tower, because the build price is looked up through the level and this
    // tower should still count there.
    const int64_t refund = get_refund_amount();
    if (LevelInterface* level_ = get_level()) level_->remove_tower(*this);
    record_action(int(LevelInterface::ActionType::DEMOLISH_TOWER));
    CombatSound::play(Audio::sfx::SHRINK, get_global_position(), 0.8f, 1.2f, 10.0f);
    if (Spring* s = occluder_scale_spring_.get()) s->set_target(Vec2{0.0f, 0.0f});
    if (Spring* s = top_container_pos_spring_.get()) s->set_target(Vec2{0.0f, -3.0f});
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{0.75f, 0.75f});
    if (Spring* s = bottom_container_opacity_spring_.get()) s->set_target(0.0);
    auto* point = dynamic_cast<BuildPointInterface*>(build_point.get());
    if (point) point->enable();

    // Counted also while paused, so a demolish just before a pause still completes.
    co_await engine::wait_seconds(0.15, true);

    // The build point is looked up again because it may have gone during the wait. It was enabled
    // at once, but appears only after the tower has had time to shrink.
    point = dynamic_cast<BuildPointInterface*>(build_point.get());
    if (point) point->appear();
    if (refund_gems && refund > 0) {
        if (LevelWorld* w = world()) Gem::drop_gems(*w, refund, get_global_position(), true, {25.0f, 50.0f});
    }
    // The signal goes out for an enchant of any origin, while the refund below is only for one
    // that came from a temporary artifact.
    if (enchant != Enchants::Type::NONE) static_signals.enchant_removed.emit(enchant);
    if (applied_artifact != Enchants::Type::NONE) {
        Services* s = Services::current();
        if (Artifacts* artifacts = s ? s->find<Artifacts>() : nullptr)
            artifacts->refund_temporary_artifact(applied_artifact);
        else
            engine::log_warning("Tower: no Artifacts service; the artifact of a demolished tower is not given back");
    }
    destroy();
}

void Tower::register_defeated_enemy(Enemy& enemy) {
    // Counted before the menu is refreshed, so the price it shows already includes this kill.
    ++num_defeated_enemies_this_level;
    // An open menu shows the kill discount at once.
    if (upgrade_values().is_bought(UpgradeId::ECONOMY_ENEMY_DEFEAT_UPGRADE_DISCOUNT))
        if (TowerOptions* menu = TowerOptions::of(*this); menu && menu->focused) menu->update_options();
    defeated_enemy.emit(&enemy);
}

void Tower::destroy() {
    // queue_free does not free the tower on the spot, so its bodies and its physics step are ended
    // first; otherwise it could still be found or shoot until it is gone.
    remove_bodies();
    set_physics_process(false);
    queue_free();
}

// --- start-up and look -----------------------------------------------------------------------------

void Tower::_ready() { engine::detach(ready_sequence()); }

engine::Task<> Tower::ready_sequence() {
    hide();
    ZIndex::set_layer(*this, ZIndex::TOWER);
    // The kind's numbers and hooks must be in place before the enchant is added, and before the
    // shapes, cast bar threshold and first cooldown below are derived from them.
    configure();
    // The builder's enchant (a build point's, or a preview's); its indicator is drawn below.
    Enchants::add_enchant_to_tower(*this, enchant);
    // A preview has what its stats need by now; the springs, collision body, signals and
    // registration below are for real towers.
    if (preview) co_return;

    auto* quick_menu = make_named<engine::Node2D>(*this, "QuickMenuContainer");
    quick_menu_container_ = engine::Handle<engine::Node2D>(quick_menu);
    if (!damage_component) {
        engine::log_warning("Tower: damage_component is null");
        damage_component = engine::Handle<DamageComponent>(make_named<DamageComponent>(*this, "DamageComponent"));
    }
    // Placed under its own container, the sprites take the menu's scale on top of their own, so
    // the two springs do not overwrite each other. This has to come before make_springs, which
    // copies the container handles into its callbacks.
    if (engine::Node2D* sprites = sprite_container_.get()) sprites->reparent(quick_menu);
    make_springs();

    setup_collision_area();
    if (TowerOptions* menu = TowerOptions::of(*this)) {
        menu->setup_options();
        menu->generate_range_line();
    }
    generate_shapes();
    engine::detach(add_shadow());
    add_enchant_indicator();
    add_cast_time_shader();
    start_build_animation();

    is_above_minimum_cast_bar_threshold = get_shot_period(level) >= MIN_CAST_TIME_TO_SHOW_CAST_BAR;
    if (Settings* prefs = settings()) {
        always_show_cast_bar_ = prefs->user_prefs && prefs->user_prefs->always_show_cast_bar;
        prefs->always_show_cast_bar_changed.connect([this](bool on) { on_always_show_cast_bar_changed(on); }, this);
    }

    LevelInterface* level_ = get_level();
    if (!level_) {
        engine::log_warning("Tower: not inside a level; it stays idle");
        co_return;
    }
    engine::Handle<engine::Node> self(this);
    if (!level_->is_level_ready()) co_await level_->became_ready;
    // Looked up again after each wait, because the tower may have left the level in the meantime.
    level_ = get_level();
    if (!level_) co_return;

    level_->register_built_tower(*this);
    // Registering runs code outside this class. If that frees the tower, the handle is empty and
    // no member may be touched any more; the same test follows the ready signal.
    if (!self) co_return;
    record_action(int(LevelInterface::ActionType::BUILD_TOWER));
    has_participated_in_wave = level_->is_any_wave_in_progress();
    level_->enemy_spawned.connect([this](engine::ObjectId enemy) { _on_enemy_spawned(enemy); }, this);

    co_await engine::next_physics_frame();
    level_ = get_level();
    if (!level_) co_return;

    show();
    // Replaces the large starting cooldown. A tower built during a wave waits one full period, 2 s
    // at a rate of 0.5, while one built between waves may fire at once.
    shoot_cooldown = level_->is_any_wave_in_progress() ? get_shot_period(level) : 0.0;
    set_physics_process(true);
    is_tower_ready = true;
    tower_ready_signal.emit();
    if (!self) co_return;
    // Registered after the hooks of configure(), so the bonus multiplies the damage they leave.
    // The upgrade is checked once, at the end of start-up.
    if (upgrade_values().get_value(UpgradeId::CHARGE_DAMAGE_BONUS) > 0.0)
        register_hook(
            Hooks::DAMAGE, [this](double damage, int for_level) { return charge_damage_bonus_hook(damage, for_level); },
            this);
}

engine::Task<> Tower::tower_ready() {
    // The flag is set before the signal is emitted, and start-up emits it once. A caller that
    // comes later must return here, or it would wait for an emission that has already passed.
    if (is_tower_ready) co_return;
    co_await tower_ready_signal;
}

void Tower::_on_enemy_spawned(engine::ObjectId) {
    // Only the first spawn changes the refund, so later ones return before refreshing the menu.
    // This flag is separate from has_participated_in_wave, which may already be true for a tower
    // built during a wave.
    if (seen_enemy_spawn_) return;
    seen_enemy_spawn_ = true;
    has_participated_in_wave = true;
    // The refund drops with the first spawn.
    if (TowerOptions* menu = TowerOptions::of(*this)) menu->update_options();
}

void Tower::make_springs() {
    using PM = engine::Node::ProcessMode;
    // Pairs a node's handle with the function that writes to it. The handle is checked on each
    // write, so a spring that outlives its node does nothing.
    auto writer = [](engine::Handle<engine::Node2D> node, auto apply) {
        return [node, apply](const AnimatedValue& v) {
            if (engine::Node2D* n = node.get()) apply(*n, v);
        };
    };
    auto set_scale = [](engine::Node2D& n, const AnimatedValue& v) { n.set_scale(v.as_vec2()); };
    auto set_position = [](engine::Node2D& n, const AnimatedValue& v) { n.set_position(v.as_vec2()); };

    // One options object is reused for all springs, and a field that is not set again keeps its
    // last value. The top container's spring, for example, takes its start, target, stiffness 200
    // and damping 14 from the position spring above it, so reordering these blocks changes how the
    // springs behave.
    SpringOptions o;
    o.add_to = this;
    o.active_process_mode = PM::ALWAYS;

    o.animated_callback = writer(sprite_container_, set_scale);
    o.start = Vec2{1, 1};
    o.target = Vec2{1, 1};
    o.stiffness = Vec2{200, 280};
    o.damping = Vec2{12, 15};
    scale_spring_ = engine::Handle<Spring>(Spring::create(o));

    o.animated_callback = writer(sprite_container_, set_position);
    o.start = Vec2{0, 0};
    o.target = Vec2{0, 0};
    o.stiffness = 200.0;
    o.damping = 14.0;
    pos_spring_ = engine::Handle<Spring>(Spring::create(o));

    o.animated_callback = writer(top_container_, set_position);
    top_container_pos_spring_ = engine::Handle<Spring>(Spring::create(o));

    o.animated_callback = writer(bottom_container_, [](engine::Node2D& n, const AnimatedValue& v) {
        engine::Color c = n.get_modulate();
        c.a = float(v.as_number());
        n.set_modulate(c);
    });
    o.start = 0.0;
    o.target = 0.0;
    o.damping = 20.0;
    bottom_container_opacity_spring_ = engine::Handle<Spring>(Spring::create(o));

    o.animated_callback = writer(occluder_container_, set_scale);
    o.start = Vec2{0, 0};
    o.target = Vec2{0, 0};
    o.stiffness = 300.0;
    // Goes back to the default damping; without this line the 20 set for the opacity spring would
    // carry over.
    o.damping = SpringOptions{}.damping;
    occluder_scale_spring_ = engine::Handle<Spring>(Spring::create(o));

    // Width goes to two line nodes, so this callback holds the tower by handle and lets
    // set_line_width reach both.
    o.animated_callback = [h = engine::Handle<Tower>(this)](const AnimatedValue& v) {
        if (Tower* t = h.get()) t->set_line_width(v.as_number());
    };
    o.start = 12.0;
    o.target = 12.0;
    o.stiffness = 200.0;
    o.damping = 14.0;
    line_width_spring_ = engine::Handle<Spring>(Spring::create(o));

    // The quick-menu container's spring pauses with the game.
    o.active_process_mode = PM::INHERIT;
    o.animated_callback = writer(quick_menu_container_, set_scale);
    o.start = Vec2{1, 1};
    o.target = Vec2{1, 1};
    o.damping = 20.0;
    quick_menu_container_scale_spring_ = engine::Handle<Spring>(Spring::create(o));
}

// The springs start with the base transparent and the occluder at scale 0. The new targets fade
// the base in, grow the shadow's occluder and raise the top by 8, with a starting velocity in the
// same direction for a livelier rise.
void Tower::start_build_animation() {
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{1, 1});
    if (Spring* s = top_container_pos_spring_.get()) {
        s->set_target(Vec2{0.0f, -8.0f});
        s->add_velocity(Vec2{0.0f, -5.0f});
    }
    if (Spring* s = bottom_container_opacity_spring_.get()) s->set_target(1.0);
    if (Spring* s = occluder_scale_spring_.get()) s->set_target(Vec2{1, 1});
}

void Tower::set_line_width(double width) {
    for (LineNode* line : {get_top_shape(), get_bottom_shape()})
        if (line) line->set_width(float(width));
}

void Tower::setup_collision_area() {
    LevelWorld* w = LevelWorld::of(this);
    if (!w) return;
    world_ = engine::Handle<LevelWorld>(w);
    // The check keeps a repeated call from adding a second body and losing the id of the first.
    // The body is placed where the tower stands now, so the tower must already be in position.
    if (collision_area_ == CollisionCheck::NULL_BODY)
        collision_area_ = w->collision().add_circle(get_instance_id(), get_global_position(), COLLISION_RADIUS, "Tower");
}

void Tower::generate_shapes() {
    // The outline comes from configure(), and the top, the base and the fill share it. The base
    // colour set here would overwrite an enchant's, so add_enchant_indicator has to run
    // afterwards.
    if (LineNode* top = get_top_shape()) top->set_points(shape);
    if (LineNode* bottom = get_bottom_shape()) {
        bottom->set_points(shape);
        bottom->set_default_color(ProjectColors::WALL_EDGE);
    }
    if (PolygonNode* center = get_center_shape()) center->set_polygon(shape);
}

engine::Task<> Tower::add_shadow() {
    LevelInterface* level_ = get_level();
    if (!level_) co_return;
    // Runs detached from the start-up sequence, so waiting for the level here does not hold that
    // sequence up.
    if (!level_->is_level_ready()) co_await level_->became_ready;
    auto shadow = std::make_unique<GradientShadowPolygon>();
    shadow->base_node = engine::Handle<engine::Node2D>(this);
    // The shadow follows the occluder container, so that container's scale spring drives it during
    // building, upgrades and demolition.
    shadow->follow_node = occluder_container_;
    shadow->occluder_points = get_occluder_points();
    ZIndex::set_layer(*shadow, ZIndex::TOWER, -1);
    shadow_ = engine::Handle<GradientShadowPolygon>(static_cast<GradientShadowPolygon*>(add_child(std::move(shadow))));
}

engine::Color Tower::enchant_color(Enchants::Type enchant) { return Enchants::get_enchant_color(enchant); }

void Tower::add_enchant_indicator() {
    if (enchant == Enchants::Type::NONE) return;
    const engine::Color color = enchant_color(enchant);
    if (PolygonNode* center = get_center_shape()) center->set_color(ColorUtils::darkened(color, 0.05));
    if (LineNode* bottom = get_bottom_shape()) bottom->set_default_color(ColorUtils::darkened_hue_shift(color));
    update_cast_time_shader();
    CombatSound::play(Audio::sfx::ARTIFACT, get_global_position(), 0.8f, 1.2f, -10.0f);
}

void Tower::remove_bodies() {
    // Uses the stored handle and not a search through the tree, since this also runs while the
    // tower leaves the tree and from the destructor.
    LevelWorld* w = world_.get();
    if (w) {
        w->collision().remove_body(collision_area_);
        w->collision().remove_body(range_area_);
    }
    // destroy, _exit_tree and the destructor all come here, so one tower may pass several times.
    // Resetting the ids keeps a later pass from naming a body already removed, and the list of
    // enemies in range goes with the area that fed it.
    collision_area_ = CollisionCheck::NULL_BODY;
    range_area_ = CollisionCheck::NULL_BODY;
    range_radius_ = 0.0f;
    in_range_.clear();
}

void Tower::_exit_tree() { remove_bodies(); }
