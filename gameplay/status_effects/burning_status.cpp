/*
 * Runs the burn on one body. setup() connects to the body's status, damage and death signals,
 * merges the entry the object was made for and starts a detached loop that waits, then calls
 * tick(). Later burns arrive through status_applied and fold into status_entity, whose value and
 * remaining ticks feed the ticks, the spread and the combustions. Dealing damage can end in this
 * object's own removal, so code that goes on after a hit first checks a handle to itself or the
 * active flag, which remove() clears.
 */
#include "gameplay/status_effects/burning_status.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/mixin_cast.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "effects/combat/explosion.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "ui/project_colors.h"
#include "utilities/collision_check.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(BurningStatus)

using ST = Status::Type;

namespace {

// The fallback covers three cases alike: no map, no such key, and a value that is not a number.
double meta_number(const StatusEntity& entry, std::string_view key, double fallback) {
    const engine::Variant* v = entry.metadata ? entry.metadata->find(key) : nullptr;
    return v && v->is_number() ? v->to_float(fallback) : fallback;
}

/// Straight up turned by up to a quarter turn either way, at length 0.5. Drawn
/// from the level's generator, not the cosmetic one: a killing tick knocks the
/// body along it, and the gems drop where the body lies.
engine::Vec2 tick_direction(const engine::Node* target) {
    // A draw of 0 gives (0, -0.5), which is up because y grows downward; a draw of 0.5 is a
    // quarter turn and gives (0.5, 0).
    const float angle = LevelInterface::rng_of(target).randf_range(-0.5f, 0.5f) * std::numbers::pi_v<float>;
    return engine::Vec2(std::sin(angle), -std::cos(angle)) * 0.5f;
}

float random_volume(float low, float high) { return CombatSound::cosmetic_rng().randf_range(low, high); }

} // namespace

void BurningStatus::register_kind() {
    EnemyStatusManager::set_factory(ST::ENEMY_BURNING, [] { return std::make_unique<BurningStatus>(); });
}

// --- class-wide helpers -------------------------------------------------------

double BurningStatus::get_damage_multiplier() {
    const UpgradeValues& u = upgrade_values();
    // The bonuses add up before they multiply: 0.2 and 0.3 make 1.5, not 1.2 * 1.3 = 1.56.
    return 1.0 + u.get_value(UpgradeId::BURN_DAMAGE) + u.get_value(UpgradeId::BURN_DAMAGE_EXTRA) +
           u.get_data_value(UpgradeId::BURN_DAMAGE_EXTRA_FOR_REDUCED_TICK_RATE, "damage_increase", 0.0);
}

double BurningStatus::get_multiplied_damage(double damage, bool diminished) {
    double m = damage * get_damage_multiplier();
    if (!diminished) return m;
    const UpgradeValues& u = upgrade_values();
    const double t1 = u.get_data_value(UpgradeId::FIRE_TOWER_UNLOCK, "reduced_effectiveness_after", 1000.0);
    const double e1 = u.get_data_value(UpgradeId::FIRE_TOWER_UNLOCK, "reduced_effectiveness_exponent", 0.75);
    // Only the part above a threshold is reduced, so the value doesn't jump where a step begins.
    // The second step tests the result of the first. With the fallback settings, 11000 becomes
    // 1000 + 10000^0.75 = 2000 and stops there, while 161000 becomes 9000 and then 2500 +
    // 6500^0.55, about 2625.
    if (m > t1) {
        m = t1 + std::pow(m - t1, e1);
        const double t2 = u.get_data_value(UpgradeId::FIRE_TOWER_UNLOCK, "second_reduced_effectiveness_after", 2500.0);
        const double e2 = u.get_data_value(UpgradeId::FIRE_TOWER_UNLOCK, "second_reduced_effectiveness_exponent", 0.55);
        if (m > t2) m = t2 + std::pow(m - t2, e2);
    }
    return m;
}

int BurningStatus::get_max_ticks() {
    const UpgradeValues& u = upgrade_values();
    // The two bonuses are summed before the fraction is cut off, so 0.5 and 0.5 together add one
    // tick.
    return DEFAULT_TICKS + static_cast<int>(u.get_value(UpgradeId::BURN_TICKS) + u.get_value(UpgradeId::BURN_TICKS_EXTRA));
}

double BurningStatus::get_remaining_ticks(const StatusEntity& entry) {
    return meta_number(entry, "remaining_ticks", get_max_ticks());
}

void BurningStatus::increment_ticks_by(StatusEntity& entry, int num_ticks) {
    if (!entry.metadata) entry.metadata = std::make_shared<engine::VariantMap>();
    // An entry without a count starts from the current maximum: with no tick upgrades, adding 1
    // stores 4. Once stored, the count no longer follows the upgrades.
    entry.metadata->set("remaining_ticks", get_remaining_ticks(entry) + num_ticks);
}

double BurningStatus::stacked_value(double a, double b, double ratio) {
    // The order of the arguments doesn't matter: 10 and 4 at ratio 0.1 give 10.4 either way.
    return std::max(a, b) + std::min(a, b) * ratio;
}

double BurningStatus::get_crit_chance() {
    const UpgradeValues& u = upgrade_values();
    // Until BURN_CRIT has a level, the separate tick crit bonus counts for nothing.
    if (u.get_current_level(UpgradeId::BURN_CRIT) <= 0) return 0.0;
    return u.get_value(UpgradeId::BURN_TICK_CRIT_CHANCE) + u.get_data_value(UpgradeId::BURN_CRIT, "burn_crit_chance", 0.0);
}

// --- object -------------------------------------------------------------------

BurningStatus::BurningStatus() {
    set_name("BurningStatus");
    // These values are read once, so an upgrade gained during a burn reaches them only in the next
    // object. Damage, maximum ticks and crit chance are looked up at each use instead.
    const UpgradeValues& u = upgrade_values();
    stacking_ratio =
        u.get_data_value(UpgradeId::FIRE_TOWER_UNLOCK, "stack_damage", 0.1) + u.get_value(UpgradeId::BURN_STACKING_DAMAGE);
    accelerated_multiplier =
        u.get_value(UpgradeId::BURN_TICK_RATE_ACCELERATED_ENEMIES) +
        u.get_value(UpgradeId::BURN_TICK_RATE_ACCELERATED_ENEMIES_EXTRA);
    // The upgrade that trades tick rate for damage is subtracted here, so the result can reach 0
    // or less; run_ticks() sets the floor.
    tick_rate_multiplier =
        1.0 + u.get_value(UpgradeId::BURN_TICK_RATE) - u.get_value(UpgradeId::BURN_DAMAGE_EXTRA_FOR_REDUCED_TICK_RATE);
    tick_rate = DEFAULT_TICK_RATE;
    spread_chance = u.get_value(UpgradeId::BURN_SPREADING) + u.get_value(UpgradeId::BURN_SPREAD_CHANCE);
    has_multicrit_combust_upgrade = u.get_current_level(UpgradeId::ARROW_TOWER_MULTICRIT_COMBUSTION) > 0;
}

StatusHolder* BurningStatus::target_holder() const { return Status::get_status_holder(target_node()); }

engine::Vec2 BurningStatus::target_position() const {
    auto* body = engine::object_cast<engine::Node2D>(target_node());
    return body ? body->get_global_position() : engine::Vec2{};
}

// Null both without an entry and when the source node is gone, so callers must cope with a burn
// that outlives whoever lit it.
engine::Node* BurningStatus::live_source() const { return status_entity ? status_entity->source.get() : nullptr; }

void BurningStatus::setup() {
    ZIndex::set_layer(*this, ZIndex::ENEMY_STATUS);
    set_position({});
    opacity_ = 0.0f;
    set_modulate(engine::Color(1, 1, 1, 0));
    set_process(true);
    // Has to come before the merge below, which switches to frostfire flames if the first entry
    // carries a slow; the other way round, plain fire would overwrite them.
    start_flames(false);

    if (StatusComponent* status = connected_status_component.get()) {
        status->status_applied.connect([this](const std::shared_ptr<StatusEntity>& e) { merge(e); }, this);
        // The id is kept because remove() needs it to take the hook off again.
        status_hook_ = status->register_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, this,
                                                 [this](const std::shared_ptr<StatusEntity>& e) { return on_status_hook(e); });
    }
    if (HealthComponent* health = connected_health_component.get())
        health->receive_damage.connect([this](const std::shared_ptr<DamageEntity>& hit) { on_receive_damage(hit); }, this);

    StatusHolder* holder = target_holder();
    is_runner = holder && holder->counts_as_fast();

    // The first entry's application was announced before this object existed.
    if (status_entity) merge(status_entity);

    if (engine::Signal<>* died = holder ? holder->get_died_signal() : nullptr)
        died->connect([this] { on_target_died(); }, this);
    CombatSound::play(Audio::sfx::BURN_DAMAGE, target_position(), 0.5f, 0.75f, random_volume(0.0f, 5.0f));
    // The loop begins with a wait, so the first damage lands one full interval after the burn
    // starts: a second at a rate of 1.
    engine::detach(run_ticks());
}

void BurningStatus::start_flames(bool frostfire) {
    frostfire_ = frostfire;
    engine::Rng& rng = CombatSound::cosmetic_rng();
    flame_frames_[0] = static_cast<int>(rng.bounded(FLAME_FRAME_COUNT));
    // The second flame runs half a cycle ahead for frostfire and a quarter for fire, wrapping at
    // the end: from frame 6 of 8 that is frame 2 or frame 0.
    const int offset = frostfire ? FLAME_FRAME_COUNT / 2 : FLAME_FRAME_COUNT / 4;
    flame_frames_[1] = (flame_frames_[0] + offset) % FLAME_FRAME_COUNT;
}

void BurningStatus::_process(double delta) {
    // Processing is needed only for the fade-in, so the first frame that finds the burn fully
    // opaque switches it off.
    if (opacity_ >= 1.0f) {
        set_process(false);
        return;
    }
    // A frame of 0.05 seconds adds 0.2, so the fade takes five such frames.
    opacity_ = std::min(1.0f, opacity_ + static_cast<float>(delta / FADE_IN_SECONDS));
    set_modulate(engine::Color(1, 1, 1, opacity_));
}

double BurningStatus::get_tick_rate() const {
    double m = tick_rate_multiplier;
    const StatusComponent* status = connected_status_component.get();
    // The bonus is added once, even for a runner that also has the fast status. With a tick rate
    // of 2, a multiplier of 1 and a bonus of 0.5, the result is 3 ticks per second.
    if (is_runner || (status && status->has_status(ST::ENEMY_FAST))) m += accelerated_multiplier;
    return tick_rate * m;
}

engine::Task<> BurningStatus::run_ticks() {
    // The rate is read anew before each wait, so a change during a wait takes effect from the next
    // one. The floor of 0.01 makes the longest wait 100 seconds.
    do {
        // A rate of 0 or less (upgrades that cancel out) would never tick again; keep it crawling.
        // The wait counts physics steps, so a seeded fight burns the same at any frame rate.
        co_await engine::wait_seconds(1.0 / std::max(0.01, get_tick_rate()), false, true);
    } while (tick());
}

// --- merging --------------------------------------------------------------------

void BurningStatus::merge(const std::shared_ptr<StatusEntity>& entry) {
    // A removed burn waits for the end of the frame to be freed; a new burn by then is another object's.
    if (!entry || entry->status_type != ST::ENEMY_BURNING || !active) return;
    update_slow_amount(entry);
    update_stack(entry);
    update_tick_rate(entry);
    update_explosion_chance(entry);
}

void BurningStatus::update_slow_amount(const std::shared_ptr<StatusEntity>& entry) {
    const double amount = meta_number(*entry, "slow_amount", 0.0);
    if (amount <= 0.0) return;
    // Only a stronger running slow blocks the new one: with 0.3 active, 0.2 is ignored, while 0.3
    // or 0.4 replaces it.
    if (slow_status && slow_status->effect_value > amount) return;
    if (slow_status) {
        // The old slow goes first, so this burn never has two of its own on the body.
        Status::remove_status(slow_status);
        slow_status.reset();
    }
    start_flames(true);
    StatusOptions o;
    o.status_type = ST::ENEMY_SLOW;
    o.target = status_entity ? status_entity->target : entry->target;
    o.source = live_source();
    o.effect_value = amount;
    // Without a time limit the slow can't run out before the burn does; remove() takes it off.
    o.duration = 0.0;
    slow_status = StatusEntity::create(o);
    Status::apply_status(slow_status);
}

void BurningStatus::update_stack(const std::shared_ptr<StatusEntity>& entry) {
    // setup() sends the first entry through the same merge, and it must not be removed and stacked
    // onto itself.
    if (!status_entity || entry == status_entity) return;
    // A later burn never runs as its own: it folds into the first.
    Status::remove_status(entry);
    // The new entry's own tick count is ignored. A burn of 10 with 3 ticks left that takes in one
    // of 4 at ratio 0.1 becomes 10.4 with 4 ticks left.
    status_entity->effect_value = stacked_value(status_entity->effect_value, entry->effect_value, stacking_ratio);
    increment_ticks_by(*status_entity, 1);
}

void BurningStatus::update_tick_rate(const std::shared_ptr<StatusEntity>& entry) {
    // The fastest rate merged so far holds for the rest of the burn; an entry that names none
    // counts as 1 and can't slow it down.
    tick_rate = std::max(tick_rate, meta_number(*entry, "tick_rate", 1.0));
}

void BurningStatus::update_explosion_chance(const std::shared_ptr<StatusEntity>& entry) {
    // Chances don't add up: 0.2 and 0.3 leave 0.3.
    explosion_chance = std::max(explosion_chance, meta_number(*entry, "explosion_chance", 0.0));
}

bool BurningStatus::on_status_hook(const std::shared_ptr<StatusEntity>& entry) {
    // Other status types, and burns that arrive after this object's removal, are not this hook's
    // concern and pass.
    if (entry->status_type != ST::ENEMY_BURNING || !active) return true;
    const StatusComponent* status = connected_status_component.get();
    // The limit itself still passes: a count of 20 returns true, 21 returns false.
    return !(status && status->get_status_count_of_type(ST::ENEMY_BURNING) > MAX_BURN_STATUS_COUNT);
}

// --- ticks ------------------------------------------------------------------------

bool BurningStatus::tick() {
    StatusHolder* holder = target_holder();
    auto* body = engine::object_cast<engine::Node2D>(target_node());
    if (!active || !holder || !body || holder->is_status_holder_dead()) return false;
    StatusComponent* status = connected_status_component.get();
    if (!status) return false;
    // Both the hit and the spread below run other code that may free this object; the handle tells
    // whether members can still be touched.
    engine::Handle<BurningStatus> self(this);

    // Read before the countdown, which may take the last entry off the list and would leave this
    // tick worth 0. The shared pointer also keeps the record usable for the spread.
    std::shared_ptr<StatusEntity> highest = status->get_status_with_highest_effect_value(ST::ENEMY_BURNING);
    const double base = highest ? highest->effect_value : 0.0;

    // A copy, because remove_status() changes the component's own list while this loop runs.
    const std::vector<std::shared_ptr<StatusEntity>> entries = status->get_statuses_of_type(ST::ENEMY_BURNING);
    for (const auto& entry : entries) {
        // An entry without a count and a maximum of 3 goes to 2, 1 and 0, and is removed on the
        // third tick, which still deals its damage.
        const double left = get_remaining_ticks(*entry) - 1.0;
        if (!entry->metadata) entry->metadata = std::make_shared<engine::VariantMap>();
        entry->metadata->set("remaining_ticks", left);
        // Removing the last one removes this object, but the tick still lands.
        if (left <= 0.0) Status::remove_status(entry);
    }

    const int crit_level = Damage::roll_crit_level(get_crit_chance());
    // The crit is applied after the diminishing steps, so they don't shrink the crit's share.
    const double damage = Damage::calculate_crit_damage(get_multiplied_damage(base), crit_level);

    DamageOptions o;
    o.damage = damage;
    o.target = engine::Handle<engine::Node>(body);
    engine::Node* source = live_source();
    // When whoever lit the fire is gone, the burn itself stands in as the source.
    o.source = source ? source : static_cast<engine::Node*>(this);
    o.direction = tick_direction(target_node());
    o.damage_type = Damage::DamageType::BURNING;
    o.report_as = DamageComponent::DamageReportType::BURN;
    DamageNumberProps props;
    props.global_position = body->get_global_position();
    props.crit_level = crit_level;
    props.modulate = ProjectColors::BURNING_STATUS;
    o.damage_number_props = props;
    // Kept for the sound, which plays after the hit, when the body may no longer be there to ask.
    const engine::Vec2 at = body->get_global_position();
    Damage::apply_damage(DamageEntity::create(o));
    if (!self) return false;

    // This is the computed damage, not the health actually lost, and on_target_died() sizes the
    // explosion by it. combust() adds nothing to it.
    total_damage_dealt += damage;
    CombatSound::play(Audio::sfx::BURN_DAMAGE, at, 0.8f, 1.2f, random_volume(0.0f, 5.0f));

    // The number is drawn even at a chance of 0. Skipping the draw would shift every later draw
    // from the level's generator and change how a seeded fight plays out.
    if (LevelInterface::rng_of(target_node()).randf() < spread_chance) spread(highest);
    if (!self) return false;

    // Looked up again because the hit and the spread may have changed the statuses. With no
    // burning record left, the object removes itself and the loop ends.
    status = connected_status_component.get();
    if (!status || !status->has_status(ST::ENEMY_BURNING)) {
        remove();
        return false;
    }
    return active;
}

void BurningStatus::spread(const std::shared_ptr<StatusEntity>& highest) {
    auto* self_body = engine::object_cast<engine::Node2D>(target_node());
    if (!self_body || !target_holder()) return;
    const bool to_burning = upgrade_values().get_current_level(UpgradeId::BURN_SPREAD_TO_BURNING) > 0;
    engine::Node* chosen = nullptr;
    LevelWorld* world = LevelWorld::of(self_body);
    if (!world) return;
    // The fire jumps to the nearest neighbour that can take it.
    for (const CollisionCheck::Hit& hit :
         world->collision().circle(self_body->get_global_position(), SPREAD_RADIUS, {"Enemy"}, {},
                                   CollisionCheck::DEFAULT_MAX_RESULTS, CollisionCheck::QueryOrder::NEAREST_FIRST)) {
        auto* body = engine::object_cast<engine::Node2D>(engine::object_from_id(hit.owner));
        // The circle is centred on the burning body, so the body itself can be among the hits.
        if (!body || body == self_body) continue;
        StatusHolder* holder = engine::mixin_cast<StatusHolder>(body);
        if (!holder || holder->is_status_holder_dead()) continue;
        StatusComponent* status = holder->get_status_component();
        // Without the upgrade, a burning neighbour is passed over and the next nearest gets its
        // turn.
        if (!to_burning && status && status->has_status(ST::ENEMY_BURNING)) continue;
        chosen = body;
        break;
    }
    if (!chosen || !highest) return;

    // The map is copied so the two burns count down separately. This tick is already taken off: a
    // burn that just went from 3 to 2 hands on 2.
    engine::VariantMap metadata = status_entity && status_entity->metadata ? *status_entity->metadata : engine::VariantMap{};
    // A later entry may have brought a stronger slow than the first entry's metadata names, so the
    // running one is passed on.
    if (slow_status) metadata.set("slow_amount", slow_status->effect_value);
    StatusOptions o;
    o.status_type = ST::ENEMY_BURNING;
    o.target = engine::Handle<engine::Node>(chosen);
    o.source = live_source();
    // The value goes over without the damage upgrades, since the neighbour's ticks apply them;
    // passing the multiplied damage would count them twice.
    o.effect_value = highest->effect_value;
    o.metadata = std::move(metadata);
    Status::apply_status(StatusEntity::create(o));
}

void BurningStatus::combust(int for_ticks) {
    const StatusComponent* status = connected_status_component.get();
    std::shared_ptr<StatusEntity> highest = status ? status->get_status_with_highest_effect_value(ST::ENEMY_BURNING) : nullptr;
    const double base = highest ? highest->effect_value : 0.0;
    const double first_ticks = status_entity ? get_remaining_ticks(*status_entity) : get_max_ticks();
    // A combustion is never worth more ticks than the first entry has left: with 3 left, a request
    // for 15 yields 3.
    const double n = std::min(first_ticks, static_cast<double>(for_ticks));

    DamageOptions o;
    // The diminishing steps see one tick, not the sum: three ticks of 900 make 2700, although a
    // single value of 2700 would be reduced above 1000.
    o.damage = get_multiplied_damage(base) * n;
    o.target = status_entity ? status_entity->target : engine::Handle<engine::Node>();
    o.source = live_source();
    o.direction = tick_direction(target_node());
    // As this is not CORE damage, the core rule in on_receive_damage() doesn't answer it with
    // another combustion.
    o.damage_type = Damage::DamageType::BURNING;
    o.damage_sub_type = "Combustion";
    o.report_as = DamageComponent::DamageReportType::COMBUST;
    DamageNumberProps props;
    props.global_position = target_position();
    props.modulate = ProjectColors::KEYWORD_COMBUSTION;
    o.damage_number_props = props;
    const engine::Vec2 at = target_position();
    Damage::apply_damage(DamageEntity::create(o));
    CombatSound::play(Audio::sfx::COMBUST, at, 0.8f, 1.2f, random_volume(-5.0f, 0.0f));
}

void BurningStatus::on_receive_damage(const std::shared_ptr<DamageEntity>& hit) {
    // After removal the burn is gone: no extra ticks, no combustion of nothing.
    if (!hit || !active) return;
    const UpgradeValues& u = upgrade_values();
    const int crit_level = hit->damage_number_props.crit_level;
    engine::Handle<BurningStatus> self(this);
    // The damage type isn't checked, so crits of the burn's own ticks count too. Ticks are added
    // before the combustion below, which can then use them: with 2 left, a level 2 crit makes 4,
    // and a combustion for 3 ticks gets all 3 instead of 2.
    if (crit_level > 0 && u.get_current_level(UpgradeId::BURN_CRIT_ADD_TICK) > 0 && status_entity)
        increment_ticks_by(*status_entity, crit_level);
    if (has_multicrit_combust_upgrade && crit_level > 1)
        combust(static_cast<int>(u.get_data_value(UpgradeId::ARROW_TOWER_MULTICRIT_COMBUSTION, "combust_ticks", 3.0)));
    // The combustion may have ended the burn. The handle catches an object already freed, the flag
    // one that is removed but still waiting to be freed.
    if (!self || !active) return;
    if (u.get_current_level(UpgradeId::CORE_BURN_COMBUST) > 0 && hit->damage_type == Damage::DamageType::CORE)
        combust(static_cast<int>(u.get_data_value(UpgradeId::CORE_BURN_COMBUST, "combust_ticks", 15.0)));
}

void BurningStatus::on_target_died() {
    // A burn that never dealt a tick has nothing to explode with, and leaves before drawing a
    // random number.
    if (total_damage_dealt == 0.0) return;
    // Because of the >=, a chance of 0 never explodes, whatever is drawn.
    if (LevelInterface::rng_of(target_node()).randf() >= explosion_chance) return;
    ExplosionOptions o;
    // 200 points of tick damage make an explosion of 50.
    o.base_damage = total_damage_dealt * EXPLOSION_DAMAGE_MULTIPLIER;
    o.damage_variance = 0.0;
    o.base_radius = 100;
    if (LevelWorld* world = LevelWorld::of(target_node())) Explosion::explode_at(*world, target_position(), ExplosionEntity(o));
}

void BurningStatus::_draw(engine::Canvas& canvas) {
    // Two flames over the body, frostfire blue or fire orange.
    const engine::Color color = frostfire_ ? ProjectColors::KEYWORD_FROSTFIRE : ProjectColors::BURNING_STATUS;
    for (int flame = 0; flame < 2; ++flame) {
        const float phase = static_cast<float>(flame_frames_[flame]) / FLAME_FRAME_COUNT;
        const float x = (flame == 0 ? -10.0f : 10.0f);
        // The start frame sets the height: frame 0 gives 22 and frame 7 gives 29. The base sits at
        // y = -18, so the tips reach -40 to -47.
        const float h = 22.0f + 8.0f * phase;
        std::vector<engine::Vec2> tongue = {{x - 8.0f, -18.0f}, {x, -18.0f - h}, {x + 8.0f, -18.0f}};
        canvas.draw_polygon(tongue, color);
    }
}

// --- removal and stats -----------------------------------------------------------

void BurningStatus::remove() {
    // Taking the entry off below can lead back into this method; a repeated call ends here.
    if (!begin_remove()) return;
    if (status_entity) Status::remove_status(status_entity);
    // The object lives on until the queued free, and its signal handlers can still be called; they
    // check this flag and do nothing.
    active = false;
    if (StatusComponent* status = connected_status_component.get())
        status->unregister_callback(StatusComponent::CallbackEvents::BEFORE_APPLY_STATUS, status_hook_);
    // The slow has no duration of its own and would otherwise stay on the body after the fire is
    // out.
    if (slow_status) {
        Status::remove_status(slow_status);
        slow_status.reset();
    }
    queue_free();
}

std::vector<StatsRow> BurningStatus::get_stats() const {
    const StatusComponent* status = connected_status_component.get();
    std::shared_ptr<StatusEntity> highest = status ? status->get_status_with_highest_effect_value(ST::ENEMY_BURNING) : nullptr;
    if (!highest) return {};
    StatsRow damage;
    damage.name = "BURN_DAMAGE";
    // Shown per tick, after upgrades and diminishing but without crits, rounded to a whole number:
    // 10.4 reads 10.
    damage.value = std::to_string(static_cast<long long>(std::llround(get_multiplied_damage(highest->effect_value))));
    StatsRow ticks;
    ticks.name = "BURN_TICKS";
    ticks.value = std::to_string(static_cast<long long>(std::llround(get_remaining_ticks(*highest))));
    return {damage, ticks};
}
