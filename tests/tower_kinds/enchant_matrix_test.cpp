// The five enchants on the five tower kinds, each beside a plain tower of the
// same kind, in the fixture level with its seeded generator; then the
// catalogue's ids and keys, and fixing an enchant to a tower.

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "entities/tower/tower_options.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/gem_cannon/gatling_gun_mode.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/enchant/earth_enchant.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/enchant/ice_enchant.h"
#include "gameplay/enchant/wind_enchant.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "kinds_fixture.h"

namespace {

using E = Enchants::Type;
using S = Status::Type;
using engine::Vec2;

class EnchantMatrixTest : public KindsTest {
protected:
    /// A gem cannon hit on `enemy`, as the wallet relays it from its gun mode.
    void cannon_hit(Enemy* enemy, std::shared_ptr<DamageEntity> hit) { level->gem_stash->gun_mode_shot_hit.emit(enemy, hit); }

    template <class Kind>
    Kind* enchanted(E enchant, Vec2 at) {
        return build<Kind>(at, {}, [enchant](Kind& t) { t.enchant = enchant; });
    }
    std::shared_ptr<DamageEntity> hit_of(double damage, Tower& source, Enemy& target) {
        return DamageEntity::create({.damage = damage,
                                     .source = engine::Handle<engine::Node>(&source),
                                     .target = engine::Handle<engine::Node>(&target),
                                     .direction = Vec2{1, 0}});
    }
    static double first_value(const Enemy* e, S type) {
        const auto& list = e->status_component->get_statuses_of_type(type);
        return list.empty() ? 0.0 : list.front()->effect_value;
    }
    static bool has(const Enemy* e, S type) { return e->status_component->has_status(type); }
    static double health(const Enemy* e) { return e->health_component->get_health(); }

};

// --- EARTH ------------------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, EarthEnragesArrowTowersAfterKillsStrengthensSlowsJumpsAndPoisonsBurns) {
    // Arrow: kills roll the 25% enrage on the level's generator; enraged, damage and fire rate double.
    ArrowTower* plain_arrow = build<ArrowTower>({0, 0});
    ArrowTower* arrow = enchanted<ArrowTower>(E::EARTH, {0, 600});
    auto* earth = engine::object_cast<EarthEnchant>(arrow->enchant_node.get());
    ASSERT_TRUE(earth);
    Enemy* victim = enemy_at({3000, 0});
    int kills = 0;
    while (!earth->is_enraged && kills < 40) {
        arrow->register_defeated_enemy(*victim);
        ++kills;
    }
    EXPECT_TRUE(earth->is_enraged) << "40 kills at 25% each";
    EXPECT_EQ(arrow->get_damage_range()[1], plain_arrow->get_damage_range()[1] * 2);
    EXPECT_NEAR(arrow->get_fire_rate(), std::min(Tower::MAX_FIRE_RATE, plain_arrow->get_fire_rate() * 2.0), 1e-9);
    // A second enrage 2 s later carries it to 3 s after that one.
    ticks(120);
    earth->enrage();
    ticks(120);
    EXPECT_TRUE(earth->is_enraged);
    ticks(70);
    EXPECT_FALSE(earth->is_enraged);
    EXPECT_EQ(arrow->get_damage_range()[1], plain_arrow->get_damage_range()[1]);

    // Slow: slows 20% stronger, and every slowed enemy takes 5 poison stacks.
    SlowTower* plain_slow = build<SlowTower>({2000, 0});
    SlowTower* slow = enchanted<SlowTower>(E::EARTH, {2000, 600});
    EXPECT_NEAR(slow->get_slow_amount(), plain_slow->get_slow_amount() * 1.2, 1e-9);
    Enemy* slowed = enemy_at({2000, 700});
    slow->apply_slow(slowed);
    EXPECT_DOUBLE_EQ(first_value(slowed, S::ENEMY_POISONED), 5.0);

    // Lightning: the per-jump factor 0.7 becomes 0.875.
    auto* lightning = enchanted<LightningTower>(E::EARTH, {4000, 0});
    EXPECT_NEAR(lightning->get_lightning_jump_damage_multiplier(), 0.875, 1e-9);

    // Fire: each burn also poisons, before the burn lands.
    auto* fire = enchanted<FireTower>(E::EARTH, {6000, 0});
    Enemy* burned = enemy_at({6000, 50}, -1.0, 1000);
    fire->apply_burn_at({6000, 50});
    EXPECT_TRUE(has(burned, S::ENEMY_BURNING));
    EXPECT_GE(first_value(burned, S::ENEMY_POISONED), 1.0);

    // Bank: nothing of its own (the cannon's charge mode is the gem stash's choice).
    auto* bank = enchanted<BankTower>(E::EARTH, {8000, 0});
    EXPECT_EQ(bank->enchant, E::EARTH);
    for (int h = 0; h < Tower::HOOK_COUNT; ++h) EXPECT_EQ(bank->hook_count(Tower::Hooks(h)), 0) << h;
}

// --- FIRE -------------------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, FireBurnsForAShareOfEachHitFrostfiresSlowsAndStrengthensFireTowers) {
    // Arrow: a hit burns for 15% of its damage; a fresh enemy never combusts on its first hit.
    auto* arrow = enchanted<ArrowTower>(E::FIRE, {0, 0});
    Enemy* target = enemy_at({5000, 0}, -1.0, 100000);
    arrow->hit_enemy.emit(target, hit_of(100, *arrow, *target), nullptr);
    EXPECT_NEAR(first_value(target, S::ENEMY_BURNING), 15.0, 1e-9);
    EXPECT_DOUBLE_EQ(health(target), 100000.0) << "no combustion on the first hit";
    // Hits on a burning enemy combust it now and then (15%, seeded): its health drops at once.
    for (int i = 0; i < 40 && health(target) == 100000.0; ++i)
        arrow->hit_enemy.emit(target, hit_of(100, *arrow, *target), nullptr);
    EXPECT_LT(health(target), 100000.0);

    // Slow: every slowed enemy burns for a flat 15 with the frostfire slow.
    auto* slow = enchanted<SlowTower>(E::FIRE, {2000, 0});
    Enemy* slowed = enemy_at({2000, 50}, -1.0, 1000);
    slow->apply_slow(slowed);
    const auto& burns = slowed->status_component->get_statuses_of_type(S::ENEMY_BURNING);
    ASSERT_FALSE(burns.empty());
    EXPECT_DOUBLE_EQ(burns.front()->effect_value, 15.0);
    EXPECT_NEAR(burns.front()->metadata->find("slow_amount")->to_float(), 0.15, 1e-9);

    // Lightning: every struck enemy burns for 15% of the strike.
    auto* lightning = enchanted<LightningTower>(E::FIRE, {4000, 0});
    Enemy* struck = enemy_at({4000, 50}, -1.0, 1000);
    lightning->hit_enemy.emit(struck, hit_of(40, *lightning, *struck), nullptr);
    EXPECT_NEAR(first_value(struck, S::ENEMY_BURNING), 6.0, 1e-9);

    // Fire: burns 1.4 times as strong, and no extra burns of its own.
    auto* plain_fire = build<FireTower>({6000, 0});
    auto* fire = enchanted<FireTower>(E::FIRE, {6000, 600});
    EXPECT_NEAR(fire->get_burn_damage(1), plain_fire->get_burn_damage(1) * 1.4, 1e-9);
    Enemy* lone = enemy_at({6000, 650}, -1.0, 1000);
    fire->hit_enemy.emit(lone, hit_of(100, *fire, *lone), nullptr);
    EXPECT_FALSE(has(lone, S::ENEMY_BURNING));

    // Bank: every cannon hit burns for 15% of its damage.
    auto* bank = enchanted<BankTower>(E::FIRE, {8000, 0});
    Enemy* shot = enemy_at({8000, 50}, -1.0, 1000);
    cannon_hit(shot, hit_of(200, *bank, *shot));
    EXPECT_NEAR(first_value(shot, S::ENEMY_BURNING), 30.0, 1e-9);
}

// --- ICE --------------------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, IceSlowsHitsRewindsStunsFrostfiresAndStacksTheCannonSlow) {
    // Arrow: every hit slows; a hit on an enemy already slowed adds 25% as cold damage.
    auto* arrow = enchanted<ArrowTower>(E::ICE, {0, 0});
    Enemy* target = enemy_at({5000, 0}, -1.0, 1000);
    arrow->hit_enemy.emit(target, hit_of(100, *arrow, *target), nullptr);
    EXPECT_NEAR(first_value(target, S::ENEMY_SLOW), 0.15, 1e-9);
    EXPECT_DOUBLE_EQ(health(target), 1000.0) << "the first hit's enemy was not slowed yet";
    arrow->hit_enemy.emit(target, hit_of(100, *arrow, *target), nullptr);
    EXPECT_NEAR(health(target), 975.0, 1e-6);

    // Lightning: one strike in ten (seeded) stuns with a 0.99 slow for 0.35 s.
    auto* lightning = enchanted<LightningTower>(E::ICE, {2000, 0});
    auto* ice = engine::object_cast<IceEnchant>(lightning->enchant_node.get());
    ASSERT_TRUE(ice);
    EXPECT_DOUBLE_EQ(ice->slow_amount, 0.99);
    EXPECT_DOUBLE_EQ(ice->slow_duration, 0.35);
    int stunned = 0;
    for (int i = 0; i < 100; ++i) {
        Enemy* struck = enemy_at({2000.0f + float(i), 3000}, -1.0, 1000);
        lightning->hit_enemy.emit(struck, hit_of(10, *lightning, *struck), nullptr);
        stunned += has(struck, S::ENEMY_SLOW) ? 1 : 0;
    }
    EXPECT_GT(stunned, 2);
    EXPECT_LT(stunned, 25);

    // Fire: burns turn to frostfire and every burned enemy is slowed too.
    auto* fire = enchanted<FireTower>(E::ICE, {4000, 0});
    Enemy* burned = enemy_at({4000, 50}, -1.0, 1000);
    fire->apply_burn_at({4000, 50});
    const auto& burns = burned->status_component->get_statuses_of_type(S::ENEMY_BURNING);
    ASSERT_FALSE(burns.empty());
    EXPECT_NEAR(burns.front()->metadata->find("slow_amount")->to_float(), 0.15, 1e-9);
    EXPECT_TRUE(has(burned, S::ENEMY_SLOW));

    // Bank: 13 cannon hits deepen the cannon slow by 0.05 from 0.1, reaching 0.65 at the 12th.
    auto* bank = enchanted<BankTower>(E::ICE, {6000, 0});
    Enemy* shot = enemy_at({6000, 50}, -1.0, 100000);
    for (int i = 1; i <= 13; ++i) {
        cannon_hit(shot, hit_of(1, *bank, *shot));
        const auto& slows = shot->status_component->get_statuses_of_type(S::ENEMY_SLOW);
        ASSERT_EQ(slows.size(), 1u) << "the older cannon slow is replaced";
        EXPECT_NEAR(slows.front()->effect_value, std::min(0.65, 0.1 + 0.05 * (i - 1)), 1e-9) << i;
    }

    // Slow: about one slowed enemy in ten is thrown back along its path (seeded).
    auto* slow = enchanted<SlowTower>(E::ICE, {8000, 0});
    Enemy* walking = walker({{8000, 3000}, {14000, 3000}});
    ticks(150);
    const float walked_to = walking->get_global_position().x;
    ASSERT_GT(walked_to, 8000.0f);
    for (int i = 0; i < 40; ++i) slow->hit_enemy.emit(walking, nullptr, nullptr);
    EXPECT_LT(walking->get_global_position().x, walked_to);
}

// --- LIGHT ------------------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, LightLengthensReachJumpsAndSlowsAndTurnsFireTowersIntoSlowFarThrowers) {
    auto* plain_arrow = build<ArrowTower>({0, 0});
    auto* arrow = enchanted<ArrowTower>(E::LIGHT, {0, 600});
    EXPECT_NEAR(arrow->get_fire_range(), plain_arrow->get_fire_range() * 1.5, 1e-9);

    auto* plain_slow = build<SlowTower>({2000, 0});
    auto* slow = enchanted<SlowTower>(E::LIGHT, {2000, 600});
    EXPECT_NEAR(slow->get_fire_range(), plain_slow->get_fire_range() * 1.5, 1e-9);
    EXPECT_NEAR(slow->get_slow_duration(), plain_slow->get_slow_duration() + 0.25, 1e-9);

    auto* plain_lightning = build<LightningTower>({4000, 0});
    auto* lightning = enchanted<LightningTower>(E::LIGHT, {4000, 600});
    EXPECT_EQ(lightning->get_lightning_jumps(), plain_lightning->get_lightning_jumps() + 3);
    EXPECT_NEAR(lightning->get_lightning_jump_range(), plain_lightning->get_lightning_jump_range() * 1.25, 1e-9);

    auto* plain_fire = build<FireTower>({6000, 0});
    auto* fire = enchanted<FireTower>(E::LIGHT, {6000, 600});
    EXPECT_NEAR(fire->get_fire_range(), plain_fire->get_fire_range() * 3.0, 1e-9);
    EXPECT_NEAR(fire->get_fire_rate(), plain_fire->get_fire_rate() * 0.25, 1e-9);

    auto* plain_bank = build<BankTower>({8000, 0});
    auto* bank = enchanted<BankTower>(E::LIGHT, {8000, 600});
    EXPECT_DOUBLE_EQ(bank->get_fire_range(), plain_bank->get_fire_range());
    // The ring follows the longer reach.
    TowerOptions* menu = TowerOptions::of(*arrow);
    ASSERT_TRUE(menu);
    EXPECT_NEAR(menu->range_line_radius, arrow->get_fire_range(), 24.0 / (2.0 * M_PI));
}

// --- WIND -------------------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, WindSpeedsTowersUpChargesCrowdedPulsesAndGrowsLightningWithKills) {
    // Arrow: 1.5 times the fire rate; +25% on accelerated enemies.
    auto* plain_arrow = build<ArrowTower>({0, 0});
    auto* arrow = enchanted<ArrowTower>(E::WIND, {0, 600});
    EXPECT_NEAR(arrow->get_fire_rate(), std::min(Tower::MAX_FIRE_RATE, plain_arrow->get_fire_rate() * 1.5), 1e-9);
    Enemy* runner = enemy_at({5000, 0}, -1.0, 1000);
    arrow->hit_enemy.emit(runner, hit_of(100, *arrow, *runner), nullptr);
    EXPECT_DOUBLE_EQ(health(runner), 1000.0);
    StatusOptions fast;
    fast.status_type = S::ENEMY_FAST;
    fast.target = engine::Handle<engine::Node>(runner);
    fast.duration = 5.0;
    fast.effect_value = 0.5;
    Status::apply_status(StatusEntity::create(fast));
    arrow->hit_enemy.emit(runner, hit_of(100, *arrow, *runner), nullptr);
    EXPECT_NEAR(health(runner), 975.0, 1e-6);

    // Slow: a pulse that slowed five charges the tower by 0.5 s; four do not.
    auto* slow = enchanted<SlowTower>(E::WIND, {2000, 0});
    std::vector<double> charges;
    Tower::static_signals.tower_charged.connect(
        [&, id = slow->get_instance_id()](engine::ObjectId tower, double s) {
            if (tower == id) charges.push_back(s);
        },
        level);
    std::vector<engine::Handle<Enemy>> crowd;
    for (int i = 0; i < 4; ++i) crowd.emplace_back(enemy_at({2000.0f + float(i), 3000}));
    slow->slowed_enemies.emit(crowd);
    EXPECT_TRUE(charges.empty());
    crowd.emplace_back(enemy_at({2010, 3000}));
    slow->slowed_enemies.emit(crowd);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_GE(charges[0], 0.5);

    // Lightning: +3% fire rate per kill, up to +75% (25 kills reach it).
    auto* plain_lightning = build<LightningTower>({4000, 0});
    auto* lightning = enchanted<LightningTower>(E::WIND, {4000, 600});
    auto* wind = engine::object_cast<WindEnchant>(lightning->enchant_node.get());
    ASSERT_TRUE(wind);
    EXPECT_DOUBLE_EQ(wind->fire_rate_multiplier, 1.0);
    Enemy* victim = enemy_at({4000, 3000});
    for (int i = 0; i < 30; ++i) lightning->register_defeated_enemy(*victim);
    EXPECT_NEAR(wind->fire_rate_multiplier, 1.75, 1e-9);
    EXPECT_NEAR(lightning->get_fire_rate(), plain_lightning->get_fire_rate() * 1.75, 1e-9);

    // Fire: 1.25 times the fire rate; burns tick twice as fast.
    auto* plain_fire = build<FireTower>({6000, 0});
    auto* fire = enchanted<FireTower>(E::WIND, {6000, 600});
    EXPECT_NEAR(fire->get_fire_rate(), plain_fire->get_fire_rate() * 1.25, 1e-9);
    Enemy* burned = enemy_at({6000, 650}, -1.0, 1000);
    std::shared_ptr<StatusEntity> seen;
    fire->before_apply_burn.connect([&](std::shared_ptr<StatusEntity> burn) { seen = burn; }, level);
    fire->apply_burn_at({6000, 650});
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(seen->metadata->find("tick_rate")->to_float(), 2.0);
    (void)burned;

    // Bank: the fire-rate hook is there, but a rate of 0 stays 0.
    auto* bank = enchanted<BankTower>(E::WIND, {8000, 0});
    EXPECT_EQ(bank->hook_count(Tower::Hooks::FIRE_RATE), 1);
    EXPECT_DOUBLE_EQ(bank->get_fire_rate(), 0.0);
}

// --- the catalogue ----------------------------------------------------------------------------

TEST_F(EnchantMatrixTest, IdsNamesAndFixingFollowTheCatalogue) {
    EXPECT_EQ(Enchants::get_enchant_string_id(E::ICE), "ICE");
    EXPECT_EQ(Enchants::get_enchant_name(E::WIND), "WIND_ENCHANT");
    EXPECT_EQ(Enchants::get_enchant_title(E::FIRE), "FIRE_ENCHANT_TITLE");
    EXPECT_EQ(Enchants::get_enchant_by_string_id("LAVA"), E::NONE);
    EXPECT_EQ(Enchants::get_enchant_by_string_id("EARTH"), E::EARTH);
    EXPECT_TRUE(Enchants::get_artifact_option_icon(E::NONE).empty());
    EXPECT_FALSE(Enchants::get_artifact_option_icon(E::LIGHT).empty());

    // A tower built with an enchant records only its build; NONE is refused.
    ArrowTower* built = enchanted<ArrowTower>(E::FIRE, {0, 0});
    ASSERT_EQ(level->actions.size(), 1u);
    EXPECT_EQ(level->actions[0].type, LevelInterface::ActionType::BUILD_TOWER);
    EXPECT_EQ(built->applied_artifact, E::NONE);
    EXPECT_FALSE(Enchants::add_enchant_to_tower(*built, E::NONE, true));
    EXPECT_EQ(level->actions.size(), 1u);

    // From an artifact: the artifact is noted and ENCHANT_TOWER recorded once, with the cell.
    ArrowTower* plain = build<ArrowTower>({600, 0}, {3, 4});
    std::vector<E> announced;
    Tower::static_signals.enchant_added.connect([&](E e) { announced.push_back(e); }, level);
    ASSERT_TRUE(Enchants::add_enchant_to_tower(*plain, E::ICE, true));
    EXPECT_EQ(plain->enchant, E::ICE);
    EXPECT_EQ(plain->applied_artifact, E::ICE);
    EXPECT_TRUE(engine::object_cast<IceEnchant>(plain->enchant_node.get()));
    EXPECT_EQ(announced, std::vector<E>{E::ICE});
    ASSERT_EQ(level->actions.size(), 3u);
    EXPECT_EQ(level->actions[2].type, LevelInterface::ActionType::ENCHANT_TOWER);
    EXPECT_EQ(level->actions[2].coords, (engine::Vec2i{3, 4}));
    EXPECT_EQ(level->actions[2].enchant, E::ICE);

    // A standing bank tower enchanted with WIND switches the gem cannon to gatling at once.
    auto* bank = build<BankTower>({1200, 0}, {5, 5});
    ASSERT_TRUE(Enchants::add_enchant_to_tower(*bank, E::WIND, true));
    EXPECT_TRUE(engine::object_cast<GatlingGunMode>(level->gem_stash->get_gun_mode()));

    // The description's variables: percentages as "<key>_percent", in the highlight tag.
    const auto vars = Enchant::get_text_variables(engine::object_cast<Enchant>(plain->enchant_node.get())->get_format_data());
    bool found = false;
    for (const auto& [name, value] : vars)
        if (name == "slowed_bonus_damage_percent") {
            found = true;
            EXPECT_EQ(value, "[highlight]25%[/highlight]");
        }
    EXPECT_TRUE(found);
}

} // namespace
