#pragma once
// GemCannonTarget: the small ring flashed where a cannon shot was aimed. It
// pops in and fades in over 0.1 s, fades out after 0.25 s and is gone 0.4 s
// after it appeared. Lives under the level.

#include "gameplay/gem_cannon/gem_cannon_ring.h"

class GemCannonTarget : public GemCannonRing {
    ENGINE_CLASS(GemCannonTarget, GemCannonRing)

public:
    using Scene = engine::PackedScene<GemCannonTarget>;

    static constexpr float RADIUS = 20.0f;
    static constexpr double SHOWN_FOR = 0.25;
    /// Seconds after the fade-out starts until the marker goes.
    static constexpr double FREE_AFTER_FADE = 0.15;

    GemCannonTarget();
    ~GemCannonTarget() override;
    /// Builds the ring line ("Ring").
    void build_scene() override;

    /// A marker at world point `target_position`, added to `stash`'s level.
    static GemCannonTarget* target_at(GemStash& stash, engine::Vec2 target_position);

protected:
    void _ready() override;

private:
    engine::Task<> live();
};
