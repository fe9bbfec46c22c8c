/*
 * Holds the level's gem balance and drives what depends on it: the size and height of the pile,
 * the announcement of changes, interest and the gem cannon. gain_gems and spend_gems both end in
 * update_value, which retargets two springs and starts a throttle timer that leads to
 * emit_gems_changed. Interest and refunded shots do not touch the balance directly inside a level;
 * they leave as flying gems and come back through gain_gems. The cannon is a replaceable GunMode,
 * chosen by the enchants of registered bank towers and ticked from _physics_process.
 */
#include "entities/gem_stash/gem_stash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/core/log.h"
#include "engine/render/camera_2d.h"
#include "engine/scene/camera.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash_look.h"
#include "entities/tower/tower.h"
#include "entities/tower/tower_prices.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/gem_cannon/charge_gun_mode.h"
#include "gameplay/gem_cannon/gatling_gun_mode.h"
#include "gameplay/gem_cannon/normal_gun_mode.h"
#include "gameplay/gem_cannon/rail_gun_mode.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/project_colors.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/timeout.h"
#include "utilities/upgrade_values.h"
#include "utilities/window_manager.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(GemStash)

using engine::Vec2;

namespace {
// The challenges' question "how many gems now?", answered by one stash while it is in its level.
struct CurrentGemsQuery {
    engine::Handle<GemStash> stash;
    std::optional<std::int64_t> operator()() const {
        if (const GemStash* s = stash.get()) return s->value;
        return std::nullopt;
    }
};

// Upgrade values are doubles, so they are rounded: 2.9999999 becomes 3, where a plain cast would
// give 2.
int64_t whole_gems(double v) { return int64_t(std::llround(v)); }

// A missing service counts as not mobile, so the stash also works where no services were set up.
bool mobile_build() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

bool portrait_layout() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}
} // namespace

// Upgrades are read once, here. Starting values of 10 and 20 give a balance of 31, because one gem
// is there without any upgrade.
GemStash::GemStash() : engine::Node2D("GemStash") {
    const UpgradeValues& upgrades = upgrade_values();
    value = 1 + whole_gems(upgrades.get_value(UpgradeId::STARTING_GEMS)) +
            whole_gems(upgrades.get_value(UpgradeId::STARTING_GEMS_2));
    can_shoot = upgrades.get_value(UpgradeId::GEM_CANNON) == 1.0;
    mobile_ = mobile_build();
}

GemStash::~GemStash() = default;

// The nesting matters: one spring scales SpriteContainer and another moves Sprite inside it, so
// the pile's lift shrinks with its size. A lift of 200 at scale 0.5 shows as 100.
void GemStash::build_scene() {
    auto look = std::make_unique<GemStashLook>(this);
    auto sprites = std::make_unique<engine::Node2D>("SpriteContainer");
    auto pile = std::make_unique<PolygonNode>("Sprite");
    pile->set_polygon({{0, -60}, {52, 0}, {0, 60}, {-52, 0}});
    pile->set_color(ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    sprite_ = engine::Handle<engine::Node2D>(static_cast<engine::Node2D*>(sprites->add_child(std::move(pile))));
    sprite_container_ = engine::Handle<engine::Node2D>(static_cast<engine::Node2D*>(look->add_child(std::move(sprites))));
    look_ = engine::Handle<GemStashLook>(static_cast<GemStashLook*>(add_child(std::move(look))));
    damage_component = engine::Handle<DamageComponent>(
        static_cast<DamageComponent*>(add_child(std::make_unique<DamageComponent>("DamageComponent"))));
}

GemStash* GemStash::of(const LevelWorld& world) {
    return engine::object_cast<GemStash>(engine::object_from_id(world.gem_stash_id()));
}

void GemStash::_enter_tree() {
    LevelWorld* world = LevelWorld::of(this);
    world_ = engine::Handle<LevelWorld>(world);
    if (!world) return;
    // Warns only if the other wallet still exists; an id left by a freed one is replaced silently.
    if (world->gem_stash_id() != engine::INVALID_OBJECT_ID && world->gem_stash_id() != get_instance_id() &&
        engine::object_from_id(world->gem_stash_id()))
        engine::log_warning("GemStash: the level already has a gem wallet; the newer one takes over");
    world->set_gem_stash_id(get_instance_id());
    // Only a playing level's wallet speaks to the challenges; a map preview's stays quiet.
    forwards_to_challenges_ = world->level().role() == LevelInterface::Role::RUNNING;
    if (forwards_to_challenges_) ChallengeEvents::queries.current_gems = CurrentGemsQuery{engine::Handle<GemStash>(this)};
}

void GemStash::_exit_tree() {
    if (LevelWorld* world = world_.get())
        if (world->gem_stash_id() == get_instance_id()) world->set_gem_stash_id(engine::INVALID_OBJECT_ID);
    // The stored callable is unwrapped to see whose it is. Only this stash's own query is removed,
    // so one installed by a newer level's wallet survives the old wallet's exit.
    auto* query = ChallengeEvents::queries.current_gems.target<CurrentGemsQuery>();
    if (query && query->stash.get() == this) ChallengeEvents::queries.current_gems = nullptr;
}

void GemStash::_ready() {
    // Has to come before update_value below, which caps the pile's size and lift with these
    // multipliers.
    if (portrait_layout()) {
        scale_multiplier = 0.75;
        position_multiplier = 0.75;
    }
    if (engine::Node2D* sprites = sprite_container_.get()) sprites->set_scale({0.1f, 0.1f});
    if (GemStashLook* look = look_.get()) ZIndex::set_layer(*look, ZIndex::UI);
    // Springs, timer and gun mode must exist before the closing update_value: it sets the springs'
    // targets, asks the mode who sizes the pile and starts the timer. That call also announces the
    // starting balance, though nothing has changed yet.
    make_springs();
    auto timer = std::make_unique<Timeout::CallbackTimer>(GEMS_CHANGED_THROTTLE, [h = engine::Handle<GemStash>(this)] {
        if (GemStash* s = h.get()) s->emit_gems_changed();
    });
    throttle_timer_ = engine::Handle<engine::Node>(add_child(std::move(timer)));
    set_gun_mode(std::make_unique<NormalGunMode>());
    set_physics_process(true);
    update_value();
}

void GemStash::make_springs() {
    SpringOptions o;
    o.add_to = this;
    o.animated_callback = [h = sprite_container_](const AnimatedValue& v) {
        if (engine::Node2D* n = h.get()) n->set_scale(v.as_vec2());
    };
    o.start = Vec2{0.1f, 0.1f};
    o.target = Vec2{0.1f, 0.1f};
    o.stiffness = 150.0;
    o.damping = 25.0;
    scale_spring_ = engine::Handle<Spring>(Spring::create(o));

    // Kept because update_value measures each lift from this point; measuring from the current
    // position would add the lifts up.
    sprite_rest_position_ = sprite_ ? sprite_->get_position() : Vec2{};
    // The same options serve the second spring, so whatever is not set again below, such as the
    // owner, carries over from the first. Both springs start on their target and rest until
    // update_value moves it.
    o.animated_callback = [h = sprite_](const AnimatedValue& v) {
        if (engine::Node2D* n = h.get()) n->set_position(v.as_vec2());
    };
    o.start = sprite_rest_position_;
    o.target = sprite_rest_position_;
    o.stiffness = 170.0;
    o.damping = 25.0;
    position_spring_ = engine::Handle<Spring>(Spring::create(o));
}

void GemStash::gain_gems(int64_t amount) {
    // A negative gain would be a spend that skips the balance check in spend_gems. Zero passes and
    // merely refreshes the display.
    if (amount < 0) {
        engine::log_warning("GemStash: a gain of " + std::to_string(amount) + " gems is ignored");
        return;
    }
    // A huge wallet stops at the largest count instead of wrapping to a negative one.
    value = amount > std::numeric_limits<int64_t>::max() - value ? std::numeric_limits<int64_t>::max() : value + amount;
    update_value();
}

bool GemStash::spend_gems(int64_t amount) {
    if (amount < 0) {
        engine::log_warning("GemStash: a spend of " + std::to_string(amount) + " gems is refused");
        return false;
    }
    // Spending the whole balance is allowed: 5 of 5 leaves 0. On false nothing was taken, so the
    // caller must not hand over the goods.
    if (value < amount) return false;
    value -= amount;
    update_value();
    return true;
}

int64_t GemStash::get_interest_amount() const {
    // Exact decimals: 0.29 × 100 is 29, where doubles would floor 28.999... to 28.
    const int64_t rate = TowerPrices::to_factor(upgrade_values().get_value(UpgradeId::ECONOMY_GEM_INTEREST));
    if (rate <= 0 || value <= 0) return 0;
    // The product of balance and rate can exceed 64 bits, hence the wider type. Division drops the
    // fraction: 250 gems at 0.05 earn 12, not 12.5, and 10 gems earn nothing.
    const __int128 interest = __int128(value) * rate / TowerPrices::FACTOR_ONE;
    // The cap is applied before narrowing, so the result fits 64 bits.
    return int64_t(std::min<__int128>(interest, TowerPrices::MAX_PRICE));
}

void GemStash::earn_interest() {
    const int64_t interest = get_interest_amount();
    if (interest <= 0) return;
    // The balance grows only as these gems are credited, so reading it right after this call may
    // show the old amount.
    drop_gems_below(interest);
}

void GemStash::drop_gems_below(int64_t count) {
    if (count <= 0) return;
    LevelWorld* world = world_.get();
    if (!world) {
        // Outside a level there is nowhere for gems to fly; the balance still earns them.
        gain_gems(count);
        return;
    }
    // They rise from below the wallet as the player sees it: drawn beside the drawn wallet all
    // the way, while their flight to the wallet's place in the level decides when they count.
    const engine::Handle<GemMultiMesh> pool(GemMultiMesh::of(*world));
    // The flag covers just this call. That is enough because drop_gems is asked for auto pick-up
    // and so launches its gems before it returns. Left on, it would also shift the drawing of
    // unrelated gems.
    if (GemMultiMesh* p = pool.get()) p->launching_beside_wallet = true;
    Gem::drop_gems(*world, int(std::min<int64_t>(count, std::numeric_limits<int>::max())),
                   get_world_position() + Vec2{0.0f, INTEREST_DROP_OFFSET}, true);
    // Checked again through the handle, as launching can credit gems and run other code in
    // between.
    if (GemMultiMesh* p = pool.get()) p->launching_beside_wallet = false;
}

Vec2 GemStash::get_world_position() const { return world_position_of(*this); }

// Without a look the two positions are the same, and flying gems are then drawn with no shift.
Vec2 GemStash::get_drawn_world_position() const {
    const GemStashLook* look = look_.get();
    return look ? world_position_of(*look) : get_world_position();
}

GemStashLook* GemStash::get_look() const { return look_.get(); }

Vec2 GemStash::world_position_of(const engine::Node2D& node) {
    const Vec2 on_layer = node.get_global_position();
    const engine::CanvasLayer* layer = nullptr;
    // The nearest canvas layer above the node decides. With none, or with one that follows the
    // camera, the position already is a world point.
    for (const engine::Node* n = node.get_parent(); n && !layer; n = n->get_parent())
        if (n->is_canvas_layer()) layer = static_cast<const engine::CanvasLayer*>(n);
    if (!layer || layer->follow_camera) return on_layer;
    // First from layer to screen: with an offset of (10, 0) and a scale of 2, a node at (100, 50)
    // is at (210, 100). The inverse of the camera's view then turns that into a world point.
    const Vec2 screen = layer->offset + on_layer * layer->scale;
    engine::SceneTree* tree = node.get_tree();
    engine::Camera* cam = tree ? engine::Camera::find_current(tree->get_root()) : nullptr;
    if (!cam) return screen;
    // Built from the camera's position, offset and zoom alone, whereas screen_to_world below uses
    // the camera's own inverse. The two are not interchangeable.
    engine::Camera2D view;
    view.position = cam->get_global_position();
    view.offset = cam->offset;
    view.zoom = cam->zoom;
    const engine::GuiRoot* gui = engine::GuiRoot::of(tree);
    // The fallback size keeps the conversion working when no GUI root exists.
    const Vec2 view_size = gui ? gui->get_viewport_size() : Vec2{1280, 720};
    return view.view_transform(view_size).affine_inverse().xform(screen);
}

Vec2 GemStash::screen_to_world(Vec2 screen_point) const {
    engine::SceneTree* tree = get_tree();
    engine::Camera* cam = tree ? engine::Camera::find_current(tree->get_root()) : nullptr;
    if (!cam) return screen_point;
    const engine::GuiRoot* gui = engine::GuiRoot::of(tree);
    const Vec2 view_size = gui ? gui->get_viewport_size() : Vec2{1280, 720};
    // The camera's own inverse follows its zoom, offset and shake, so the aim is where the
    // pointer is drawn.
    return cam->screen_to_world(screen_point, view_size);
}

Enemy* GemStash::get_auto_shoot_target() const {
    LevelWorld* world = world_.get();
    if (!world) return nullptr;
    Enemy* marked = world->level().get_marked_enemy();
    // A marked enemy beats any priority, but only while it is alive and not about to be freed.
    // Otherwise the search below decides.
    if (marked && !marked->is_dead && !marked->is_queued_for_deletion()) return marked;
    engine::SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    Enemy* best = nullptr;
    // The group keeps the order enemies joined in; a strict comparison keeps the first of equals.
    for (engine::Node* node : tree->get_nodes_in_group("enemies")) {
        auto* enemy = engine::object_cast<Enemy>(node);
        // The group spans the whole tree, so enemies of another level must be filtered out here.
        if (!enemy || enemy->is_dead || enemy->is_queued_for_deletion() || enemy->world() != world) continue;
        if (!best || enemy->cached_targetting_priority > best->cached_targetting_priority) best = enemy;
    }
    return best;
}

double GemStash::get_pickup_distance_squared() const {
    const Spring* s = scale_spring_.get();
    // The spring's present value counts, not its target, so the catch area grows and shrinks along
    // with the visible pile.
    const double scale = s ? s->get_value().as_vec2().x : 0.1;
    // The floor keeps a small pile catchable: at scale 0.1 the factor is 0.25, which leaves 1/16
    // of the squared radius. It also stops a spring swinging below zero from spoiling the result.
    const double factor = std::max(0.25, scale);
    return PICKUP_RADIUS_SQUARED * factor * factor;
}

void GemStash::redraw_look() const {
    if (GemStashLook* look = look_.get()) look->queue_redraw();
}

void GemStash::update_value() {
    redraw_look();
    // While a charge of the cannon is held, the cannon sizes the pile instead.
    const GunMode* mode = gun_mode_.get();
    if (!mode || !mode->is_controlling_gem_stash_size) {
        const double v = double(value);
        // With a multiplier of 1, 50 gems give 0.1 + 0.4 × 0.5 = 0.3, and the pile stops growing
        // at 100 gems with 0.5. In portrait the cap is 0.375, reached at 69 gems.
        const double size = std::clamp(0.1 + 0.4 * v / 100.0, 0.1, 0.5 * scale_multiplier);
        if (Spring* s = scale_spring_.get()) {
            s->set_target(Vec2{float(size), float(size)});
            // A small kick on top of the target, so a change still shows as a pulse when the size
            // is already at its cap.
            if (value > 0) s->add_velocity(Vec2{0.0035f, 0.0035f});
        }
        if (Spring* s = position_spring_.get()) {
            // Two units per gem: 25 gems lift the pile by 50. In portrait the lift ends at 150.
            const double lift = std::clamp(v / 100.0, 0.0, 1.0 * position_multiplier) * 200.0;
            s->set_target(sprite_rest_position_ - Vec2{0.0f, float(lift)});
        }
    }
    // Throttled: the first change opens a 0.05 s window, later ones only replace the value.
    pending_value_ = value;
    gems_changed_pending_ = true;
    // A running timer is left alone. Restarting it on each change would keep putting off the
    // announcement while a stream of gems lands.
    if (auto* timer = engine::object_cast<Timeout::CallbackTimer>(throttle_timer_.get()); timer && timer->is_stopped())
        timer->start();
}

void GemStash::emit_gems_changed() {
    if (!gems_changed_pending_) return;
    // Cleared before emitting, so a listener that changes the balance can mark a new announcement
    // without having it wiped here.
    gems_changed_pending_ = false;
    const int64_t v = pending_value_;
    // A listener may free this stash, so members are read after the emit only if the handle still
    // holds.
    engine::Handle<GemStash> self(this);
    gems_changed.emit(v);
    if (self && forwards_to_challenges_) ChallengeEvents::static_signals.gems_changed.emit(v);
}

void GemStash::_physics_process(double delta) {
    // Replaced gun modes are destroyed here, outside any call into them, because a swap can be set
    // off from within a mode's own tick or signal.
    retired_modes_.clear();
    const Spring* s = scale_spring_.get();
    const float scale = s ? s->get_value().as_vec2().x : 0.1f;
    // The offset follows the pile's size: at scale 0.1 it is 0 and at 0.5 it is 40 units down. The
    // look is redrawn only when the value differs from the last one.
    const Vec2 offset{0.0f, (scale - 0.1f) * 100.0f};
    if (!(offset == counter_offset_)) {
        counter_offset_ = offset;
        redraw_look();
    }
    if (show_shoot_cooldown && gun_mode_) {
        const double progress = gun_mode_->get_shoot_cooldown_progress();
        if (progress != cooldown_progress_) {
            cooldown_progress_ = progress;
            redraw_look();
        }
    }
    // The cannon runs in and between waves.
    engine::Handle<GemStash> self(this);
    if (can_shoot && gun_mode_) gun_mode_->tick(delta);
    // A release is visible to exactly one tick. It must be cleared after the tick, or the mode
    // would miss it, and it is cleared even when the cannon cannot shoot, so no old release fires
    // later.
    if (self) shoot_released_ = false;
}

// --- the gem cannon ------------------------------------------------------------------------------

DamageComponent* GemStash::get_damage_component() const { return damage_component.get(); }

// Increases of 2 and 3 make a shot cost 6. An entry without a cost_increase adds nothing.
int64_t GemStash::get_coin_cannon_cost() const {
    const UpgradeValues& up = upgrade_values();
    return 1 + whole_gems(up.get_data_value(UpgradeId::GEM_CANNON_DAMAGE_EXPENSIVE, "cost_increase", 0.0)) +
           whole_gems(up.get_data_value(UpgradeId::GEM_CANNON_DAMAGE_EXPENSIVE_EXTRA, "cost_increase", 0.0));
}

bool GemStash::roll_for_reimburse_gem() {
    const UpgradeValues& up = upgrade_values();
    // Returns before drawing a random number, so without the upgrade the level's sequence of rolls
    // does not shift.
    if (!up.is_bought(UpgradeId::GEM_CANNON_SHOT_REIMBURSEMENT_CHANCE)) return false;
    const double chance = up.get_value(UpgradeId::GEM_CANNON_SHOT_REIMBURSEMENT_CHANCE);
    // The strict comparison means a chance of 0 never refunds.
    if (!(double(LevelInterface::rng_of(this).randf()) < chance)) return false;
    drop_gems_below(get_coin_cannon_cost());
    return true;
}

Vec2 GemStash::get_aim_position(float aim_ahead_value) const {
    // On mobile the pointer is never used, whether or not auto shooting is on. With no target the
    // result is INVALID_AIM_POSITION, which callers must test for before aiming.
    if (auto_shooting || mobile_) {
        const Enemy* target = get_auto_shoot_target();
        if (!target) return INVALID_AIM_POSITION;
        return target->get_global_position() + target->direction * aim_ahead_value;
    }
    engine::SceneTree* tree = get_tree();
    if (!tree) return INVALID_AIM_POSITION;
    return screen_to_world(tree->get_input().get_pointer_position());
}

void GemStash::set_shoot_held(bool held) {
    // Only the change from held to not held counts as a release; repeated calls with false do
    // nothing.
    if (shoot_held_ && !held) shoot_released_ = true;
    shoot_held_ = held;
}

void GemStash::set_mobile_shoot_button_pressed(bool pressed) {
    if (mobile_) auto_shooting = pressed;
}

void GemStash::add_bank_tower(Tower& tower) {
    // A tower already listed is skipped. A second entry would connect its signal twice, and
    // remove_bank_tower would undo only one of them.
    for (const BankTowerEntry& entry : bank_towers_)
        if (entry.tower.refers_to(&tower)) return;
    BankTowerEntry entry;
    entry.tower = engine::Handle<Tower>(&tower);
    entry.enchant_added = tower.enchant_added.connect([this](Enchants::Type) { check_for_new_gun_mode(); }, this);
    bank_towers_.push_back(entry);
    check_for_new_gun_mode();
    update_value();
}

void GemStash::remove_bank_tower(Tower& tower) {
    // No check: the cannon keeps the mode the tower chose.
    for (auto it = bank_towers_.begin(); it != bank_towers_.end(); ++it) {
        if (!it->tower.refers_to(&tower)) continue;
        // The connection has to go before the entry does, since the entry holds the only record of
        // it.
        tower.enchant_added.disconnect(it->enchant_added);
        bank_towers_.erase(it);
        return;
    }
}

// Some handles may be empty if a tower was freed without being removed, so callers must check each
// one.
std::vector<engine::Handle<Tower>> GemStash::get_bank_towers() const {
    std::vector<engine::Handle<Tower>> out;
    out.reserve(bank_towers_.size());
    for (const BankTowerEntry& entry : bank_towers_) out.push_back(entry.tower);
    return out;
}

void GemStash::check_for_new_gun_mode() {
    // Each matching tower would install a fresh mode in turn; only the last one's survives,
    // so only that one is made.
    std::unique_ptr<GunMode> chosen;
    // The last matching tower in order of joining wins: WIND followed by LIGHT gives the rail gun.
    // If none matches, the present mode stays.
    for (const BankTowerEntry& entry : bank_towers_) {
        const Tower* tower = entry.tower.get();
        if (!tower) continue;
        switch (tower->enchant) {
            case Enchants::Type::WIND: chosen = std::make_unique<GatlingGunMode>(); break;
            case Enchants::Type::EARTH: chosen = std::make_unique<ChargeGunMode>(); break;
            case Enchants::Type::LIGHT: chosen = std::make_unique<RailGunMode>(); break;
            default: break;
        }
    }
    if (chosen) set_gun_mode(std::move(chosen));
}

void GemStash::set_gun_mode(std::unique_ptr<GunMode> mode) {
    if (!mode) return;
    bool sized_by_old = false;
    if (GunMode* old = gun_mode_.get()) {
        // Read before teardown, which may end the charge and clear the flag.
        sized_by_old = old->is_controlling_gem_stash_size;
        old->shot_fired.disconnect(this, &GemStash::on_shot_fired);
        old->shot_hit.disconnect_all();
        old->teardown();
        // Kept alive until the next physics step, since the call that led here may still be
        // running inside the old mode.
        retired_modes_.push_back(std::move(gun_mode_));
    }
    gun_mode_ = std::move(mode);
    gun_mode_->setup(*this);
    gun_mode_->shot_fired.connect(this, &GemStash::on_shot_fired);
    // Hits are passed on through the stash's own signal, so listeners stay connected when the mode
    // is swapped.
    gun_mode_->shot_hit.connect(
        [this](Enemy* const& target, const std::shared_ptr<DamageEntity>& hit) { gun_mode_shot_hit.emit(target, hit); },
        this);
    // A charge cut short by the swap leaves the pile to the balance again.
    if (sized_by_old) update_value();
}

void GemStash::on_shot_fired(Vec2) {
    // Each shot makes the pile shrink and dip for a moment. These are velocity kicks only, so the
    // springs return to the size and height the balance calls for.
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{-0.05f, -0.05f});
    if (Spring* s = position_spring_.get()) s->add_velocity(Vec2{0.0f, 50.0f});
    roll_for_reimburse_gem();
}
