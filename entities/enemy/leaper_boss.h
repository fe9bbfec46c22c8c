/*
 * Declares a leaper that overrides just the configuration step and inherits the leaping.
 */
#pragma once
// The leaper boss.

#include "entities/enemy/leaper.h"

class LeaperBoss : public Leaper {
    ENGINE_CLASS(LeaperBoss, Leaper)

public:
    using Scene = engine::PackedScene<LeaperBoss>;
    void configure() override;
    bool has_looped_on_level_7 = false;
};
