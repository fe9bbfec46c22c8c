// A seeded fight replays exactly: the same towers against the same enemies
// (equal priorities included) give the same hits, kills and gems every run.

#include <string>

#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "entities/gem/gem.h"
#include "entities/gem_stash/gem_stash.h"
#include "tower_fixture.h"

namespace {

/// Rolls its damage and hits its two best targets.
class RollingTower : public ShotTower {
public:
    // Not owned. shoot() writes through it without a check, so it must be set before the tower's
    // first shot, and the tree must not tick once the string it points to is gone.
    std::string* log = nullptr;
    void shoot() override {
        std::vector<Enemy*> targets = get_targettable_enemies(true, 2);
        if (targets.empty()) {
            retry_shoot();
            return;
        }
        for (Enemy* e : targets) {
            // The roll is drawn per target, in target order, so a change in how equal priorities
            // are sorted shows up in the log as well as a change in the rolls.
            const DamageRoll roll = get_damage(e);
            DamageOptions o;
            o.damage = roll.damage;
            o.source = engine::Handle<engine::Node>(this);
            o.target = engine::Handle<engine::Node>(e);
            o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
            *log += e->get_name() + ":" + std::to_string(int(roll.damage)) + ":" + std::to_string(roll.crit_level) + " ";
            Damage::apply_damage(DamageEntity::create(o));
        }
        add_shoot_cooldown(get_shot_period(level));
        shot.emit();
    }
};

class TowerReplayTest : public TowerTest {
protected:
    std::string fight() {
        std::string log;
        for (int i = 0; i < 3; ++i) {
            auto t = engine::PackedScene<RollingTower>::instantiate();
            // The tower's fields are filled in before add_child, so that its start-up already sees
            // them.
            t->log = &log;
            t->rate = 3.0;
            t->damage = 30;
            t->base_crit_chance = 0.3;
            t->set_position({float(i) * 150.0f, 0.0f});
            level->add_child(std::move(t));
        }
        // One step takes the towers through their start-up before the first enemy exists.
        ticks(1);
        for (int i = 0; i < 12; ++i) {
            // Priorities cycle through 0, -100 and -200, so four enemies share each value and the
            // order among equals is put to the test.
            Enemy* e = enemy_at({float(i % 4) * 60.0f, float(i / 4) * 60.0f}, -100.0 * (i % 3), 120.0);
            // The log identifies enemies by this name, which is the same in both runs.
            e->set_name("E" + std::to_string(i));
        }
        level->wave_in_progress = true;
        ticks(600);
        gems = level->gem_stash->value;
        log += "| gems " + std::to_string(gems);
        return log;
    }
    int64_t gems = 0;
    // Replaces the tree, the context and the level. Pointers into the old ones are dead
    // afterwards, and upgrades set before the call have to be set again.
    void again() {
        TearDown();
        SetUp();
    }
};

TEST_F(TowerReplayTest, TheSameSeedGivesTheSameFight) {
    upgrades->set(UpgradeId::AUTO_COLLECT_GEMS, 1);
    const std::string first = fight();
    again();
    upgrades->set(UpgradeId::AUTO_COLLECT_GEMS, 1);
    const std::string second = fight();
    EXPECT_EQ(first, second);
    // Two logs without a hit would also be equal, so this and the gem count show that a real fight
    // took place.
    EXPECT_NE(first.find("E11"), std::string::npos);  // the fight reached every enemy
    EXPECT_GT(gems, 1);  // and their gems flew in
}

} // namespace
