/*
 * Copies the time of the PlayTimeService into a label on physics ticks, and follows the speedrun
 * preference through a signal of Settings. Setup builds the row, applies the current preference,
 * and then listens for changes. No time is stored here, so a tick missed while hidden loses
 * nothing.
 */
#include "ui/shell/speedrun_timer.h"

#include "engine/text/translation.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "utilities/play_time_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(SpeedrunTimer)

SpeedrunTimer::SpeedrunTimer() { set_name("SpeedrunTimer"); }

void SpeedrunTimer::build_scene() {
    if (get_child_count() > 0) return;
    engine::BoxContainer* row = ShellLayout::row(*this, "Row", 16);
    ShellLayout::label(*row, "TimeLabel", "00:00:00", ShellLayout::TEXT_SIZE);
    engine::Label* warning = ShellLayout::keyed_label(*row, "InvalidTimeWarning", "SPEEDRUN_TIME_INVALID", ShellLayout::SMALL_SIZE);
    warning->add_theme_color_override("font_color", ProjectColors::FAIL_FOREGROUND);
}

void SpeedrunTimer::_ready() {
    build_scene();
    // The clock runs in pauses too.
    set_process_mode(ProcessMode::ALWAYS);
    set_mouse_filter(MouseFilter::IGNORE);
    // Hidden until a tick has written a real time, so the 00:00:00 placeholder is not seen.
    static_cast<engine::Control*>(find_child("TimeLabel"))->hide();
    Services& s = services();
    Settings& settings = s.settings();
    // The signal reports later changes only, so the starting value has to be read directly.
    set_visible(settings.user_prefs->speedrun_mode);
    settings.speedrun_mode_changed.connect([this](bool on) { set_visible(on); }, this);
    const PlayTimeService* clock = s.find<PlayTimeService>();
    // With no clock registered the warning stays hidden, as there is no time to doubt.
    static_cast<engine::Control*>(find_child("InvalidTimeWarning"))->set_visible(clock && !clock->is_valid());
    set_physics_process(true);
}

void SpeedrunTimer::_physics_process(double) {
    if (!is_visible()) return;
    const PlayTimeService* clock = services().find<PlayTimeService>();
    auto* label = static_cast<engine::Label*>(find_child("TimeLabel"));
    if (!clock || !label) return;
    label->set_text(StringUtils::format_time(clock->time()));
    if (!label->is_visible()) label->show();
}
