#pragma once
// The leaper elite: a tougher leaper, never explosive.

#include "entities/enemy/leaper.h"

class LeaperElite : public Leaper {
    ENGINE_CLASS(LeaperElite, Leaper)

public:
    using Scene = engine::PackedScene<LeaperElite>;
    void configure() override;
};
