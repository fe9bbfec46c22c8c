// Towers in combat: the last hit's tower gets the kill, explosions charge the
// towers they reach, and the meters hear the tower's hits.

#include "effects/combat/explosion.h"
#include "effects/combat/explosion_entity.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "tower_fixture.h"

namespace {

std::shared_ptr<DamageEntity> hit_from(Tower& tower, Enemy& enemy, double amount) {
    DamageOptions o;
    o.damage = amount;
    o.source = engine::Handle<engine::Node>(&tower);
    o.target = engine::Handle<engine::Node>(&enemy);
    o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
    return DamageEntity::create(o);
}

TEST_F(TowerTest, TheTowerThatLandsTheLastHitGetsTheKill) {
    ShotTower* first = build({0, 0});
    ShotTower* last = build({300, 0});
    Enemy* enemy = enemy_at({100, 0}, -100.0, 100.0);
    Damage::apply_damage(hit_from(*first, *enemy, 60));
    Damage::apply_damage(hit_from(*last, *enemy, 60));
    EXPECT_DOUBLE_EQ(first->damage_component->get_total_damage(), 60.0);
    EXPECT_DOUBLE_EQ(last->damage_component->get_total_damage(), 40.0);  // overkill not counted
    ticks(180);
    EXPECT_EQ(first->num_defeated_enemies_this_level, 0);
    EXPECT_EQ(last->num_defeated_enemies_this_level, 1);
}

TEST_F(TowerTest, ExplosionsChargeTheTowersTheyReachOncePerQuarterSecond) {
    upgrades->set(UpgradeId::EXPLOSION_TOWER_CHARGE, 0.5).set(UpgradeId::EXPLOSION_TOWER_CHARGE_EXTRA, 0.25);
    ShotTower* near = build({0, 0});
    ShotTower* far = build({220, 0});  // within its own range of the blast, but the blast does not reach it
    ticks(2);
    near->shoot_cooldown = far->shoot_cooldown = 2.0;
    ExplosionOptions o;
    o.base_radius = 100;
    ExplosionEntity blast(o);
    Explosion::explode_at(level->world(), {50, 0}, blast);
    Explosion::explode_at(level->world(), {50, 0}, blast);  // too soon for a second charge
    EXPECT_DOUBLE_EQ(near->shoot_cooldown, 1.25);
    EXPECT_DOUBLE_EQ(far->shoot_cooldown, 2.0);
    ticks(16);
    Explosion::explode_at(level->world(), {50, 0}, blast);
    EXPECT_NEAR(near->shoot_cooldown, 1.25 - 16.0 / 60.0 - 0.75, 1e-9);  // the cooldown ran on meanwhile
}

TEST_F(TowerTest, ArrowTowersAreToldApartByKind) {
    EXPECT_TRUE(build({0, 0}, TowerType::ARROW)->is_arrow_tower());
    EXPECT_FALSE(build({300, 0}, TowerType::LIGHTNING)->is_arrow_tower());
}

} // namespace
