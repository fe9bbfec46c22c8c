/*
 * Builds one leaderboard line from three labels laid out in a row: rank, name and score. The
 * constructor makes the labels empty, and update() then writes their texts, colours and font sizes
 * together. The score's format follows score_type, which update() reads but does not set, so the
 * caller assigns it first, usually from get_score_type().
 */
#include "ui/leaderboard/leaderboard_row.h"

#include <cstdio>

#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(LeaderboardRow)

namespace {
constexpr int TEXT_SIZE = 30;
}

LeaderboardRow::LeaderboardRow() : engine::BoxContainer(false) {
    add_theme_constant_override("separation", 12);
    set_mouse_filter(MouseFilter::IGNORE);
    rank_ = DialogWidgets::label(this, "Rank", "", TEXT_SIZE, ProjectColors::SUBTLE_FOREGROUND);
    rank_->set_custom_minimum_size({64, 0});
    rank_->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
    name_ = DialogWidgets::label(this, "Name", "", TEXT_SIZE, ProjectColors::FOREGROUND);
    name_->set_h_size_flags(SIZE_EXPAND_FILL);
    score_ = DialogWidgets::label(this, "Score", "", TEXT_SIZE, ProjectColors::FOREGROUND);
    score_->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
}

LeaderboardRow::ScoreType LeaderboardRow::get_score_type(Mode mode) {
    return Levels::is_any_endless_mode(mode) ? ScoreType::NUMBER : ScoreType::TIME;
}

// Colour and size are written for both values of `highlighted`, so a row filled again without the
// highlight returns to its plain look.
void LeaderboardRow::update(int rank, const std::string& name, std::int64_t score, bool highlighted) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d. ", rank);
    rank_->set_text(buffer);
    name_->set_text(name);
    // A TIME score is passed on as a number of seconds; a NUMBER score such as 42 is shown as
    // "42".
    score_->set_text(score_type == ScoreType::TIME ? StringUtils::format_time(static_cast<double>(score))
                                                   : std::to_string(score));
    highlighted_ = highlighted;
    const engine::Color rank_color = highlighted ? ProjectColors::HIGHLIGHTED_FOREGROUND_2 : ProjectColors::SUBTLE_FOREGROUND;
    const engine::Color text_color = highlighted ? ProjectColors::HIGHLIGHTED_FOREGROUND_2 : ProjectColors::FOREGROUND;
    rank_->add_theme_color_override("font_color", rank_color);
    name_->add_theme_color_override("font_color", text_color);
    score_->add_theme_color_override("font_color", text_color);
    // The heavier style: a touch larger, as the theme has one type face.
    for (engine::Label* l : {rank_.get(), name_.get(), score_.get()})
        l->add_theme_font_size_override("font_size", highlighted ? TEXT_SIZE + 2 : TEXT_SIZE);
}

// The rank text already ends in a blank, so only name and score need one between them: rank 3,
// "Ann" and 42 give "3. Ann 42".
std::string LeaderboardRow::text() const { return rank_->get_text() + name_->get_text() + " " + score_->get_text(); }
