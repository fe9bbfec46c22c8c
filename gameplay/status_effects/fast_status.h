#pragma once
// Fast: an accelerated enemy drops more tokens, once however many fast
// records it carries.

#include "gameplay/status_effects/status_effect.h"

class FastStatus : public StatusEffect {
    ENGINE_CLASS(FastStatus, StatusEffect)

public:
    FastStatus();
    void remove() override;

protected:
    void setup() override;
};
