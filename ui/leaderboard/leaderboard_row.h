#pragma once
// LeaderboardRow: one line of a leaderboard: "rank. ", the player's name and
// the score, as a time (whole seconds) or a plain number. The player's own
// row is highlighted.

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "levels/level_ids.h"

class LeaderboardRow : public engine::BoxContainer {
    ENGINE_CLASS(LeaderboardRow, engine::BoxContainer)

public:
    enum class ScoreType { TIME, NUMBER };

    LeaderboardRow();

    ScoreType score_type = ScoreType::TIME;

    /// Waves (NUMBER) in the two endless modes, whole seconds (TIME) in the others.
    static ScoreType get_score_type(Mode mode);
    /// Fills the three texts; a highlighted row shows them in the highlight colour.
    void update(int rank, const std::string& name, std::int64_t score, bool highlighted = false);

    /// The three texts joined by blanks, for logs and tests.
    std::string text() const;
    bool is_highlighted() const { return highlighted_; }

private:
    engine::Handle<engine::Label> rank_;
    engine::Handle<engine::Label> name_;
    engine::Handle<engine::Label> score_;
    bool highlighted_ = false;
};
