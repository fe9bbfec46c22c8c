/*
 * Looks up a badge's kind in a shared table and asks that row's test, against the player's level
 * progress, whether to show it. The constructor only stores its arguments; the lookup waits for
 * _ready.
 */
#include "ui/level_select_panel/completed_challenge.h"

#include "levels/levels.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(CompletedChallenge)

const std::map<CompletedChallenge::Challenge, CompletedChallenge::Row>& CompletedChallenge::challenges() {
    static const std::map<Challenge, Row> table = {
        {Challenge::LEVEL_COMPLETED,
         {"\u2714", ProjectColors::SUCCESS_BACKGROUND,
          [](const Levels& l, LevelType t) { return l.progress().completed_levels >= Levels::get_level_order(t); }}},
        {Challenge::TIME_CHALLENGE,
         {"\u23F1", ColorUtils::darkened(ProjectColors::TIME_CHALLENGE_COLOR, 0.15),
          [](const Levels& l, LevelType t) { return l.progress().has_completed_time_challenge(t); }}},
        {Challenge::LEVEL_CHALLENGE,
         {"\u25CE", ColorUtils::darkened(ProjectColors::LEVEL_CHALLENGE_COLOR, 0.15),
          [](const Levels& l, LevelType t) { return l.progress().has_completed_level_challenge(t); }}},
    };
    return table;
}

// Keeps a reference to levels, which must therefore still exist when _ready runs the test.
CompletedChallenge::CompletedChallenge(const Levels& levels, Challenge c, LevelType l)
    : challenge(c), level(l), levels_(levels) {
    set_name("CompletedChallenge");
    set_mouse_filter(MouseFilter::IGNORE);
    add_theme_font_size_override("font_size", 36);
}

void CompletedChallenge::_ready() {
    auto it = challenges().find(challenge);
    // A kind without a row is hidden like one not yet earned; the end check must come first
    // because it guards the dereference.
    const bool shown = it != challenges().end() && it->second.completed(levels_, level);
    set_visible(shown);
    if (!shown) return;
    set_text(it->second.icon);
    add_theme_color_override("font_color", it->second.tint);
}
