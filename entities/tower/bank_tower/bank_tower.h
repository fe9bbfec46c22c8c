#pragma once
// BankTower: never shoots. It lays a tripwire across the path cell next to
// it (the one nearest the spawn, or the one the map forces), and every enemy
// that crosses it may drop gems; with upgrades a crossing also hurts by a
// share of the enemy's health, makes it vulnerable, puts it in the tower's
// ground pool and counts a token for the level's rewards. Its crit chance is
// the gem cannon's, which the cannon's gun modes read.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec2.h"
#include "entities/pool/pool_manager.h"
#include "entities/tower/tower.h"
#include "utilities/collision_check.h"
#include "utilities/tokens.h"

class DamageEntity;
class GemStash;
class Tiles;
class TripwireStripes;

class BankTower : public Tower {
    ENGINE_CLASS(BankTower, Tower)

public:
    using Scene = engine::PackedScene<BankTower>;

    static constexpr double BASE_CHANCE_TO_SPAWN_COIN = 0.25;
    /// What each tower level adds to the gem chance (linear, not level-multiplied).
    static constexpr double CHANCE_PER_LEVEL = 0.25;
    static constexpr float SIDE = 58.0f;
    static constexpr float CORNER_RADIUS = 8.0f;
    /// The tripwire, in cells: 0.25 across, a whole cell long.
    static constexpr float TRIPWIRE_WIDTH_CELLS = 0.25f;
    /// The stripes' square, in cells, and how far below the tripwire it sits.
    static constexpr float STRIPES_SIZE_CELLS = 0.6f;
    static constexpr float STRIPES_DROP = 9.0f;

    /// Tripwire tokens by kind, shared by every bank tower of the level. The level resets it when
    /// it starts and pays it out with its rewards.
    static inline std::map<Tokens::Types, int64_t> tokens_collected = {{Tokens::Types::BASIC, 0},
                                                                        {Tokens::Types::ADVANCED, 0}};
    static void reset_tokens_collected();

    BankTower();
    ~BankTower() override;

    /// The level's gem wallet (none for a preview).
    engine::Handle<GemStash> gem_stash;
    /// The tower's ground pool (BANK_TOWER_POOL bought, not a preview).
    std::shared_ptr<PoolManager::Pool> pool;

    /// Stats, the tripwire, the pool, the enchant listener; a preview lays nothing.
    void configure() override;
    /// Its own block: LEVEL, GEM_DROP_CHANCE, BANK_TOWER_EXTRA_COIN_STATS and, with the damage
    /// upgrade, DAMAGE.
    StatsBlock get_stats(int level_offset = 0) override;
    /// Lets go of the pool's slows on whoever stands on the tripwire, then the base removal.
    void destroy() override;
    std::array<engine::Vec2, 2> get_occluder_points() const override;

    /// min(1, 0.25 + BANK_TOWER_CHANCE_TO_SPAWN_COIN + (level − 1) × 0.25).
    double get_spawn_coin_chance() const { return get_spawn_coin_chance(level); }
    double get_spawn_coin_chance(int for_level) const;
    /// Gems a crossing of `enemy` starts from: 10 for a boss (5 for its other parts), 4 for an elite, else 1.
    static int get_coin_count(const Enemy& enemy);
    /// floor((level − 1) / 2).
    static int get_extra_coins_for_level(int for_level);
    /// With `chance`, drops `coin_count` gems at `position`; true when it did.
    bool roll_for_spawn_coin(engine::Vec2 position, int coin_count = 1);
    bool roll_for_spawn_coin(engine::Vec2 position, int coin_count, double chance);
    /// The health share of a crossing (BANK_TOWER_DAMAGE + _EXTRA), a tenth on the centipede.
    static double get_damage_multiplier(const Enemy* enemy = nullptr);
    /// The least hit of a crossing at `for_level`: min_damage grown like the tower's damage.
    static double get_min_damage(int for_level);

    /// A crossing of the tripwire.
    void on_area_entered(Enemy& enemy);
    void on_area_exited(Enemy& enemy);
    /// A gem cannon hit: with an enchant, the enchant's effect on the target.
    void on_gem_stash_shot_hit(engine::Object* target, const std::shared_ptr<DamageEntity>& damage_entity);

    /// Chooses the tripwire's cell and lays it (nothing when no neighbour qualifies).
    void setup_area();
    /// The cell the tripwire goes on among `tiles`' neighbours of `tower_cell`, or none.
    static std::optional<engine::Vec2i> choose_tripwire_cell(const Tiles& tiles, engine::Vec2i tower_cell);
    /// False only for a cell whose "type" is "WALL"; a cell without data counts as empty.
    static bool is_cell_empty(const Tiles& tiles, engine::Vec2i cell);
    /// The house outline.
    static std::vector<engine::Vec2> generate_shape();
    void set_stripes_color(Enchants::Type for_enchant);

    /// The tripwire's body (NULL_BODY when there is none) and the cell it spans.
    CollisionCheck::BodyId get_tripwire() const { return tripwire_; }
    std::optional<engine::Vec2i> get_tripwire_cell() const { return tripwire_cell_; }
    TripwireStripes* get_stripes() const;
    /// Enemies standing on the tripwire now, by id.
    const std::vector<engine::ObjectId>& get_enemies_on_tripwire() const { return inside_; }

protected:
    void _exit_tree() override;
    /// Never fires: keeps the outline widths on the line-width spring and hears the tripwire.
    void _physics_process(double delta) override;

private:
    void read_tripwire_events();
    void remove_tripwire();
    Tiles* find_tiles() const;

    engine::Handle<LevelWorld> tripwire_world_;
    CollisionCheck::BodyId tripwire_ = CollisionCheck::NULL_BODY;
    std::optional<engine::Vec2i> tripwire_cell_;
    std::vector<engine::ObjectId> inside_;
    engine::Handle<engine::Node2D> stripes_;
    engine::Handle<Spring> stripes_spring_;
};
