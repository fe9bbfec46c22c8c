#pragma once
// GemCannonChargeTarget: the ring on the ground that shows where a charged
// shot will land and how far its blast will reach. It glides after the aim
// point (and waits where it is while there is none), grows with the charge
// while its drawn line keeps a width of 10, and when let go swells, fades out
// over 0.5 s and frees itself after 5 s. Lives under the level.

#include "gameplay/gem_cannon/gem_cannon_ring.h"

class GemCannonChargeTarget : public GemCannonRing {
    ENGINE_CLASS(GemCannonChargeTarget, GemCannonRing)

public:
    using Scene = engine::PackedScene<GemCannonChargeTarget>;

    /// The drawn width of the ring, whatever its scale.
    static constexpr float LINE_WIDTH = 10.0f;
    /// Units of the aim point's distance caught up per second (times the step).
    static constexpr float FOLLOW_SPEED = 15.0f;
    static constexpr double FREE_AFTER_UNTARGET = 5.0;
    static constexpr float UNTARGET_SWELL = 1.55f;

    GemCannonChargeTarget();
    ~GemCannonChargeTarget() override;
    /// Builds the ring line ("Ring").
    void build_scene() override;

    /// A ring of `max_radius` at world point `target_position`, added to `stash`'s level.
    static GemCannonChargeTarget* target_at(GemStash& stash, engine::Vec2 target_position, int max_radius);

    /// Set before the ring is ready.
    int radius = 100;
    bool fading_out = false;
    engine::Handle<GemStash> stash;

    /// The ring's scale springs to (s, s).
    void set_spring_scale(double s);
    /// Stops following, swells and fades out, then frees itself.
    void untarget();

    Spring* get_scale_spring() const { return scale_spring_.get(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    engine::Task<> free_later();
};
