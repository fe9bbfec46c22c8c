// A level from set-up to its end on a five-cell route with no towers: the
// enemies walk into the core; the outcome, the rewards, the end's signals
// and the wave flow's interest.

#include <gtest/gtest.h>

#include "effects/music_player.h"
#include "entities/core/core.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/levels.h"
#include "levels/levels.h"
#include "support/level_fixture.h"
#include "utilities/tokens.h"

using test_support::LevelFixture;
using T = Enemies::Types;


// Without towers each grunt that arrives takes one health, so three of them bring the core from 3
// to 0. The rest of the test looks at everything a defeat leaves behind: signals, rewards,
// progress, the pause and the dialog.
TEST(LevelRun, ThreeGruntsIntoACoreOfThreeLoseTheLevel) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 3)}));
    Level& level = f.start();
    ASSERT_TRUE(level.core);
    EXPECT_EQ(level.core->get_health_component()->get_health(), 3.0);
    int fails = 0, ends = 0;
    Level::static_signals.level_fail.connect([&](engine::ObjectId) { ++fails; }, &level);
    // One number checks two things: a lost end adds 1 and a won one 100, so a total of 1 means
    // exactly one end, and a lost one. The winning test below swaps the two values.
    Level::static_signals.level_ended.connect([&](engine::ObjectId, bool won) { ends += won ? 100 : 1; }, &level);

    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(120));
    EXPECT_FALSE(level.did_win);
    EXPECT_EQ(level.core->get_health_component()->get_health(), 0.0);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(ends, 1);
    // Enemies that walk into the core are not rewarded defeats: a defeat pays no rows here.
    ASSERT_TRUE(level.rewards);
    EXPECT_TRUE(level.rewards->reward_items.empty());
    EXPECT_EQ(level.rewards->totals_text(), "none");
    EXPECT_EQ(f.levels->progress().number_of_defeats, 1);
    EXPECT_EQ(f.levels->progress().number_of_tries_on_current_level, 1);
    // The end leaves the tree paused, so a test that wants the level to move on has to lift the
    // pause first.
    EXPECT_TRUE(f.tree->is_paused());
    ASSERT_EQ(f.dialogs.size(), 1u);
    EXPECT_EQ(f.dialogs[0].type, ModalService::ModalType::LEVEL_END);
    // The fallback is true, so a missing property would fail the check and not pass as a defeat.
    EXPECT_EQ(f.dialogs[0].properties.get("did_win", true).to_bool(), false);
    // A lost normal run sends no analytics event.
    EXPECT_TRUE(f.events.empty());
}

// Two grunts take two of the core's three health, and the wave is over with 1 left, which is a
// win.
TEST(LevelRun, TwoGruntsLeaveTheCoreAtOneAndWin) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2)}));
    Level& level = f.start();
    int completes = 0, ends = 0, pre = 0;
    Level::static_signals.level_complete.connect([&](engine::ObjectId) { ++completes; }, &level);
    Level::static_signals.level_ended.connect([&](engine::ObjectId, bool won) { ends += won ? 1 : 100; }, &level);
    Level::static_signals.level_pre_complete.connect([&](engine::ObjectId) { ++pre; }, &level);

    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(120));
    EXPECT_TRUE(level.did_win);
    EXPECT_EQ(level.core->get_health_component()->get_health(), 1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, 1);
    // The last enemy leaving gives the last-kill notice even though it was not a rewarded defeat.
    EXPECT_GE(pre, 1);
    // First clear of a normal level: the star, credited to the wallet; progress recorded after.
    ASSERT_TRUE(level.rewards);
    ASSERT_EQ(level.rewards->reward_items.size(), 1u);
    EXPECT_EQ(level.rewards->reward_items[0].title, "LEVEL_COMPLETED_REWARD");
    EXPECT_EQ(level.rewards->totals_text(), "STAR 1");
    EXPECT_EQ(f.tokens->get_token_total(Tokens::Types::STAR), 1);
    EXPECT_EQ(f.levels->progress().completed_levels, 1);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].name, "Level Ended");
    EXPECT_EQ(f.saves, 1);
    // Victory after the end changes nothing: the run ends once.
    level.level_failed(true);
    level.level_completed();
    // Neither late call had an effect: the completion is still counted once, and no defeat was
    // added although level_failed came first.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(f.levels->progress().number_of_defeats, 0);
}

TEST(LevelRun, InterestAfterEveryWaveButTheWinningOne) {
    LevelFixture f(LevelFixture::row_with_waves(
        {LevelFixture::wave_of(T::GRUNT, 1), LevelFixture::wave_of(T::GRUNT, 1)}));
    // The value 0.1 is the interest rate, so the 100 gems held below earn 10 and become 110.
    f.upgrades->set(UpgradeId::ECONOMY_GEM_INTEREST, 0.1, 2);
    Level& level = f.start();
    level.gain_gems(99);  // 100 held
    level._on_start_wave_button_pressed();
    // Long enough for the grunt to walk into the core and for the interest to reach the wallet,
    // which takes some time after the wave.
    f.seconds(20);
    EXPECT_EQ(level.get_spawn_manager()->waves_completed, 1);
    EXPECT_EQ(level.get_current_gems(), 110);
    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(60));
    EXPECT_TRUE(level.did_win);
    // Interest on the winning wave would have made it 121.
    EXPECT_EQ(level.get_current_gems(), 110);
}

TEST(LevelRun, InterestOnAHugeWalletSaturates) {
    LevelFixture f(LevelFixture::row_with_waves(
        {LevelFixture::wave_of(T::GRUNT, 1), LevelFixture::wave_of(T::GRUNT, 1)}));
    f.upgrades->set(UpgradeId::ECONOMY_GEM_INTEREST, 0.15, 3);
    Level& level = f.start();
    // With the one gem held from the start the wallet ends up nine short of the largest value, so
    // 15 % interest cannot fit and must stop at the maximum instead of wrapping round to a
    // negative number.
    level.gain_gems(std::numeric_limits<std::int64_t>::max() - 10);
    // Called directly, so no wave has to be played.
    level.earn_interest();
    f.seconds(3);  // the interest flies into the wallet
    EXPECT_EQ(level.get_current_gems(), std::numeric_limits<std::int64_t>::max());
}

TEST(LevelRun, AnEnemyArrivingAtADeadCoreIsStillRemoved) {
    // The grunts come 0.2 seconds apart, so the last two are still on their way when the third
    // takes the core's last health.
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 5, 0.2)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(120));
    // The two grunts after the third walk on into a core at 0; they must leave the field.
    f.tree->set_paused(false);
    // Time to finish the walk, which the pause at the level's end had stopped.
    f.seconds(10);
    // The late arrivals must not push the health below zero.
    EXPECT_EQ(level.core->get_health_component()->get_health(), 0.0);
    EXPECT_TRUE(level.get_spawn_manager()->active_enemies.empty());
    // The wave still counts as completed after the level is over, once its last enemy has left.
    EXPECT_EQ(level.get_spawn_manager()->waves_completed, 1);
}

TEST(LevelRun, SetUpSnapshotsTokensAndPicksTheTokenKinds) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)});
    // Set on the normal block only. The run is started as hard, so the check further down also
    // shows that the fallback uses this block's token kinds.
    row.mode[Mode::NORMAL].advanced_token_enemies.kinds = {T::GRUNT_BOSS};
    LevelFixture f(row);
    f.tokens->gain_tokens(Tokens::Types::BASIC, 10);
    ASSERT_TRUE(f.tokens->spend_tokens(Tokens::Types::BASIC, 4));
    // Read from the wallet and not assumed, so the check does not depend on how spending changes
    // the total.
    const std::int64_t total = f.tokens->get_token_total(Tokens::Types::BASIC);
    Level& level = f.start(Mode::HARD);
    // No HARD block: the run plays NORMAL and says so.
    EXPECT_EQ(level.mode, Mode::NORMAL);
    EXPECT_EQ(f.levels->progress().last_played_mode, Mode::NORMAL);
    // Five token kinds in a fixed order, as pairs of name and amount: basic is at 0 and advanced
    // at 3. The size is asserted first because the checks below index into the lists.
    ASSERT_EQ(level.starting_tokens.total.size(), 5u);
    EXPECT_EQ(level.starting_tokens.total[0], (std::pair<std::string, std::int64_t>{"basic", total}));
    EXPECT_EQ(level.starting_tokens.spent[0], (std::pair<std::string, std::int64_t>{"basic", 4}));
    EXPECT_EQ(level.starting_tokens.spent[3].first, "advanced");
    EXPECT_EQ(level.get_enemy_token_type(T::GRUNT_BOSS), TokenKind::ADVANCED);
    EXPECT_EQ(level.get_enemy_token_type(T::GRUNT), TokenKind::BASIC);
    EXPECT_EQ(level.main_token_type, TokenKind::BASIC);
    EXPECT_EQ(Level::get_active_level(), &level);
    EXPECT_EQ(level.get_regular_spawn_points(), std::vector<int>{0});
    EXPECT_EQ(level.get_global_spawn_point_index(level.get_spawn_points().at(0)), 0);
    // The level is a node but not a spawn point, so it has no index and gives -1.
    EXPECT_EQ(level.get_global_spawn_point_index(&level), -1);
    EXPECT_EQ(level.wave_label_text(), "WAVE 0/1");
}

TEST(LevelRun, LevelReadyReturnsAtOnceWhenActiveAndWaitsOtherwise) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    engine::ObjectId seen = engine::INVALID_OBJECT_ID;
    // The task keeps a reference to its argument while it waits, so the variable must live until
    // the level is ready. Both variables here are locals of the test, which lasts longer.
    auto wait = [](engine::ObjectId& out) -> engine::Task<> {
        engine::Handle<Level> l = co_await Level::level_ready();
        out = l.id();
    };
    // Runs up to the wait and returns. The id staying invalid proves that the task is suspended
    // there.
    engine::detach(wait(seen));
    EXPECT_EQ(seen, engine::INVALID_OBJECT_ID);
    Level& level = f.start();
    // Starting the level resumed the task, with no extra tick in the test.
    EXPECT_EQ(seen, level.get_instance_id());
    engine::ObjectId again = engine::INVALID_OBJECT_ID;
    // With a level active the wait does not suspend, so the id is there as soon as detach()
    // returns.
    engine::detach(wait(again));
    EXPECT_EQ(again, level.get_instance_id());
}

TEST(LevelRun, MusicFollowsWavesBossesAndTheEnd) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    EXPECT_EQ(f.music->state, MusicPlayer::State::DARK);
    f.seconds(1);
    // A boss handed to the spawn manager brings the boss music.
    auto boss = Enemies::instantiate(T::GRUNT_BOSS);
    // The boss is made by hand and not by a wave, so its spawn point and health are set here,
    // before add_child takes ownership. After that boss is empty and the returned pointer is the
    // one to use.
    boss->spawn_point = engine::Handle<engine::Node>(level.get_spawn_points().at(0));
    boss->wave_prop_overrides.set("max_health", 100);
    auto* added = static_cast<Enemy*>(level.add_child(std::move(boss)));
    level.register_spawned_enemy(*added);
    // Registering is what switches the music: the wave had set it to DARK.
    EXPECT_EQ(f.music->state, MusicPlayer::State::BOSS_FIGHT);
    // The level's end turns the music light at once.
    level.level_failed(true);
    EXPECT_EQ(f.music->state, MusicPlayer::State::LIGHT);
}

// The same single-grunt row as in the test above, but placed at LEVEL_10, so the level alone
// accounts for the different music.
TEST(LevelRun, TheFinalLevelAsksForItsOwnMusicOnEverySpawn) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)}, LevelType::LEVEL_10));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    f.seconds(0.1);
    EXPECT_EQ(f.music->state, MusicPlayer::State::FINAL_LEVEL);
}

namespace {

// A wave with one boss of known health, so that damage shares can be worked out, followed by the
// given number of grunts. With 0 grunts the boss comes alone.
Wave boss_wave(int boss_health, int grunts) {
    Wave w;
    SpawnEntry boss;
    boss.type = T::GRUNT_BOSS;
    boss.props.set("max_health", std::int64_t(boss_health));
    SpawnEntry rest;
    rest.type = T::GRUNT;
    rest.count = grunts;
    rest.spawn_cooldown = 0.3;
    rest.delay = 5.0;  // after the boss's death blasts
    w.entries = {boss, rest};
    return w;
}

void hit(Enemy* e, double amount) {
    DamageOptions o;
    o.damage = amount;
    o.target = engine::Handle<engine::Node>(e);
    Damage::apply_damage(DamageEntity::create(o));
}

// Gives null when there is no such row, which the tests use to show that a row is absent. The
// pointer leads into the rewards' own list, so it holds only while that list is unchanged.
const RewardItem* row_titled(const LevelRewards& r, const std::string& title) {
    for (const RewardItem& item : r.reward_items)
        if (item.title == title) return &item;
    return nullptr;
}

} // namespace

TEST(LevelRewardsRows, ADamagedBossPaysItsShareOnDefeat) {
    LevelFixture f(LevelFixture::row_with_waves({boss_wave(1000, 0)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    f.ticks(2);
    std::vector<Enemy*> enemies = level.get_spawn_manager()->get_active_enemies();
    ASSERT_EQ(enemies.size(), 1u);
    // Leaves the boss alive with 744 of 1000 health. It walks on into the core and loses the level
    // by itself.
    hit(enemies[0], 256.0);
    ASSERT_TRUE(f.run_to_end(300));
    ASSERT_FALSE(level.did_win);
    const RewardItem* boss = row_titled(*level.rewards, "BOSS_DAMAGED");
    ASSERT_TRUE(boss);
    // The text cuts 25.6 % down to whole percent, while the payment below rounds 12.8 tokens up to
    // 13.
    EXPECT_EQ(boss->input_text, "25%");
    EXPECT_EQ(boss->token_count, 13);  // 25.6 % of 50
}

TEST(LevelRewardsRows, ABossWhoseKillWasPaidIsNotPaidAgainInTheBossRow) {
    // The grunts are needed for the defeat: with the boss killed, an otherwise empty wave would
    // win the level. Three of them take all of the core's health.
    LevelFixture f(LevelFixture::row_with_waves({boss_wave(100, 3)}));
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    f.ticks(2);
    std::vector<Enemy*> enemies = level.get_spawn_manager()->get_active_enemies();
    // Only the boss is out, as the grunts wait five seconds, so the hit cannot land on one of
    // them.
    ASSERT_EQ(enemies.size(), 1u);
    hit(enemies[0], 1000.0);
    ASSERT_TRUE(f.run_to_end(300));
    ASSERT_FALSE(level.did_win);
    EXPECT_FALSE(row_titled(*level.rewards, "BOSS_DAMAGED"));
    // The singular title shows that one kill was counted; the grunts that reached the core are not
    // defeats.
    const RewardItem* kills = row_titled(*level.rewards, "ENEMIES_DEFEATED_SINGULAR");
    ASSERT_TRUE(kills);
    EXPECT_EQ(kills->token_count, 50);
    // The full 50 is paid once. A boss row on top would have raised the total.
    EXPECT_EQ(level.rewards->totals_text(), "BASIC 50");
}
