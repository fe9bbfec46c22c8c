// A seeded fight plays out the same, tick for tick, at any frame rate and at
// any game speed: the speed-up runs more fixed steps, never different ones.
// The second fight adds burns and a centipede, whose burn ticks and death
// blasts wait on game time like every other gameplay wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "entities/combat_kinds.h"
#include "entities/enemy/centipede_boss.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "support/level_teardown.h"
#include "support/upgrade_context.h"

namespace {

using T = Enemies::Types;

/// Ticks of the fight: long enough for the whole wave to be settled.
constexpr int FIGHT_TICKS = 40 * 60;

/// What the fight holds besides the wave of walkers and the gunner's shots.
struct FightKind {
    /// Every third shot also sets the hindmost walker on fire (it lives long enough to burn).
    bool burns = false;
    /// A centipede leads the wave.
    bool centipede = false;
};

/// Sends a wave down the path and shoots at it, both on fixed steps, with
/// the level's seeded generator picking kinds, damage and crits.
class WaveGunner : public TestTower {
public:
    std::function<void(T)> spawn;
    FightKind kind;
    int spawned = 0;
    static constexpr int WAVE_SIZE = 14;

protected:
    void _physics_process(double) override {
        ++tick_;
        if (kind.centipede && tick_ == 1) spawn(T::CENTIPEDE_BOSS);
        if (tick_ % 35 == 1 && spawned < WAVE_SIZE) {
            static constexpr T kinds[] = {T::GRUNT, T::RUNNER, T::GRUNT_ELITE, T::RUNNER_ELITE};
            ++spawned;
            spawn(kinds[LevelInterface::rng_of(this).randi_range(0, 3)]);
        }
        if (tick_ % 12 == 0) shoot();
    }

private:
    void shoot() {
        Enemy* front = nullptr;
        Enemy* back = nullptr;
        for (engine::Node* n : get_tree()->get_nodes_in_group("enemies")) {
            auto* e = dynamic_cast<Enemy*>(n);
            if (!e || e->is_dead) continue;
            if (!front || e->traversed_path_length > front->traversed_path_length) front = e;
            if (e->traversed_path_length >= 0.0 && (!back || e->traversed_path_length < back->traversed_path_length)) back = e;
        }
        if (kind.burns && ++shots_ % 3 == 0 && back) {
            StatusOptions burn;
            burn.status_type = Status::Type::ENEMY_BURNING;
            burn.source = engine::Handle<engine::Node>(this);
            burn.target = engine::Handle<engine::Node>(back);
            burn.effect_value = 9.0;
            Status::apply_status(StatusEntity::create(burn));
        }
        if (!front || front->is_dead) return;
        DamageOptions o;
        o.damage = Damage::calculate_crit_damage(Damage::varianced_damage(14.0, 0.3), Damage::roll_crit_level(0.2));
        o.source = engine::Handle<engine::Node>(this);
        o.target = engine::Handle<engine::Node>(front);
        o.direction = engine::Vec2(0, 1);
        Damage::apply_damage(DamageEntity::create(o));
    }
    int tick_ = 0;
    int shots_ = 0;
};

struct Pacing {
    int fps;
    int scale;
};

/// One fight driven by frames of 1/fps real seconds at a game speed, with a
/// hash of the fight's state at the start of every tick.
struct FightRun {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    std::unique_ptr<test_support::UpgradeContext> context = std::make_unique<test_support::UpgradeContext>(*tree);
    TestLevel* level = nullptr;
    WaveGunner* gunner = nullptr;
    TestSpawnPoint* spawn_point = nullptr;
    std::vector<uint64_t> hashes;
    int burn_ticks = 0;
    int blast_hits = 0;
    int centipede_parts_seen = 0;

    explicit FightRun(Pacing pacing, FightKind kind = {}) {
        register_combat_kinds();
        level = static_cast<TestLevel*>(tree->get_root()->add_child(std::make_unique<TestLevel>()));
        spawn_point = level->make_child<TestSpawnPoint>();
        test_support::add_path(*spawn_point, {{0, 0}, {600, 0}, {600, 300}, {1200, 300}});
        gunner = level->make_child<WaveGunner>();
        gunner->place({600, 150});
        gunner->set_physics_process(true);
        gunner->kind = kind;
        gunner->spawn = [this](T type) {
            auto enemy = Enemies::instantiate(type);
            enemy->spawn_point = spawn_point;
            if (type == T::CENTIPEDE_BOSS) enemy->wave_prop_overrides.set("max_health", 700);
            level->add_child(std::move(enemy));
        };
        HealthComponent::static_signals.receive_damage.connect(
            [this](const std::shared_ptr<DamageEntity>& hit) {
                burn_ticks += hit->damage_type == Damage::DamageType::BURNING;
                blast_hits += hit->damage_type == Damage::DamageType::EXPLOSION;
            },
            level);
        // A frozen wall clock: the step budget never cuts a frame short here.
        tree->set_clock([] { return 0.0; });
        tree->physics_frame.connect([this] {
            hashes.push_back(hash());
            centipede_parts_seen = std::max(centipede_parts_seen, centipede_parts());
        });
        tree->set_time_scale(pacing.scale);
        const int frames = FIGHT_TICKS * pacing.fps / (60 * pacing.scale);
        for (int f = 0; f < frames; ++f) tree->advance(1.0 / pacing.fps);
        hashes.push_back(hash());
    }
    ~FightRun() {
        context.reset();
        test_support::end_level(tree);
    }

    int centipede_parts() const {
        int n = 0;
        for (const auto& child : level->children()) n += dynamic_cast<CentipedeBoss*>(child.get()) != nullptr;
        return n;
    }

    uint64_t hash() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xff;
                h *= 1099511628211ull;
            }
        };
        auto mix_double = [&mix](double d) { mix(std::bit_cast<uint64_t>(d)); };
        for (const auto& child : level->children()) {
            auto* e = dynamic_cast<Enemy*>(child.get());
            if (!e) continue;
            mix(static_cast<uint64_t>(e->type));
            mix_double(e->get_position().x);
            mix_double(e->get_position().y);
            mix_double(e->traversed_path_length);
            mix_double(e->health_component->get_health());
            // A centipede part's own health never falls; its pool does.
            mix_double(e->get_health_percentage());
            mix(e->is_dead);
        }
        mix(level->defeats.size());
        mix(level->core_entries.size());
        for (const auto& [count, at] : level->gem_drops) {
            mix(static_cast<uint64_t>(count));
            mix_double(at.x);
        }
        return h;
    }
};

/// Runs `kind` at 30, 60 and 144 Hz and at 1x, 5x and 10x against the 60 Hz,
/// 1x run, which `check` may look at first.
void expect_same_fight_at_every_pacing(FightKind kind, const std::function<void(const FightRun&)>& check) {
    std::vector<uint64_t> reference;
    {
        FightRun run({60, 1}, kind);
        reference = run.hashes;
        EXPECT_EQ(run.tree->get_game_ticks(), uint64_t(FIGHT_TICKS));
        EXPECT_EQ(run.gunner->spawned, WaveGunner::WAVE_SIZE);
        check(run);
    }
    for (int fps : {30, 60, 144}) {
        for (int scale : {1, 5, 10}) {
            SCOPED_TRACE(std::to_string(fps) + " Hz at " + std::to_string(scale) + "x");
            FightRun run({fps, scale}, kind);
            EXPECT_EQ(run.tree->get_game_ticks(), uint64_t(FIGHT_TICKS)) << "no game time dropped";
            const size_t common = std::min(run.hashes.size(), reference.size());
            size_t same = 0;
            while (same < common && run.hashes[same] == reference[same]) ++same;
            EXPECT_EQ(same, reference.size()) << "the fight parts at tick " << same;
        }
    }
}

} // namespace

TEST(SpeedUpFight, SameFightTickForTickAtAnyFrameRateAndSpeed) {
    expect_same_fight_at_every_pacing({}, [](const FightRun& run) {
        // A fight worth comparing: the whole wave settled.
        const size_t defeats = run.level->defeats.size(), core_entries = run.level->core_entries.size();
        EXPECT_GT(defeats, 0u);
        EXPECT_GT(core_entries, 0u);
        EXPECT_EQ(defeats + core_entries, size_t(WaveGunner::WAVE_SIZE));
    });
}

TEST(SpeedUpFight, BurnsAndACentipedesDeathReplayTickForTickAtAnyFrameRateAndSpeed) {
    expect_same_fight_at_every_pacing({.burns = true, .centipede = true}, [](const FightRun& run) {
        // Burns ticked, and the centipede walked, died with its blasts and went.
        EXPECT_GT(run.burn_ticks, 20);
        EXPECT_EQ(run.centipede_parts_seen, CentipedeBoss::MAX_PARTS);
        EXPECT_EQ(run.centipede_parts(), 0);
        EXPECT_GT(run.blast_hits, 0);
    });
}
