// The fire tower: area burns with their announcements and concentration, the
// flame, the light-enchanted fireball down its lanes, the fireball that
// explosions throw, and its stats.

#include "effects/combat/explosion.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/fire_tower/fire_tower_ball.h"
#include "entities/tower/fire_tower/fire_tower_flame.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status_effects/burning_status.h"
#include "kinds_fixture.h"

namespace {

using U = UpgradeId;
using engine::Vec2;

// Each test below fires real towers and then reads what they left in the level: statuses on
// enemies, flames and balls. The queries are made afresh after each step, since ticking can free
// the nodes they return.
class FireTowerTest : public KindsTest {
protected:
    template <class T>
    std::vector<T*> in_level() const {
        // A node queued for deletion can still be among the level's children, so it is left out
        // here. Without that check, the tests that expect no flame or no ball could still find one
        // on its way out.
        std::vector<T*> out;
        for (const auto& child : level->children())
            if (auto* n = engine::object_cast<T>(child.get()); n && !n->is_queued_for_deletion()) out.push_back(n);
        return out;
    }
    // Reads the first burn only. An enemy with no burn gives 0.0, so a lower bound also proves
    // that a burn is there, while an upper bound alone does not.
    double burn_on(const Enemy* e) const {
        const auto& burns = e->status_component->get_statuses_of_type(Status::Type::ENEMY_BURNING);
        return burns.empty() ? 0.0 : burns.front()->effect_value;
    }
    bool burning(const Enemy* e) const { return e->status_component->has_status(Status::Type::ENEMY_BURNING); }
};

TEST_F(FireTowerTest, AShotBurnsEveryEnemyNearItsTargetAnnouncingEachBurnFirst) {
    FireTower* t = build<FireTower>();
    // The priority of -10 is the highest of the three and makes this enemy the target. The second
    // stands 90 units from it and is caught by the burn; the third is 190 units away and is
    // spared.
    Enemy* target = enemy_at({150, 0}, -10.0, 1000);
    Enemy* beside = enemy_at({150, 90}, -500.0, 1000);
    Enemy* apart = enemy_at({150, -190}, -900.0, 1000);
    std::vector<std::string> events;
    // The listener gets the shared status itself, not a copy, so the 9 ticks written here are
    // still there when the applied burn is read back at the end. The enemy must not be burning yet
    // at this point.
    t->before_apply_burn.connect(
        [&](std::shared_ptr<StatusEntity> burn) {
            events.push_back("before");
            // A listener may reshape the burn before it lands.
            (*burn->metadata).set("remaining_ticks", 9);
            EXPECT_FALSE(burning(engine::object_cast<Enemy>(burn->target.get())));
        },
        level);
    // A fire tower's hit carries a burn and no damage entity. A hit with damage, or one without a
    // burn, is recorded as "bad" and breaks the expected order.
    t->hit_enemy.connect([&](Enemy*, std::shared_ptr<DamageEntity> hit, std::shared_ptr<StatusEntity> burn) {
        events.push_back(hit || !burn ? "bad" : "hit");
    }, level);
    // The wave lasts a single tick, so the tower gets one shot and the later ticks add no events,
    // flames or sounds.
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    // The pairs show that each enemy is announced and burned before the next one is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"before", "hit", "before", "hit"}));
    EXPECT_TRUE(burning(target));
    EXPECT_TRUE(burning(beside));
    EXPECT_FALSE(burning(apart));
    // 5 at level 1, within the tower burns' variance.
    EXPECT_GE(burn_on(target), 4.0 - 1e-9);
    EXPECT_LE(burn_on(target), 6.0 + 1e-9);
    const auto& burns = target->status_component->get_statuses_of_type(Status::Type::ENEMY_BURNING);
    ASSERT_FALSE(burns.empty());
    EXPECT_EQ(burns[0]->metadata->find("remaining_ticks")->to_int(), 9);

    ASSERT_EQ(in_level<FireTowerFlame>().size(), 1u);
    EXPECT_EQ(in_level<FireTowerFlame>()[0]->get_animation(), "fire");
    EXPECT_EQ(count_sounds(Audio::sfx::FLAME), 1);
    // At 60 ticks a second, 120 ticks make the flame's 2 s and one more lets it go.
    ticks(121);
    EXPECT_TRUE(in_level<FireTowerFlame>().empty()) << "the flame goes after 2 s";
}

TEST_F(FireTowerTest, ConcentrationRaisesABurnOnlyWhileFewEnoughAreInTheCircle) {
    // The upgrade's 3.0 is added to a factor of 1, which makes the burn four times as strong, but
    // only while the circle holds at most one enemy.
    upgrades->set(U::BURN_CONCENTRATION, 3.0).set_data(U::BURN_CONCENTRATION, "max_targets", 1);
    FireTower* t = build<FireTower>();
    Enemy* alone = enemy_at({100, 0}, -1.0, 1000);
    auto burns = t->apply_burn_at({100, 0});
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_GE(burn_on(alone), 16.0 - 1e-9);  // 5 × 4, ± 20%
    Enemy* one_more = enemy_at({100, 50}, -1.0, 1000);
    ticks(1);
    burns = t->apply_burn_at({100, 50});
    ASSERT_EQ(burns.size(), 2u);
    // A plain burn of 5 reaches 6 at most and a concentrated one is at least 16, so a limit of 6
    // tells the two apart whatever the variance gives.
    EXPECT_LE(burn_on(one_more), 6.0 + 1e-9) << "one more enemy removes the bonus for all";
}

TEST_F(FireTowerTest, AnAreaBurnStopsAtThirtyTwoEnemies) {
    FireTower* t = build<FireTower>();
    // Eight columns and five rows, 10 units apart, with the burn at the centre of the grid. The
    // farthest corner is about 40 units away, well inside the circle, so 32 comes from the cap and
    // not from the reach.
    for (int i = 0; i < 40; ++i) enemy_at({float(i % 8) * 10.0f, float(i / 8) * 10.0f});
    ticks(1);
    EXPECT_EQ(t->apply_burn_at({35, 20}).size(), 32u);
}

TEST_F(FireTowerTest, BurnValuesAndTicksGrowWithTheUpgradesAndTheLevel) {
    upgrades->set(U::BURN_DAMAGE_FIRE_TOWER, 5).set(U::BURN_TICKS, 2);
    FireTower* t = build<FireTower>();
    // The upgrade adds 5 to the base of 5, and level 2 multiplies the sum: 10 × 1.25 = 12.5. The 5
    // ticks are 3 plus the 2 from the upgrade.
    EXPECT_DOUBLE_EQ(t->get_burn_damage(1), 10.0);
    EXPECT_DOUBLE_EQ(t->get_burn_damage(2), 12.5);
    EXPECT_EQ(t->get_burn_ticks(1), 5);
    StatsBlock now = t->get_stats();
    // The argument of get_stats counts levels above the current one, so 1 previews level 2. The
    // burn getters above take the level itself.
    StatsBlock next = t->get_stats(1);
    // A missing row reads as "(none)", so two missing rows would compare equal. The check of the
    // range against "200" rules that out for the range.
    auto value = [](const StatsBlock& b, const std::string& name) {
        for (const StatsRow& r : b.items)
            if (r.name == name) return r.value;
        return std::string("(none)");
    };
    EXPECT_EQ(value(now, "BURN_DAMAGE"), "8-12");
    // A fifth either way from 12 gives 9.6 and 14.4, which are shown as 10 and 14.
    EXPECT_EQ(value(next, "BURN_DAMAGE"), "10-14");  // 12.5 is cut to 12 first
    EXPECT_EQ(value(now, "BURN_TICKS"), "5");
    // The upgrade preview changes level, fire rate and burn; the range stays.
    EXPECT_EQ(value(next, "LEVEL"), "2");
    EXPECT_NE(value(next, "FIRE_RATE"), value(now, "FIRE_RATE"));
    EXPECT_EQ(value(next, "RANGE"), value(now, "RANGE"));
    EXPECT_EQ(value(now, "RANGE"), "200");
}

TEST_F(FireTowerTest, TheLightEnchantThrowsAFireballDownTheLaneOfTheBestEnemy) {
    // The enchant is set before the tower joins the level, so its start-up already sees it.
    FireTower* t = build<FireTower>({}, {}, [](FireTower& f) { f.enchant = Enchants::Type::LIGHT; });
    enemy_at({0, -150}, -800.0, 1000);             // up the lane
    Enemy* best = enemy_at({160, 20}, -100.0, 1000);  // right, nearest the core
    // Nearest to the tower, but its priority is the lowest of the three, so closeness to the tower
    // does not decide the lane.
    enemy_at({40, 40}, -900.0, 1000);              // in two lanes, far from the core
    level->wave_in_progress = true;
    ticks(1);
    level->wave_in_progress = false;
    ASSERT_EQ(in_level<FireTowerBall>().size(), 1u);
    FireTowerBall* ball = in_level<FireTowerBall>()[0];
    // The light enchant triples the reach: 600 down the lane.
    EXPECT_EQ(ball->target_position, Vec2(600, 0));
    EXPECT_TRUE(ball->tower.refers_to(t));
    EXPECT_DOUBLE_EQ(ball->burn_damage, 5.0);
    EXPECT_DOUBLE_EQ(ball->explosion_damage, 25.0);
    EXPECT_TRUE(in_level<FireTowerFlame>().empty()) << "a fireball shot has no flame";
    // The next test measures at least 280 units in 60 ticks, so 40 ticks take the ball to around
    // 190, past the enemy at 160.
    ticks(40);
    EXPECT_TRUE(burning(best));
}

TEST_F(FireTowerTest, AFireballBurnsEachEnemyOnceAndExplodesShortOfItsTarget) {
    FireTowerBall* ball = FireTowerBall::spawn(level->world(), {0, 0}, {600, 0}, 8.0, 0.0);
    ASSERT_TRUE(ball);
    // A health of a million keeps both enemies alive through the burns, so no death changes the
    // count.
    Enemy* in_the_way = enemy_at({100, 0}, -1.0, 1e6);
    Enemy* further = enemy_at({560, 0}, -1.0, 1e6);
    int burns_applied = 0;
    // The signal is static and reports statuses of other types as well, so the comparison adds one
    // for a burn and nothing for the rest.
    StatusComponent::static_signals.status_applied.connect(
        [&](std::shared_ptr<StatusEntity> s) { burns_applied += s->status_type == Status::Type::ENEMY_BURNING; }, level);
    ticks(60);
    EXPECT_TRUE(burning(in_the_way));
    // The ball remembers whom it burned by instance id, and this entry is what keeps an enemy from
    // being burned again while the ball passes over it.
    EXPECT_EQ(ball->burned_enemies.count(in_the_way->get_instance_id()), 1u);
    EXPECT_FALSE(ball->has_exploded());
    EXPECT_GE(ball->get_position().x, 280.0f);
    ticks(70);
    EXPECT_TRUE(in_level<FireTowerBall>().empty()) << "it exploded within 10 units of its target";
    EXPECT_TRUE(burning(further));
    // The ball goes off close to the further enemy, and the count still stays at one burn for each
    // of the two.
    EXPECT_EQ(burns_applied, 2) << "each enemy once, however long it stays in the ball";
}

TEST_F(FireTowerTest, AFireballWhoseLaneIsEmptyExplodesWhereADeadEnemyLies) {
    // A handle is held instead of a plain pointer because the ball is freed during the test, and
    // only the handle can still be asked about it afterwards.
    engine::Handle<FireTowerBall> ball(FireTowerBall::spawn(level->world(), {0, 0}, {1000, 0}, 8.0, 0.0));
    Enemy* dead = enemy_at({40, 0}, -1.0, 1000);  // passed by the time the ball first looks ahead
    dead->is_dead = true;
    // 17 ticks are about 283 ms, just short of the first look ahead. Two more make about 317 ms,
    // just past it.
    ticks(17);
    ASSERT_TRUE(ball);
    EXPECT_FALSE(ball->has_exploded()) << "the first look ahead is 300 ms after launch";
    ticks(2);
    EXPECT_FALSE(ball.is_valid()) << "it exploded and went";
}

TEST_F(FireTowerTest, ExplosionsThrowTheFireTowersBall) {
    // The two shares of 0.1 apply to the explosion's base damage, so 100 gives a burn of 10.
    upgrades->set(U::EXPLOSION_FIREBALL, 1.0)
        .set_data(U::EXPLOSION_FIREBALL, "burn_damage", 0.1)
        .set_data(U::EXPLOSION_FIREBALL, "explosion_damage", 0.1);
    ExplosionOptions o;
    o.base_damage = 100.0;
    o.fireball_direction = Vec2{1, 0};
    Explosion::explode_at(level->world(), {300, 300}, ExplosionEntity(o));
    std::vector<FireTowerBall*> balls = in_level<FireTowerBall>();
    ASSERT_EQ(balls.size(), 1u);
    // This ball comes from an explosion and not from a tower, so code that uses the ball's tower
    // handle must cope with an empty one.
    EXPECT_FALSE(balls[0]->tower.is_valid());
    EXPECT_DOUBLE_EQ(balls[0]->burn_damage, 10.0);
    EXPECT_EQ(balls[0]->target_position, Vec2(300 + Explosion::FIREBALL_DISTANCE, 300));
}

TEST_F(FireTowerTest, TheFlameTakesItsAnimationFromTheEnchant) {
    const struct {
        Enchants::Type enchant;
        const char* animation;
    } cases[] = {{Enchants::Type::ICE, "frostfire"}, {Enchants::Type::EARTH, "poison"}, {Enchants::Type::FIRE, "fire"}};
    for (const auto& c : cases) {
        FireTower* t = build<FireTower>({}, {}, [&](FireTower& f) { f.enchant = c.enchant; });
        auto flame = FireTowerFlame::Scene::instantiate();
        // The tower must be set before the flame is added: the animation is checked right after
        // add_child with no tick between, so it has been chosen by then.
        flame->tower = engine::Handle<Tower>(t);
        auto* added = static_cast<FireTowerFlame*>(level->add_child(std::move(flame)));
        EXPECT_EQ(added->get_animation(), c.animation);
        // Each round builds its tower at the same place, so the old one is removed before the
        // next.
        t->destroy();
        ticks(1);
    }
}

TEST_F(FireTowerTest, TheFireballAnimationLoopsFromFrameTwentyTwo) {
    // The target is so far off that the ball is still flying after 120 ticks, which the plain
    // pointer in the loop depends on.
    FireTowerBall* ball = FireTowerBall::spawn(level->world(), {0, 0}, {5000, 0}, 1.0, 0.0);
    int highest = 0;
    bool looped = false;
    for (int i = 0; i < 120; ++i) {
        const int before = ball->get_frame();
        ticks(1);
        highest = std::max(highest, ball->get_frame());
        // A frame number that falls means the animation has wrapped. It must come back to the
        // loop's first frame, not to 0, so the opening frames play only once.
        if (ball->get_frame() < before) {
            looped = true;
            EXPECT_EQ(ball->get_frame(), FireTowerBall::ANIMATION_LOOP_FROM);
        }
    }
    EXPECT_EQ(ball->get_animation(), "fireball");
    EXPECT_GE(highest, 22);
    EXPECT_TRUE(looped);
}

} // namespace
