#pragma once
// The centipede boss: a head and nine body parts walking one behind the
// other, joined by connector bands. Parts take hits and statuses apiece, but
// the boss has one health pool, owned by the head; when it empties every part
// dies at once. On the last level, as the final enemy, its death is the
// game's final sequence.

#include <map>
#include <memory>
#include <vector>

#include "entities/enemy/enemy.h"

class CentipedeBodyConnector;

class CentipedeBoss : public Enemy {
    ENGINE_CLASS(CentipedeBoss, Enemy)

public:
    using Scene = engine::PackedScene<CentipedeBoss>;
    static constexpr int MAX_PARTS = 10;
    static constexpr float PART_SPACING = 65.0f;
    /// Every part is drawn as a disc of this radius.
    static constexpr float BODY_RADIUS = 42.0f;
    static constexpr std::string_view FINAL_LEVEL_ID = "LEVEL_10";

    /// What all parts of one boss share.
    struct Shared {
        /// The head first, then the body parts in order.
        std::vector<engine::Handle<CentipedeBoss>> parts;
        std::vector<engine::Handle<CentipedeBodyConnector>> body_connectors;
        engine::Handle<HealthComponent> main_health_component;
    };

    /// Installs the centipede's scene in the enemy catalogue.
    static void register_kind();

    CentipedeBoss();

    /// 0 for the head, 1 to 9 behind it.
    int part_number = 0;
    std::shared_ptr<Shared> shared;
    engine::Handle<CentipedeBoss> main_part;

    // Looks: mandibles (head only) and the edge sprite.
    bool mandibles_visible = true;
    double mandible_rotation = 0.0;
    double mandible_rotation_target = 0.0;
    double mandible_scale = 0.0;
    engine::Color edge_color;

    void configure() override;
    HealthComponent* get_boss_coin_health_component_override() override;
    double get_health_percentage() const override;
    std::shared_ptr<StatusEntity> get_highest_slow_status() const override;
    void register_defeat(bool get_rewards = true) override;
    engine::Task<bool> boss_death_sequence() override;
    StatsBlock get_stats(int stats_level = 0) const override;

    HealthComponent* get_pool() const;
    CentipedeBoss* get_head() const;
    bool is_head() const { return part_number == 0; }
    /// Every part that still exists, in order.
    std::vector<CentipedeBoss*> get_parts() const;
    /// The boss is the last one standing (nothing queued, only dead boss parts or its own parts tracked).
    bool is_final() const;
    /// The status copies this part handed on, by the original's identity.
    const std::map<const StatusEntity*, std::vector<std::shared_ptr<StatusEntity>>>& get_handed_statuses() const {
        return handed_;
    }

    void _draw(engine::Canvas& canvas) override;


protected:
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _exit_tree() override;
    void on_hit(const std::shared_ptr<DamageEntity>& hit) override;
    void on_status_applied(const std::shared_ptr<StatusEntity>& status) override;
    void on_status_removed(const std::shared_ptr<StatusEntity>& status) override;

private:
    void setup_head();
    void spawn_body_parts();
    void on_pool_hit();
    void on_rewound();
    void on_passed_world_coords(engine::Vec2 point, int segment_index);
    void hand_on(const std::shared_ptr<StatusEntity>& status, const std::vector<CentipedeBoss*>& receivers, bool move);
    engine::Task<> blast(int i, float radius, double scale_step, double min_scale);
    engine::Task<bool> final_sequence();
    engine::Task<> start_death();

    std::shared_ptr<StatusEntity> original_of(const std::shared_ptr<StatusEntity>& status) const;
    // Copies handed on, by the original they came from; removed with it.
    std::map<const StatusEntity*, std::vector<std::shared_ptr<StatusEntity>>> handed_;
    std::vector<std::shared_ptr<StatusEntity>> handed_originals_;
    const StatusEntity* removing_own_ = nullptr;
    double mandible_velocity_ = 0.0;
    double mandible_scale_velocity_ = 0.0;
    bool relaying_rewind_ = false;
};
