#pragma once
// The twin boss: a top half and a bottom half that walk separately, each
// with its own health, over a pool that holds the sum of both. When one half
// dies the other is enraged.

#include <map>
#include <memory>

#include "entities/enemy/enemy.h"

class TwinBoss : public Enemy {
    ENGINE_CLASS_WITH_PROPERTIES(TwinBoss, Enemy)

public:
    using Scene = engine::PackedScene<TwinBoss>;
    enum class Half { TOP, BOTTOM };

    static constexpr double ENRAGE_SPEEDUP_AMOUNT = 2.5;
    /// How far ahead of the top half the bottom half starts on a shared path.
    static constexpr double BOTTOM_HALF_LEAD = 70.0;
    /// The bottom half's light occluder sits this far up.
    static constexpr float BOTTOM_OCCLUDER_OFFSET = 40.0f;
    /// Each half is drawn as a half disc of this radius.
    static constexpr float BODY_RADIUS = 40.0f;

    /// Installs the twin's scene in the enemy catalogue.
    static void register_kind();

    /// Pools by the boss's main id (the top half's). Never emptied.
    static inline std::map<engine::ObjectId, engine::Handle<HealthComponent>> shared_health_components;

    TwinBoss();

    Half half = Half::TOP;
    engine::Handle<TwinBoss> other_half;
    /// Wave data may start the bottom half at another spawn point; -1 keeps the top half's.
    int other_half_spawn_point_index = -1;
    /// The bottom half shows its own picture.
    bool shows_bottom_picture = false;

    void configure() override;
    void generate_light_occluder() override;
    HealthComponent* get_boss_coin_health_component_override() override;
    HealthComponent* get_pool() const;

    void _draw(engine::Canvas& canvas) override;


protected:
    void _process(double delta) override;
    void on_hit(const std::shared_ptr<DamageEntity>& hit) override;

private:
    /// The outline of this half: domed upwards for the top, downwards for the bottom.
    std::vector<engine::Vec2> half_outline(float radius, int segments) const;
    void spawn_bottom_half();
    void enrage_other_half();
};
