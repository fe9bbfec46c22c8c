#pragma once
// LevelEndSandbox, a sandbox scene: opens the level end dialog as a won
// level with sample rewards (nine rows of defeated enemies, a level
// challenge, one star, time and challenge token), to look at its layout and
// entrance without playing a level.

#include "engine/scene/node.h"
#include "gameplay/level/level_rewards.h"

class LevelEndSandbox : public engine::Node {
    ENGINE_CLASS(LevelEndSandbox, engine::Node)

public:
    /// The rows and totals the dialog is opened with.
    static LevelRewards sample_rewards();

    LevelEndSandbox();

protected:
    void _ready() override;
};
