#pragma once
// The slime boss: splits into two smaller, faster slimes when it dies, up to
// five generations. All slimes of one boss share a health pool, which the
// boss bar shows and the partial gems are paid from; the defeat comes once,
// with the last slime.

#include <map>
#include <memory>
#include <vector>

#include "entities/enemy/enemy.h"

class SlimeBoss : public Enemy {
    ENGINE_CLASS(SlimeBoss, Enemy)

public:
    using Scene = engine::PackedScene<SlimeBoss>;
    static constexpr int MAX_SPLITS = 5;
    /// A slime below this maximum health does not split.
    static constexpr double MIN_SPLIT_HEALTH = 50.0;
    /// The drawn blob: a circle of this radius, widened and flattened.
    static constexpr float BODY_RADIUS = 44.0f;
    static constexpr engine::Vec2 BODY_STRETCH{1.15f, 0.9f};

    /// Installs the slime's scene in the enemy catalogue.
    static void register_kind();

    /// Pools by the boss's main id, and every slime of each boss (the first one first). Never emptied.
    static inline std::map<engine::ObjectId, engine::Handle<HealthComponent>> shared_health_components;
    static inline std::map<engine::ObjectId, std::vector<engine::Handle<SlimeBoss>>> boss_spawns;

    SlimeBoss();

    int splits = 1;
    double left_over_health = 0.0;
    bool splitting = false;

    void configure() override;
    HealthComponent* get_boss_coin_health_component_override() override;
    void register_defeat(bool get_rewards = true) override;
    engine::Task<bool> boss_death_sequence() override;

    /// Splits into two children when it may; true when it did.
    bool split();
    /// The pool of this slime's boss, or null.
    HealthComponent* get_pool() const;
    /// A slime of this boss other than this one is valid and not dead.
    bool is_any_other_slime_alive() const;
    /// The path index the second child takes: a fork ahead, or the parent's own.
    int next_available_path_index() const;

    void _draw(engine::Canvas& canvas) override;


protected:
    void _process(double delta) override;
    void on_hit(const std::shared_ptr<DamageEntity>& hit) override;
    engine::Task<> on_health_depleted() override;

private:
    bool listening_ = true;
};
