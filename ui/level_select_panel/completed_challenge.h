#pragma once
// CompletedChallenge: a small badge placed in a layout beside a level: a
// check mark once the level is cleared, a stopwatch for its time challenge,
// a target for its level challenge. Whether it shows is decided once, when
// it is ready.

#include <functional>
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/label.h"
#include "levels/level_ids.h"

class Levels;

class CompletedChallenge : public engine::Label {
    ENGINE_CLASS(CompletedChallenge, engine::Label)

public:
    enum class Challenge { LEVEL_COMPLETED, TIME_CHALLENGE, CANNON_CHALLENGE, LEVEL_CHALLENGE };

    struct Row {
        std::string icon;
        engine::Color tint;
        std::function<bool(const Levels&, LevelType)> completed;
    };
    /// Per kind: icon, tint and completion test. CANNON_CHALLENGE has no row.
    static const std::map<Challenge, Row>& challenges();

    explicit CompletedChallenge(const Levels& levels, Challenge challenge = Challenge::LEVEL_COMPLETED,
                                LevelType level = LevelType::LEVEL_1);

    Challenge challenge;
    LevelType level;

protected:
    void _ready() override;

private:
    const Levels& levels_;
};
