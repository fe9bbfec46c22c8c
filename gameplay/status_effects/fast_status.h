#pragma once
// Fast: an accelerated enemy drops more tokens, once however many fast
// records it carries.

#include <map>

#include "engine/core/object_id.h"
#include "gameplay/status_effects/status_effect.h"

class FastStatus : public StatusEffect {
    ENGINE_CLASS(FastStatus, StatusEffect)

public:
    FastStatus();
    void remove() override;

protected:
    void setup() override;

private:
    /// The target's token-drop bonuses; null when it drops no tokens.
    std::map<engine::ObjectId, double>* token_drop_multipliers() const;
};
