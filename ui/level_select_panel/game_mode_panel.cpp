/*
 * Supplies the shared frame of the mode panels: a title, a column of goals and a scroll area kept
 * for portrait. Derived constructors fill goal_container_, mostly through add_goal(), and
 * apply_portrait_layout() later moves that whole container into the scroll area.
 */
#include "ui/level_select_panel/game_mode_panel.h"

#include <algorithm>

#include "engine/text/translation.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/level_select_panel/goal_panel.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/tokens.h"

ENGINE_REGISTER_CLASS(GameModePanel)

GameModePanel::GameModePanel(Services& services, Mode panel_mode, const std::string& title_key)
    : engine::BoxContainer(true), mode(panel_mode), services_(services) {
    add_theme_constant_override("separation", 14);
    set_mouse_filter(MouseFilter::IGNORE);
    title_label_ = DialogWidgets::label(this, "TitleLabel", engine::tr(title_key), 40, ProjectColors::FOREGROUND);
    scroll_area_ = DialogWidgets::named<engine::ScrollContainer>(this, "ScrollArea");
    // Stays hidden in landscape, where goal_container_ is its sibling and not its child.
    scroll_area_->set_visible(false);
    goal_container_ = DialogWidgets::box(this, "GoalContainer", true, 12);
}

Levels& GameModePanel::levels() const { return services_.get<Levels>(); }
// Unlike levels(), this may return null, so callers have to test it.
Tokens* GameModePanel::tokens() const { return services_.find<Tokens>(); }

GoalPanel* GameModePanel::add_goal(const char* name, const std::string& title_key) {
    auto* goal = DialogWidgets::named<GoalPanel>(goal_container_.get(), name);
    goal->title = title_key.empty() ? "" : engine::tr(title_key);
    return goal;
}

void GameModePanel::apply_portrait_layout() {
    title_label_->add_theme_font_size_override("font_size", 56);
    goal_container_->set_vertical(false);
    goal_container_->reparent(scroll_area_.get());
    scroll_area_->set_visible(true);
    scroll_area_->set_vertical_scroll_mode(engine::ScrollContainer::ScrollMode::DISABLED);
    scroll_area_->set_horizontal_scroll_mode(engine::ScrollContainer::ScrollMode::SHOW_NEVER);
    float tallest = 0.0f;
    for (const auto& child : goal_container_->children())
        if (auto* goal = dynamic_cast<GoalPanel*>(child.get())) {
            // Width and text size come before the measurement because wrapped text changes height
            // with both.
            goal->set_custom_minimum_size({600, 0});
            goal->set_text_size(46);
            tallest = std::max(tallest, goal->get_combined_minimum_size().y);
        }
    // With vertical scrolling disabled, the area must be as tall as its tallest goal: goals of 300
    // and 420 give 420.
    scroll_area_->set_custom_minimum_size({0, tallest});
}
