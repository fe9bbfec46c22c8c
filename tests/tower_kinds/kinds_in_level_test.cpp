// Tower kinds in a real level: the bank tower's tripwire tokens become a
// reward row, and the level hands the lightning chain its spawn manager's order.

#include <gtest/gtest.h>

#include "entities/enemy/enemy.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/tiles/tiles.h"
#include "support/level_fixture.h"

namespace {

using test_support::LevelFixture;
using T = Enemies::Types;

/// A bank tower on the wall cell above the route's fourth cell.
BankTower* bank_on(Level& level, engine::Vec2i cell) {
    Tiles* tiles = level.get_tiles();
    auto tower = BankTower::Scene::instantiate();
    const engine::Vec2 world = tiles->to_global((cell.to_vec2() + engine::Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE);
    tower->set_position(level.to_local(world));
    tower->coords = cell;
    return static_cast<BankTower*>(level.add_child(std::move(tower)));
}

TEST(KindsInLevel, TripwireTokensArePaidWithTheRewards) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2)}));
    f.upgrades->set(UpgradeId::BANK_TOWER_TOKENS, 1);
    Level& level = f.start();
    BankTower* bank = bank_on(level, {3, 0});
    f.ticks(2);
    ASSERT_EQ(bank->get_tripwire_cell(), engine::Vec2i(3, 1));
    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(120));
    ASSERT_TRUE(level.did_win);
    ASSERT_TRUE(level.rewards);
    int64_t paid = -1;
    for (const RewardItem& row : level.rewards->reward_items)
        if (row.title == "BANK_TOWER_TOKENS" && row.token_type == Tokens::Types::BASIC) paid = row.token_count;
    EXPECT_EQ(paid, 2) << "one token for each grunt that crossed";

    // The next level starts counting from nothing.
    LevelFixture again(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    again.start();
    EXPECT_EQ(BankTower::tokens_collected[Tokens::Types::BASIC], 0);
}

TEST(KindsInLevel, TheChainOrderIsTheSpawnManagers) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3, 0.2)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    f.seconds(1.0);
    const std::vector<Enemy*> order = level.get_alive_enemies_sorted_by_spawn_index();
    EXPECT_EQ(order, level.get_spawn_manager()->get_alive_enemies_sorted_by_spawn_index());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_LT(order[0]->spawn_index, order[2]->spawn_index);
}

} // namespace
