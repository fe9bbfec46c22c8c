/*
 * Sets up, runs and tears down a tower that acts when enemies cross its wire. configure links a
 * real tower to the gem stash, lays the wire through setup_area and may register a ground pool; a
 * preview skips all three. From then on each physics step reads the collision world's exit and
 * enter events and passes those of the wire's own body to the crossing handlers. A crossing can
 * end the enemy or the tower itself, so both are held through handles and tested again after calls
 * that may remove them. The wire's body belongs to the collision world, so destroy, _exit_tree and
 * the destructor each take it out.
 */
#include "entities/tower/bank_tower/bank_tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "effects/line_node.h"
#include "effects/spring.h"
#include "engine/core/log.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/bank_tower/tripwire_stripes.h"
#include "entities/tower/towers.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/enchant/enchant.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/tiles/tiles.h"
#include "ui/color_utils.h"
#include "utilities/services.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(BankTower)

using engine::Vec2;
using engine::Vec2i;
using U = UpgradeId;

namespace {
// Searches depth first: a child is tested before its own descendants, and a whole branch is
// finished before the next sibling. The starting node itself is not tested.
Tiles* find_first_tiles(engine::Node& node) {
    for (const auto& child : node.children()) {
        if (auto* tiles = engine::object_cast<Tiles>(child.get())) return tiles;
        if (Tiles* deeper = find_first_tiles(*child)) return deeper;
    }
    return nullptr;
}

// Without running services, or with none that holds a Towers, one default-built catalogue is made
// on first need and reused, so get_stats can still ask for a title.
const Towers& catalogue() {
    if (Services* s = Services::current())
        if (Towers* t = s->find<Towers>()) return *t;
    static const Towers fallback;
    return fallback;
}

// The whole percent, fraction cut; the nudge keeps 0.02 from showing as 1.
int whole_percent(double share) { return int(std::floor(share * 100.0 + 1e-9)); }
} // namespace

// Assigns a whole new map, so counts under other keys go as well. The map is static, so the reset
// reaches all bank towers at once.
void BankTower::reset_tokens_collected() {
    tokens_collected = {{Tokens::Types::BASIC, 0}, {Tokens::Types::ADVANCED, 0}};
}

BankTower::BankTower() { set_name("BankTower"); }

// The body would stay in the collision world after the tower is gone if nothing removed it. When
// destroy or _exit_tree ran earlier, tripwire_ already holds NULL_BODY here.
BankTower::~BankTower() { remove_tripwire(); }

std::vector<Vec2> BankTower::generate_shape() {
    // A square turned by 45 degrees is as wide as its diagonal, so dividing by the root of two
    // makes the roof match the body: 58 / 1.414 is about 41, whose diagonal is 58 again, before
    // the corners are rounded.
    const float side = SIDE / std::numbers::sqrt2_v<float>;
    Shapes::Points roof = Shapes::rotate(Shapes::rounded_rectangle(side, side, CORNER_RADIUS),
                                         std::numbers::pi_v<float> / 4.0f);
    // Lifts the roof by about 18.5, less than half its diagonal of 58, so roof and body overlap
    // and merge into one outline.
    roof = Shapes::translate(roof, {0.0f, -(side - 4.0f) / 2.0f});
    const Shapes::Points body = Shapes::rounded_rectangle(SIDE, SIDE * 0.8f, CORNER_RADIUS);
    std::vector<Shapes::Points> united = Shapes::merge_all({roof, body});
    // The union is one piece; should the clipper ever split it, keep the largest.
    Shapes::Points outline;
    // Starts below zero so that even a piece with an empty box is taken; an empty union leaves the
    // outline empty. Size is judged by bounding box, not by true area.
    float best = -1.0f;
    for (const Shapes::Points& piece : united) {
        const engine::Rect2 box = Shapes::bounding_rect(piece);
        if (box.size.x * box.size.y > best) {
            best = box.size.x * box.size.y;
            outline = piece;
        }
    }
    return Shapes::translate(outline, {0.0f, 4.0f});
}

void BankTower::configure() {
    type = TowerType::BANK;
    base_fire_rate = 0.0;
    shape = generate_shape();
    if (!preview) {
        if (LevelWorld* w = LevelWorld::of(this)) gem_stash = engine::Handle<GemStash>(GemStash::of(*w));
        if (GemStash* stash = gem_stash.get()) {
            // The wallet relays the hits of whichever gun mode is current, so the tower keeps
            // hearing the cannon when its own enchant (or another tower's) swaps the mode.
            stash->gun_mode_shot_hit.connect(this, &BankTower::on_gem_stash_shot_hit);
            stash->add_bank_tower(*this);
        }
    }
    base_crit_chance = upgrade_values().get_value(U::GEM_CANNON_CRIT_CHANCE);
    base_crit_chance_level_multiplier = 1.0;
    // Must come after type and the stash link but before the pool: a pool is fed only by
    // crossings, and those need the wire.
    if (!preview) setup_area();
    // setup_area has painted the stripes with the enchant known at that time; this repaints them
    // when one arrives later. On a preview there are no stripes, so only the enchant is stored.
    enchant_added.connect(
        [this](Enchants::Type added) {
            enchant = added;
            set_stripes_color(added);
        },
        this);
    if (!preview && upgrade_values().is_bought(U::BANK_TOWER_POOL)) {
        LevelWorld* w = LevelWorld::of(this);
        if (PoolManager* pools = w ? w->pools() : nullptr) pool = pools->register_pool(*this);
        else engine::log_warning("BankTower: the level has no PoolManager; the tripwire leaves no pool");
    }
}

// --- the tripwire ---------------------------------------------------------------------------

bool BankTower::is_cell_empty(const Tiles& tiles, Vec2i cell) {
    return tiles.get_cell_type(cell) != Tiles::CellType::WALL;
}

// A candidate must lie on the path, not be a wall and have its centre inside the map; a forced
// cell has to pass these tests too. Among the rest the smallest spawn distance wins, and the
// strict comparison keeps the earlier neighbour on a tie: distances 7, 5, 5 give the second cell.
std::optional<Vec2i> BankTower::choose_tripwire_cell(const Tiles& tiles, Vec2i tower_cell) {
    const engine::Rect2 bounds = tiles.get_bounds();
    std::optional<Vec2i> best;
    int best_distance = 0;
    for (Vec2i step : Tiles::NEIGHBOR_COORDS) {
        const Vec2i cell = tower_cell + step;
        auto on_path = tiles.cell_distance_from_spawn.find(cell);
        if (on_path == tiles.cell_distance_from_spawn.end() || !is_cell_empty(tiles, cell)) continue;
        // The half cell moves from the corner to the middle: cell (3, 2) is tested at (3.5, 2.5)
        // times the cell size.
        const Vec2 center = (cell.to_vec2() + Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE;
        if (!bounds.has_point(center)) continue;
        // A cell the level forces wins at once; the first such in neighbour order.
        if (std::find(tiles.forced_bank_cell_coords.begin(), tiles.forced_bank_cell_coords.end(), cell) !=
            tiles.forced_bank_cell_coords.end())
            return cell;
        if (!best || on_path->second < best_distance) {
            best = cell;
            best_distance = on_path->second;
        }
    }
    return best;
}

Tiles* BankTower::find_tiles() const {
    LevelInterface* level_ = get_level();
    engine::Node2D* node = level_ ? level_->get_level_node() : nullptr;
    return node ? find_first_tiles(*node) : nullptr;
}

void BankTower::setup_area() {
    LevelWorld* w = LevelWorld::of(this);
    Tiles* tiles = find_tiles();
    if (!w || !tiles) {
        engine::log_warning("BankTower: no map layer in the level; the tower lays no tripwire");
        return;
    }
    tripwire_cell_ = choose_tripwire_cell(*tiles, coords);
    // No fitting neighbour is a normal outcome and is not logged. tripwire_ stays NULL_BODY, which
    // makes read_tripwire_events return at once.
    if (!tripwire_cell_) return;

    const Vec2i step = *tripwire_cell_ - coords;
    // The step is in grid coordinates; the map may be drawn turned, so it is rotated by the same
    // angle before it becomes an offset from the tower.
    const Vec2 direction = step.to_vec2().rotated(tiles->flip_rotation);
    const Vec2 offset = direction * Tiles::CELL_SIZE.x;
    // Long side along the direction, so the wire crosses a path that runs past the tower. The
    // direction is a whole quarter turn, so the box stays axis-aligned.
    const float half_long = Tiles::CELL_SIZE.x / 2.0f;
    // Halves, because the box is given by its half extents. With a cell 80 wide, the wire reaches
    // 40 to each side along its length and 10 across.
    const float half_short = Tiles::CELL_SIZE.x * TRIPWIRE_WIDTH_CELLS / 2.0f;
    // Compares sizes instead of testing for zero, since the rotation can leave a tiny remainder in
    // the component that should vanish.
    const bool along_x = std::abs(direction.x) > std::abs(direction.y);
    const Vec2 half_extents = along_x ? Vec2{half_long, half_short} : Vec2{half_short, half_long};

    CollisionCheck& shapes = w->collision();
    // Kept so that remove_tripwire can reach the world without a search through the tree, which
    // may no longer hold the tower when the destructor runs.
    tripwire_world_ = engine::Handle<LevelWorld>(w);
    tripwire_ = shapes.add_rectangle(get_instance_id(), get_global_position() + offset, half_extents, "Tower", true);
    // The body is added under "Tower" and then taken off that layer, so a search of the layer does
    // not meet the wire as if it were a tower. The mask makes it notice enemies.
    shapes.set_layer_value(tripwire_, "Tower", false);
    shapes.set_mask_value(tripwire_, "Enemy", true);

    auto stripes = std::make_unique<TripwireStripes>();
    stripes->size = Tiles::CELL_SIZE.x * STRIPES_SIZE_CELLS;
    stripes->set_position(offset + Vec2{0.0f, STRIPES_DROP});
    stripes->set_scale({0.0f, 0.0f});
    ZIndex::set_layer(*stripes, ZIndex::BACKGROUND_SHADOW, -5);
    // The child list takes ownership and leaves the local pointer empty, so everything after this
    // works through the returned pointer.
    auto* added = static_cast<TripwireStripes*>(add_child(std::move(stripes)));
    stripes_ = engine::Handle<engine::Node2D>(added);
    set_stripes_color(enchant);
    // Grows the stripes from nothing to full size. The handle is kept because crossings later push
    // the same spring to make the stripes jump.
    stripes_spring_ = engine::Handle<Spring>(Spring::create({.add_to = this,
                                                             .animated_node = {added},
                                                             .animated_prop = "scale",
                                                             .start = Vec2{0.0f, 0.0f},
                                                             .target = Vec2{1.0f, 1.0f},
                                                             .stiffness = 250.0,
                                                             .damping = 20.0}));
}

TripwireStripes* BankTower::get_stripes() const { return engine::object_cast<TripwireStripes>(stripes_.get()); }

void BankTower::set_stripes_color(Enchants::Type for_enchant) {
    TripwireStripes* stripes = get_stripes();
    if (!stripes) return;
    // Darkened and mostly transparent, so the stripes stay a ground marking; stripe and border
    // share this colour while the gaps are fully clear.
    const engine::Color color = ColorUtils::alpha(ColorUtils::darkened(enchant_color(for_enchant), 0.35), 0.4);
    stripes->set_color("color_stripe", color);
    stripes->set_color("border_color", color);
    stripes->set_color("color_gap", {0, 0, 0, 0});
}

void BankTower::_physics_process(double) {
    if (Spring* s = get_line_width_spring()) {
        const float width = float(s->get_value().as_number());
        for (LineNode* line : {get_top_shape(), get_bottom_shape()})
            if (line) line->set_width(width);
    }
    read_tripwire_events();
}

void BankTower::read_tripwire_events() {
    LevelWorld* w = tripwire_world_.get();
    if (!w || tripwire_ == CollisionCheck::NULL_BODY) return;
    CollisionCheck& shapes = w->collision();
    // Copies: a crossing may kill and remove an enemy, which changes the world's lists.
    const std::vector<engine::AreaEvent> exits(shapes.exit_events().begin(), shapes.exit_events().end());
    const std::vector<engine::AreaEvent> enters(shapes.enter_events().begin(), shapes.enter_events().end());
    engine::Handle<BankTower> self(this);
    // Exits go before enters: an enemy that leaves and returns within one step must end up listed
    // as inside, and the opposite order would erase it.
    for (const engine::AreaEvent& e : exits) {
        if (e.area != tripwire_) continue;
        // Erased by id even when the enemy no longer exists; only the handler needs a live object.
        std::erase(inside_, e.other_owner);
        if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(e.other_owner))) on_area_exited(*enemy);
        // The handler may have brought the tower down, and then inside_ and tripwire_ must not be
        // touched any more.
        if (!self) return;
    }
    for (const engine::AreaEvent& e : enters) {
        if (e.area != tripwire_) continue;
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(e.other_owner));
        if (!enemy) continue;
        // Keeps each id once, so destroy reports a single exit for each enemy still standing
        // there.
        if (std::find(inside_.begin(), inside_.end(), e.other_owner) == inside_.end()) inside_.push_back(e.other_owner);
        on_area_entered(*enemy);
        if (!self) return;
    }
}

// --- a crossing -----------------------------------------------------------------------------------

double BankTower::get_spawn_coin_chance(int for_level) const {
    // With an upgrade share of 0, level 1 gives 0.25, level 3 gives 0.75 and level 4 reaches 1.0,
    // where the cap holds it.
    return std::min(1.0, BASE_CHANCE_TO_SPAWN_COIN + upgrade_values().get_value(U::BANK_TOWER_CHANCE_TO_SPAWN_COIN) +
                             (for_level - 1) * CHANCE_PER_LEVEL);
}

int BankTower::get_coin_count(const Enemy& enemy) {
    if (Enemies::is_enemy_boss(enemy.type)) return Enemies::is_main_boss_part(enemy) ? 10 : 5;
    if (Enemies::is_enemy_elite(enemy.type)) return 4;
    return 1;
}

// Integer division adds a gem every second level: levels 1 and 2 give 0, 3 and 4 give 1, 5 gives
// 2. The maximum keeps levels below 1 from taking gems away.
int BankTower::get_extra_coins_for_level(int for_level) { return std::max(0, (for_level - 1) / 2); }

double BankTower::get_damage_multiplier(const Enemy* enemy) {
    const UpgradeValues& up = upgrade_values();
    // The two shares add up: 0.02 and 0.01 make 0.03 of maximum health, or 0.003 on the centipede
    // boss. Without an enemy the plain share is returned, which is what the stats show.
    double multiplier = up.get_value(U::BANK_TOWER_DAMAGE) + up.get_value(U::BANK_TOWER_DAMAGE_EXTRA);
    if (enemy && enemy->type == Enemies::Types::CENTIPEDE_BOSS) multiplier /= 10.0;
    return multiplier;
}

double BankTower::get_min_damage(int for_level) {
    // One growth for the hit and the stats row: the towers' default level scaling.
    return level_multiply(for_level, upgrade_values().get_data_value(U::BANK_TOWER_DAMAGE, "min_damage", 25.0));
}

bool BankTower::roll_for_spawn_coin(Vec2 position, int coin_count) {
    return roll_for_spawn_coin(position, coin_count, get_spawn_coin_chance());
}

bool BankTower::roll_for_spawn_coin(Vec2 position, int coin_count, double chance) {
    // Written as a negated "less than", so a chance that is not a number fails the roll too.
    if (!(double(LevelInterface::rng_of(this).randf()) < chance)) return false;
    if (LevelWorld* w = LevelWorld::of(this)) Gem::drop_gems(*w, coin_count, position);
    if (Spring* s = get_scale_spring()) s->add_velocity(Vec2{0.05f, 0.05f});
    return true;
}

void BankTower::on_area_entered(Enemy& enemy) {
    const UpgradeValues& up = upgrade_values();
    engine::Handle<BankTower> self(this);
    // The reference is good only until the first call that can remove the enemy; after that the
    // code goes through this handle.
    engine::Handle<Enemy> crossing(&enemy);
    // Taken now: a tripwire hit may kill the enemy, and its gem roll still happens where it was.
    const Vec2 at = enemy.get_global_position();
    const Enemies::Types kind = enemy.type;
    const bool boss = Enemies::is_enemy_boss(kind);

    if (pool) pool->enemy_entered(enemy);
    if (!self) return;
    if (up.is_bought(U::BANK_TOWER_TOKENS)) {
        const LevelInterface* level_ = get_level();
        // Counted before the hit, so an enemy that dies on the wire still gives its token. Without
        // a level the token is BASIC.
        ++tokens_collected[level_ ? level_->get_enemy_token_type(kind) : Tokens::Types::BASIC];
        if (Spring* s = stripes_spring_.get()) s->add_velocity(Vec2{0.05f, 0.05f});
    }

    // Read before the hit, while the type can still be looked up through the enemy. If the pool
    // step already removed it, the count falls back to 1.
    int count = crossing ? get_coin_count(*crossing) : 1;
    double chance = get_spawn_coin_chance();
    const double vulnerable_chance = up.get_value(U::BANK_TOWER_ADD_VULNERABLE);

    if (up.is_bought(U::BANK_TOWER_DAMAGE) && crossing) {
        const HealthComponent* health = crossing->health_component;
        const double max_health = health ? health->max_health : 0.0;
        // Uses maximum health, so a wounded enemy is hit as hard as a fresh one. With a share of
        // 0.02 and a floor of 25, 1000 health would give 20 and is raised to 25, while 5000 gives
        // 100.
        const double hit = std::max(max_health * get_damage_multiplier(crossing.get()), get_min_damage(level));
        DamageNumberProps props;
        props.global_position = at;
        Damage::apply_damage(DamageEntity::create({.damage = hit,
                                                   .source = engine::Handle<engine::Node>(this),
                                                   .target = engine::Handle<engine::Node>(crossing.get()),
                                                   .damage_number_props = props,
                                                   .damage_type = Damage::DamageType::INDIRECT,
                                                   .multipliable = false,
                                                   .report_as = DamageComponent::DamageReportType::BANK_TOWER,
                                                   .damage_component = damage_component}));
        if (!self) return;
    }

    // Uses the flag taken at the start, so a boss killed by the hit above still drops for certain.
    if (boss) chance = 1.0;
    // Each level of the coin upgrade adds one gem: a main boss part at upgrade level 1 and tower
    // level 5 gives 10 + 1 + 2 = 13.
    count += up.get_current_level(U::BANK_TOWER_NUMBER_COINS) + get_extra_coins_for_level(level);
    // The status bonuses need a living enemy; one killed by the hit rolls with the count and
    // chance gathered so far.
    if (Enemy* e = crossing.get()) {
        StatusComponent* statuses = e->status_component;
        if (up.is_bought(U::BANK_TOWER_ACCELERATED_ENEMIES) && statuses &&
            statuses->has_status(Status::Type::ENEMY_FAST))
            count += int(up.get_value(U::BANK_TOWER_ACCELERATED_ENEMIES));
        // Only a vulnerable status from before this crossing counts: this one's comes below.
        if (statuses && statuses->has_status(Status::Type::ENEMY_VULNERABLE)) chance = 1.0;
    }

    if (roll_for_spawn_coin(at, count, chance))
        if (Spring* s = stripes_spring_.get()) s->add_velocity(Vec2{0.05f, 0.05f});
    if (!self) return;

    // The random number is drawn before the enemy is checked, so this step uses one draw whether
    // or not the enemy survived.
    if (double(LevelInterface::rng_of(this).randf()) < vulnerable_chance && crossing) {
        StatusOptions o;
        o.status_type = Status::Type::ENEMY_VULNERABLE;
        o.source = engine::Handle<engine::Node>(this);
        o.target = engine::Handle<engine::Node>(crossing.get());
        o.duration = up.get_data_value(U::BANK_TOWER_ADD_VULNERABLE, "vulnerable_duration", 1.0) +
                     up.get_value(U::BANK_TOWER_VULNERABLE_DURATION);
        // The vulnerable status keeps its own timer.
        o.auto_remove = false;
        Status::apply_status(StatusEntity::create(o));
    }
}

void BankTower::on_area_exited(Enemy& enemy) {
    if (pool) pool->enemy_exited(enemy);
}

void BankTower::on_gem_stash_shot_hit(engine::Object* target, const std::shared_ptr<DamageEntity>&) {
    // Also skips hits on things that are not enemies. An enchant type without a matching node has
    // no effect either, as the cast below yields null.
    if (!engine::object_cast<Enemy>(target) || enchant == Enchants::Type::NONE) return;
    if (auto* effect = engine::object_cast<Enchant>(enchant_node.get())) effect->apply_enchant_effect(target);
}

// --- removal ----------------------------------------------------------------------------------------

void BankTower::destroy() {
    // Mirrors configure, where a preview neither connects nor joins the stash.
    if (GemStash* stash = gem_stash.get(); stash && !preview) {
        stash->gun_mode_shot_hit.disconnect(this, &BankTower::on_gem_stash_shot_hit);
        stash->remove_bank_tower(*this);
    }
    // Whoever stands on the tripwire counts as leaving it, so the pool's slows on them end.
    const std::vector<engine::ObjectId> leaving = std::move(inside_);
    inside_.clear();
    // The exits must be reported while the pool is still held; it is released right after.
    if (pool)
        for (engine::ObjectId id : leaving)
            if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id))) pool->enemy_exited(*enemy);
    if (pool) {
        LevelWorld* w = tripwire_world_.get();
        if (PoolManager* pools = w ? w->pools() : nullptr) pools->unregister_pool(pool);
        else pool->clear_statuses();
        // From here on the handlers find no pool and skip it.
        pool.reset();
    }
    remove_tripwire();
    Tower::destroy();
}

void BankTower::remove_tripwire() {
    if (LevelWorld* w = tripwire_world_.get()) w->collision().remove_body(tripwire_);
    // Clearing the id stops event reading and keeps a later call from naming the old body again.
    // If the world is already gone, this is all that is left to do.
    tripwire_ = CollisionCheck::NULL_BODY;
}

void BankTower::_exit_tree() {
    remove_tripwire();
    Tower::_exit_tree();
}

// --- stats ----------------------------------------------------------------------------------------------

StatsBlock BankTower::get_stats(int level_offset) {
    // The offset lets a caller see another level's figures without changing the tower: 1 shows the
    // next level.
    const int at = level + level_offset;
    StatsBlock block;
    block.title = catalogue().get_tower_name(type, enchant);
    block.enchant = enchant;
    block.enchant_node = enchant_node ? enchant_node->get_instance_id() : engine::INVALID_OBJECT_ID;
    char text[64];
    auto row = [&](const char* name, std::string value) {
        StatsRow r;
        r.name = name;
        r.value = std::move(value);
        block.items.push_back(std::move(r));
    };
    row("LEVEL", std::to_string(at));
    std::snprintf(text, sizeof text, "%d%%", whole_percent(get_spawn_coin_chance(at)));
    row("GEM_DROP_CHANCE", text);
    row("BANK_TOWER_EXTRA_COIN_STATS", std::to_string(get_extra_coins_for_level(at)));
    if (upgrade_values().is_bought(U::BANK_TOWER_DAMAGE)) {
        // The least damage is cut to a whole number, so 31.9 reads 31. The centipede's reduction
        // is not shown, since no enemy is passed.
        std::snprintf(text, sizeof text, "%d%% / %d", whole_percent(get_damage_multiplier()), int(get_min_damage(at)));
        row("DAMAGE", text);
        block.damage_items = get_damage_done_stats();
    }
    return block;
}

std::array<Vec2, 2> BankTower::get_occluder_points() const {
    // Half the diagonal of a square with side SIDE: 58 × 1.414 / 2 is about 41, which along this
    // direction lands on (29, -29). The second point is its mirror, so the pair spans the square
    // from corner to corner.
    const Vec2 up_right = Vec2(1.0f, -1.0f).normalized() * (SIDE * std::numbers::sqrt2_v<float> / 2.0f);
    return {up_right, -up_right};
}
