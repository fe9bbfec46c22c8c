// The bank tower: where its tripwire goes, what a crossing gives (gems,
// tokens, a share of health, vulnerability, the pool) and its stats.

#include <optional>

#include "engine/tiles/tile_map_parser.h"
#include "entities/pool/pool_manager.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/bank_tower/tripwire_stripes.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/tiles/tiles.h"
#include "kinds_fixture.h"

namespace {

using U = UpgradeId;
using engine::Vec2;
using engine::Vec2i;

/// A layer of walls ('#'), cells without data ('_') and no tile ('.'), route numbers set by hand.
std::unique_ptr<Tiles> numbered_layer(const std::string& grid, std::map<Vec2i, int> numbers) {
    // The legend goes in front of the rows, so a case spells out only its grid. '_' is listed with
    // no data after it, while '#' carries the type WALL.
    auto layer = engine::TileMapParser::parse("[legend]\n. empty\n_\n# type=WALL\n[grid]\n" + grid, "choice.map",
                                              Tiles::layer_schema());
    // A helper that returns a value cannot use ASSERT, so a failed parse is only recorded here.
    // The check before set_layer then keeps the empty result from being dereferenced, and the
    // caller gets Tiles without this layer.
    EXPECT_TRUE(layer.has_value());
    auto tiles = std::make_unique<Tiles>();
    if (layer) tiles->set_layer(std::move(*layer));
    // Distances are handed over as given instead of being worked out from a route. A cell missing
    // from the map therefore counts as off the path.
    tiles->cell_distance_from_spawn = std::move(numbers);
    return tiles;
}

// Runs choose_tripwire_cell on a table of small maps, with no tower built. In the first case right
// and left tie at 3, and right wins because it is looked at earlier. With left and down both
// forced, down wins although left is listed first, so the order of the forced list does not
// matter.
TEST(BankTripwireCell, TheForcedCellElseTheOneNearestTheSpawnElseNone) {
    // The tower stands on (1, 1); its neighbours, in the order looked at: up, right, down, left.
    const Vec2i up{1, 0}, right{2, 1}, down{1, 2}, left{0, 1};
    const std::string open = "#.#\n.#.\n#.#\n";
    // Same as the open grid, except that the right neighbour (2, 1) is a wall. Its number 1 would
    // beat down's 4 if walls were not ruled out first.
    const std::string right_walled = "#.#\n.##\n#.#\n";
    const struct {
        const char* name;
        std::string grid;
        std::map<Vec2i, int> numbers;
        std::vector<Vec2i> forced;
        Vec2i tower;
        std::optional<Vec2i> expected;
    } cases[] = {
        {"nearest the spawn; a tie goes to the earlier neighbour", open,
         {{up, 5}, {right, 3}, {down, 4}, {left, 3}}, {}, {1, 1}, right},
        {"a forced cell wins over distance", open, {{up, 5}, {right, 3}, {down, 4}, {left, 3}}, {left}, {1, 1}, left},
        {"of two forced cells the first in neighbour order", open, {{up, 5}, {right, 3}, {down, 4}, {left, 3}},
         {left, down}, {1, 1}, down},
        {"a forced cell off the path counts for nothing", open, {{up, 5}, {down, 4}}, {right}, {1, 1}, down},
        {"a wall is no candidate, numbered or not", right_walled, {{right, 1}, {down, 4}}, {}, {1, 1}, down},
        {"a cell outside the map is no candidate; one without data is open", "___\n___\n___\n",
         {{{1, -1}, 0}, {{2, 0}, 7}}, {}, {1, 0}, Vec2i{2, 0}},
        {"no path cell next to the tower: no tripwire", open, {{{5, 5}, 0}}, {}, {1, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the case in any failure below, since all cases share the same EXPECT line.
        SCOPED_TRACE(c.name);
        std::unique_ptr<Tiles> tiles = numbered_layer(c.grid, c.numbers);
        tiles->forced_bank_cell_coords = c.forced;
        EXPECT_EQ(BankTower::choose_tripwire_cell(*tiles, c.tower), c.expected);
    }
}

// Fixture for a bank tower beside a straight road. Tests about the wire itself lay the map and let
// an enemy walk. The others build a tower without calling map and, where they need a crossing,
// call on_area_entered themselves.
class BankTowerTest : public KindsTest {
protected:
    // Row 1 is the path from the spawn (0, 1) to the core (4, 1); walls above and below.
    static constexpr const char* ROAD = "#####\nR...C\n#####\n";
    // Sits in the top wall row, so the only path cell next to it is (2, 1), straight below.
    static constexpr Vec2i TOWER_CELL{2, 0};

    // The token counts are static and outlive a single tower, so without this reset one test's
    // crossings would show up in the next test's totals.
    void SetUp() override {
        KindsTest::SetUp();
        BankTower::reset_tokens_collected();
    }
    // The callback is passed on to build, for settings such as preview that must be in place
    // before the tower lays its wire.
    BankTower* bank(Vec2i cell = TOWER_CELL, const std::function<void(BankTower&)>& before = {}) {
        return build<BankTower>(cell_center(cell), cell, before);
    }
    /// A grunt walking the road from just before the tower's tripwire.
    Enemy* crossing_walker(double health = 1000.0, Enemies::Types kind = Enemies::Types::GRUNT) {
        // The route starts 20 to the right of the centre of cell (1, 1) and ends at the core, so
        // the walker has to pass over the wire in (2, 1).
        return walker({cell_center({1, 1}) + Vec2{20, 0}, cell_center({4, 1})}, kind, health);
    }
};

TEST_F(BankTowerTest, TheTripwireSpansThePathCellBesideTheTower) {
    // The road has to exist before the tower is built, because the wire's cell is chosen from the
    // map and checked right after building.
    map(ROAD);
    BankTower* t = bank();
    ASSERT_NE(t->get_tripwire(), CollisionCheck::NULL_BODY);
    EXPECT_EQ(t->get_tripwire_cell(), Vec2i(2, 1));
    ASSERT_TRUE(t->get_stripes());
    EXPECT_EQ(t->get_stripes()->get_position(), Vec2(0, 128 + 9));
    // On no layer of its own: it only senses enemies.
    auto& shapes = level->world().collision();
    EXPECT_TRUE(shapes.has_mask(t->get_tripwire(), "Enemy"));
    EXPECT_FALSE(shapes.has_layer(t->get_tripwire(), "Tower"));
}

TEST_F(BankTowerTest, ATowerWithoutAPathBesideItLaysNoTripwireAndNeverYields) {
    // The road lies one row lower here. The tower on (2, 0) has walls to its right, left and
    // below, and the map's edge above.
    map("#####\n#####\nR...C\n");
    BankTower* t = bank({2, 0});
    EXPECT_EQ(t->get_tripwire(), CollisionCheck::NULL_BODY);
    EXPECT_FALSE(t->get_stripes());
    BankTower* preview = build<BankTower>(cell_center(TOWER_CELL), TOWER_CELL, [](BankTower& b) { b.preview = true; });
    EXPECT_EQ(preview->get_tripwire(), CollisionCheck::NULL_BODY) << "a preview lays nothing";
}

TEST_F(BankTowerTest, TheGemChanceGrowsByAQuarterPerLevelUpToCertain) {
    BankTower* t = bank();
    EXPECT_DOUBLE_EQ(t->get_spawn_coin_chance(1), 0.25);
    EXPECT_DOUBLE_EQ(t->get_spawn_coin_chance(3), 0.75);
    EXPECT_DOUBLE_EQ(t->get_spawn_coin_chance(4), 1.0);
    // Level 2 has 0.5 of its own, so the upgrade's 0.5 just reaches certainty. Level 6 would pass
    // 1 by its levels alone (6 x 0.25 = 1.5), which shows the cap.
    upgrades->set(U::BANK_TOWER_CHANCE_TO_SPAWN_COIN, 0.5);
    EXPECT_DOUBLE_EQ(t->get_spawn_coin_chance(2), 1.0);
    EXPECT_DOUBLE_EQ(t->get_spawn_coin_chance(6), 1.0);
    // The samples fit one extra coin for every three full levels: 1/3 gives 0, 3/3 gives 1 and 6/3
    // gives 2.
    EXPECT_EQ(BankTower::get_extra_coins_for_level(1), 0);
    EXPECT_EQ(BankTower::get_extra_coins_for_level(3), 1);
    EXPECT_EQ(BankTower::get_extra_coins_for_level(6), 2);
}

TEST_F(BankTowerTest, BossesEliteAndOthersStartFromTheirOwnGemCounts) {
    const struct {
        Enemies::Types kind;
        int count;
    } cases[] = {{Enemies::Types::GRUNT, 1}, {Enemies::Types::RUNNER_ELITE, 4}, {Enemies::Types::GRUNT_BOSS, 10}};
    for (const auto& c : cases) {
        Enemy* e = enemy_at({0, 0}, -1.0, 100, c.kind);
        EXPECT_EQ(BankTower::get_coin_count(*e), c.count) << Enemies::type_name(c.kind);
    }
}

TEST_F(BankTowerTest, ACrossingWalkerDropsItsGemsAndCountsAToken) {
    // The upgrade's 0.75 and the 0.25 of a level 1 tower add up to 1, so the drop does not hang on
    // the random generator.
    upgrades->set(U::BANK_TOWER_CHANCE_TO_SPAWN_COIN, 0.75).set(U::BANK_TOWER_TOKENS, 1).set(U::BANK_TOWER_NUMBER_COINS, 1, 2);
    map(ROAD);
    BankTower* t = bank();
    Enemy* e = crossing_walker();
    ticks(150);
    // Stops the test if the walker has not got well past the wire, because the counts below would
    // then say nothing about a crossing.
    ASSERT_GT(e->get_global_position().x, cell_center({2, 1}).x + 50.0f) << "it walked over the wire";
    // 1 for a grunt, + 2 for BANK_TOWER_NUMBER_COINS' level, with a certain chance.
    EXPECT_EQ(gem_value_on_map(), 3);
    EXPECT_EQ(BankTower::tokens_collected[Tokens::Types::BASIC], 1);
    EXPECT_EQ(BankTower::tokens_collected[Tokens::Types::ADVANCED], 0);
    EXPECT_TRUE(t->get_enemies_on_tripwire().empty()) << "it has walked off again";
}

TEST_F(BankTowerTest, EveryCrossingCountsAndAVulnerableEnemyAlwaysDrops) {
    // No gem chance of its own: only a vulnerable status from before makes a crossing drop.
    upgrades->set(U::BANK_TOWER_CHANCE_TO_SPAWN_COIN, -0.25).set(U::BANK_TOWER_ADD_VULNERABLE, 1.0);
    // The upgrade's -0.25 cancels the 0.25 of level 1, leaving a chance of 0. Any gem must then
    // come from the vulnerable status.
    BankTower* t = bank();
    Enemy* e = enemy_at({0, 0});
    t->on_area_entered(*e);
    ticks(1);
    EXPECT_EQ(gem_value_on_map(), 0) << "the vulnerable status this crossing applies counts from the next";
    ASSERT_TRUE(e->status_component->has_status(Status::Type::ENEMY_VULNERABLE));
    const auto& vulnerable = e->status_component->get_statuses_of_type(Status::Type::ENEMY_VULNERABLE);
    EXPECT_DOUBLE_EQ(vulnerable[0]->duration, 1.0);
    EXPECT_FALSE(vulnerable[0]->auto_remove);
    // The same enemy enters again with no exit in between, and this still counts as a full
    // crossing. The drop is decided before the status is applied, so only this second entry finds
    // the enemy vulnerable.
    t->on_area_entered(*e);
    ticks(1);
    EXPECT_EQ(gem_value_on_map(), 1);
}

TEST_F(BankTowerTest, AHitTakesAShareOfHealthButNeverLessThanTheLeastHit) {
    upgrades->set(U::BANK_TOWER_DAMAGE, 0.015).set_data(U::BANK_TOWER_DAMAGE, "min_damage", 25);
    BankTower* t = bank();
    Enemy* big = enemy_at({0, 0}, -1.0, 10000);
    Enemy* small = enemy_at({50, 0}, -1.0, 1000);
    // The share of the big enemy is 10000 x 0.015 = 150, above the least hit. For the small one it
    // is 1000 x 0.015 = 15, so the least hit of 25 applies instead.
    t->on_area_entered(*big);
    t->on_area_entered(*small);
    EXPECT_DOUBLE_EQ(big->health_component->get_health(), 10000 - 150);
    EXPECT_DOUBLE_EQ(small->health_component->get_health(), 1000 - 25);
    // The centipede takes a tenth of the share; the least hit grows with the tower's level.
    small->type = Enemies::Types::CENTIPEDE_BOSS;
    EXPECT_NEAR(BankTower::get_damage_multiplier(small), 0.0015, 1e-12);
    small->type = Enemies::Types::GRUNT;
    // The least hit gains a quarter at level 2: 25 x 1.25 = 31.25.
    EXPECT_DOUBLE_EQ(BankTower::get_min_damage(2), 25 * 1.25);

    StatsBlock stats = t->get_stats();
    ASSERT_FALSE(stats.damage_items.empty());
    EXPECT_EQ(stats.damage_items[0].name, "DAMAGE_DONE");
    // Without this flag a missing DAMAGE row would skip the check in the loop and the test would
    // still pass.
    bool damage_row = false;
    for (const StatsRow& r : stats.items)
        if (r.name == "DAMAGE") {
            damage_row = true;
            // The share of 1.5 percent is shown cut down to a whole percent, followed by the least
            // hit at the tower's present level.
            EXPECT_EQ(r.value, "1% / 25");
        }
    EXPECT_TRUE(damage_row);
}

TEST_F(BankTowerTest, ItsPoolSlowsWhoeverStandsOnTheWireUntilItLeavesOrTheTowerGoes) {
    upgrades->set(U::BANK_TOWER_POOL, 1);
    map(ROAD);
    BankTower* t = bank();
    ASSERT_TRUE(t->pool);
    Enemy* e = crossing_walker();
    // Standing still on the wire from here on.
    for (int i = 0; i < 120 && t->get_enemies_on_tripwire().empty(); ++i) ticks(1);
    // The wait above gives up after 120 ticks, so a wire that never senses the walker fails here
    // instead of looping forever.
    ASSERT_FALSE(t->get_enemies_on_tripwire().empty());
    e->active = false;
    EXPECT_TRUE(e->status_component->has_status(Status::Type::ENEMY_SLOW));
    // The enemy is still on the wire, so it is the tower's removal that must lift the slow and
    // take the pool away.
    t->destroy();
    ticks(1);
    EXPECT_FALSE(e->status_component->has_status(Status::Type::ENEMY_SLOW));
    EXPECT_TRUE(pools->pools.empty());
}

TEST_F(BankTowerTest, StatsAreItsOwnBlock) {
    BankTower* t = bank();
    StatsBlock now = t->get_stats();
    // The argument counts levels ahead of the present one, so 2 on a level 1 tower gives the block
    // for level 3: 3 x 25% = 75%, and one extra coin.
    StatsBlock at_3 = t->get_stats(2);
    std::vector<std::string> names;
    for (const StatsRow& r : now.items) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LEVEL", "GEM_DROP_CHANCE", "BANK_TOWER_EXTRA_COIN_STATS"}));
    EXPECT_EQ(now.items[1].value, "25%");
    EXPECT_EQ(at_3.items[0].value, "3");
    EXPECT_EQ(at_3.items[1].value, "75%");
    EXPECT_EQ(at_3.items[2].value, "1");
    // No damage upgrade is set in this test, so the damage list stays empty.
    EXPECT_TRUE(now.damage_items.empty());
    EXPECT_EQ(now.title, "BANK_TOWER");
}

TEST_F(BankTowerTest, ItNeverFiresAndShowsTheCannonsCritChance) {
    upgrades->set(U::GEM_CANNON_CRIT_CHANCE, 0.2);
    BankTower* t = bank();
    enemy_at({0, 0});
    // With a wave running and an enemy on the map, the lack of shots cannot be put down to either
    // being absent.
    level->wave_in_progress = true;
    int shots = 0;
    t->shot.connect([&] { ++shots; }, level);
    ticks(120);
    EXPECT_EQ(shots, 0);
    EXPECT_DOUBLE_EQ(t->get_crit_chance(1), 0.2);
    EXPECT_DOUBLE_EQ(t->get_crit_chance(3), 0.2) << "it does not grow with level";
}

} // namespace
