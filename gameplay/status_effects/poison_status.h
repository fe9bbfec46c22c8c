#pragma once
// Poison: a pile of whole stacks on an enemy. Every later poison entry adds
// its stacks and is dropped; every direct or lightning-tail hit the enemy
// takes is followed by a poison hit of the (diminished) stacks.

#include <map>
#include <memory>
#include <vector>

#include "gameplay/status_effects/status_effect.h"

class DamageEntity;

class PoisonStatus : public StatusEffect {
    ENGINE_CLASS(PoisonStatus, StatusEffect)

public:
    static constexpr int BUBBLE_FRAME_COUNT = 8;

    /// Makes the enemy status manager create this kind for poison records.
    static void register_kind();
    /// Stacks after diminishing returns above the upgrade's threshold (100).
    static double diminished(int stacks);

    PoisonStatus();

    int stacks = 0;
    double extra_poison_amount = 0.0;

    double get_diminished_stacks() const { return diminished(stacks); }
    std::vector<StatsRow> get_stats() const override;
    void remove() override;
    bool shows_on_target() const override { return true; }

    /// Looks: the bubble scale and the two start frames.
    double get_visual_scale() const { return visual_scale_; }
    int get_bubble_frame(int bubble) const { return bubble_frames_[bubble & 1]; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void setup() override;

private:
    void on_status_applied(const std::shared_ptr<StatusEntity>& entry);
    void on_receive_damage(const std::shared_ptr<DamageEntity>& hit);

    double visual_scale_ = 1.0;
    int bubble_frames_[2] = {0, 0};
    engine::Connection applied_connection_;
    engine::Connection damage_connection_;
};
