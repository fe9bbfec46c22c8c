/*
 * Runs the level select dialog: it steps through the levels, settles which mode applies, and
 * redraws the preview, goals, subtitle, leaderboard and start button to match. A change of level
 * goes through update_current_level_info(), while a change of mode goes through choose_mode() or
 * toggle_unrestricted() and refreshes less. The parts share current_level_index and current_mode,
 * so these must be settled before anything is redrawn. The level viewed and the mode picked are
 * written back to the campaign progress, from which the constructor restores them. Starting and
 * closing are only requested by signal.
 */
#include "ui/level_select_panel/level_select_panel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/center_container.h"
#include "engine/widgets/panel_container.h"
#include "entities/build_point/build_point.h"
#include "entities/core/core.h"
#include "gameplay/tiles/level_maps.h"
#include "gameplay/tiles/tiles.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/leaderboard/leaderboard_sidebar_view.h"
#include "ui/level_select_panel/endless_mode_panel.h"
#include "ui/level_select_panel/game_mode_select_dropdown.h"
#include "ui/level_select_panel/hard_mode_panel.h"
#include "ui/level_select_panel/normal_mode_panel.h"
#include "ui/level_select_panel/token_limit_mode_panel.h"
#include "ui/main_theme.h"
#include "ui/project_button.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LevelSelectPanel)

using engine::Color;
using engine::Vec2;

void LevelSelectPanel::bind_properties(engine::ClassBuilder<LevelSelectPanel>& b) {
    b.property("current_level_index", &LevelSelectPanel::current_level_index);
}

namespace {
// UNRESTRICTED_ENDLESS is left out because it shares the endless panel. Each mode listed needs a
// panel from build_layout(), since update_game_mode_dropdown() uses the lookup's result without a
// null test.
constexpr Mode PANEL_MODES[] = {Mode::NORMAL, Mode::ENDLESS, Mode::HARD, Mode::TOKEN_LIMIT};

ProjectButton* make_button(engine::Node* parent, const char* name, const std::string& text, Color color, Vec2 size,
                           int font) {
    auto scene = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    scene->set_text(text);
    scene->set_name(name);
    auto* b = static_cast<ProjectButton*>(parent->add_child(std::move(scene)));
    b->set_custom_minimum_size(size);
    b->add_theme_font_size_override("font_size", font);
    b->get_background()->add_theme_stylebox_override("panel", DialogWidgets::flat(color, 14, 0));
    b->get_hover_background()->add_theme_stylebox_override(
        "panel", DialogWidgets::flat(ProjectColors::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 14, 0));
    return b;
}
} // namespace

// The level index sits at the top of the map, while the mode goes one level down, in
// "level_props", as a plain integer.
engine::VariantMap LevelSelectPanel::start_route_props(std::int64_t level_index, Mode mode) {
    return {{"level_index", level_index}, {"level_props", engine::VariantMap{{"mode", std::int64_t(mode)}}}};
}

LevelSelectPanel::LevelSelectPanel(Services& services, std::optional<bool> portrait,
                                   std::shared_ptr<LeaderboardRowsSource> rows)
    : services_(services) {
    set_name("LevelSelectPanel");
    set_process_mode(ProcessMode::ALWAYS);
    // An explicit argument wins over the window manager's answer. With neither, portrait_ keeps
    // its initial value. It has to be settled before build_layout(), which passes it to the
    // dropdown.
    if (portrait) portrait_ = *portrait;
    else if (WindowManager* wm = services.find<WindowManager>()) portrait_ = wm->is_portrait();
    const CampaignProgress& progress = services.get<Levels>().progress();
    current_level_index = progress.last_viewed_level_index;
    // current_mode is the mode in effect. desired_mode is the one the player wants, remembered
    // while a level does not offer it.
    current_mode = desired_mode = progress.last_played_mode;
    build_layout(std::move(rows));
    if (portrait_) apply_portrait_layout();
}

void LevelSelectPanel::build_layout(std::shared_ptr<LeaderboardRowsSource> rows) {
    using C = ProjectColors;
    set_theme(MainTheme::get());
    add_theme_stylebox_override("panel", DialogWidgets::flat(C::DARK_BACKGROUND, 28, 0));
    safe_margin_ = DialogWidgets::margins(this, "SafeMarginContainer", 40);
    content_row_ = DialogWidgets::box(safe_margin_.get(), "ContentRow", false, 48);
    content_ = DialogWidgets::box(content_row_.get(), "Content", true, 20);
    content_->set_h_size_flags(SIZE_EXPAND_FILL);

    auto* head = DialogWidgets::box(content_.get(), "Head", false, 20);
    auto* titles = DialogWidgets::box(head, "Titles", true, 4);
    titles->set_h_size_flags(SIZE_EXPAND_FILL);
    title_ = DialogWidgets::label(titles, "TitleLabel", "", 72, C::FOREGROUND);
    subtitle_ = DialogWidgets::label(titles, "SubtitleLabel", "", 34, C::HIGHLIGHTED_FOREGROUND_2);
    close_button_ = make_button(head, "CloseButton", "\u2715", ColorUtils::lightened(C::BACKGROUND, 0.12), {72, 72}, 36);
    close_button_->set_v_size_flags(SIZE_SHRINK_BEGIN);

    auto* middle = DialogWidgets::box(content_.get(), "Middle", false, 36);
    middle->set_v_size_flags(SIZE_EXPAND_FILL);
    left_sidebar_ = DialogWidgets::box(middle, "LeftSidebarPanel", true, 20);
    left_sidebar_->set_custom_minimum_size({580, 0});
    dropdown_ = static_cast<GameModeSelectDropdown*>(left_sidebar_->add_child(
        std::make_unique<GameModeSelectDropdown>(services_.get<Levels>().progress(), portrait_)));
    goals_section_ = DialogWidgets::box(left_sidebar_.get(), "GoalsSection", true, 0);
    // The map key is the mode that the panel's own constructor set, so a panel cannot be filed
    // under the wrong mode here. The pointer is returned so that the endless panel can also be
    // kept by its concrete type.
    auto add_panel = [this](std::unique_ptr<GameModePanel> panel) {
        auto* added = static_cast<GameModePanel*>(goals_section_->add_child(std::move(panel)));
        panels_[added->mode] = added;
        return added;
    };
    add_panel(std::make_unique<NormalModePanel>(services_));
    endless_panel_ = static_cast<EndlessModePanel*>(add_panel(std::make_unique<EndlessModePanel>(services_)));
    add_panel(std::make_unique<HardModePanel>(services_));
    add_panel(std::make_unique<TokenLimitModePanel>(services_));

    auto* preview_row = DialogWidgets::box(middle, "PreviewRow", false, 12);
    preview_row->set_h_size_flags(SIZE_EXPAND_FILL);
    prev_container_ = DialogWidgets::named<engine::CenterContainer>(preview_row, "PrevLevelButtonContainer");
    prev_button_ = make_button(prev_container_.get(), "PrevLevelButton", "\u25C0", ColorUtils::lightened(C::BACKGROUND, 0.12),
                               {80, 120}, 40);
    preview_container_ = DialogWidgets::named<engine::Control>(preview_row, "LevelPreviewContainer");
    preview_container_->set_custom_minimum_size({PREVIEW_WIDTH, PREVIEW_HEIGHT});
    preview_container_->set_h_size_flags(SIZE_EXPAND_FILL);
    preview_container_->set_clip_contents(true);
    preview_container_->set_mouse_filter(MouseFilter::IGNORE);
    next_container_ = DialogWidgets::named<engine::CenterContainer>(preview_row, "NextLevelButtonContainer");
    next_button_ = make_button(next_container_.get(), "NextLevelButton", "\u25B6", ColorUtils::lightened(C::BACKGROUND, 0.12),
                               {80, 120}, 40);

    bottom_margin_ = DialogWidgets::margins(content_.get(), "BottomMarginContainer", 0);
    bottom_container_ = DialogWidgets::box(bottom_margin_.get(), "BottomContainer", true, 20);
    auto* start_row = DialogWidgets::box(bottom_container_.get(), "StartRow", false, 0);
    start_row->set_alignment(engine::BoxContainer::AlignmentMode::END);
    start_button_ = make_button(start_row, "StartGameButton", engine::tr("START_GAME"), C::SUCCESS_BACKGROUND,
                                {360, 96}, 48);

    auto tip = Tooltip::Scene::instantiate();
    tip->set_name("StartGameButtonTooltip");
    tip->hover_node = start_button_.get();
    tip->margin = 20;
    tip->set_direction(Tooltip::Direction::UP);
    auto* tip_content = DialogWidgets::named<engine::PanelContainer>(tip.get(), "Content");
    tip_content->add_theme_stylebox_override("panel", DialogWidgets::flat(C::BACKGROUND, 12, 16));
    start_tooltip_label_ = DialogWidgets::label(tip_content, "StartGameButtonTooltipLabel", "", 30, C::FOREGROUND);
    start_tooltip_ = static_cast<Tooltip*>(start_row->add_child(std::move(tip)));
    // Starts off; update_start_button() enables it just while the start is refused.
    start_tooltip_->disable();

    leaderboard_ = static_cast<LeaderboardSidebarView*>(
        content_row_->add_child(std::make_unique<LeaderboardSidebarView>(services_, std::move(rows))));
}

// Rearranges the finished landscape layout, so it must run after build_layout(). The goals and the
// dropdown leave the left sidebar because that is hidden here and would hide them with it.
void LevelSelectPanel::apply_portrait_layout() {
    for (const char* side : {"margin_left", "margin_right"}) safe_margin_->add_theme_constant_override(side, 40);
    left_sidebar_->set_visible(false);
    // The goals first, then the dropdown, in the bottom area, which takes the spare height.
    goals_section_->reparent(bottom_container_.get());
    bottom_container_->move_child(goals_section_.get(), 0);
    dropdown_->reparent(bottom_container_.get());
    bottom_container_->move_child(dropdown_.get(), 1);
    bottom_margin_->set_v_size_flags(SIZE_EXPAND_FILL);
    if (auto* middle = dynamic_cast<engine::Control*>(content_->get_node_or_null("Middle")))
        middle->set_v_size_flags(SIZE_FILL);
    for (ProjectButton* arrow : {prev_button_.get(), next_button_.get()}) arrow->set_scale({0.85f, 0.85f});
    prev_container_->set_position(prev_container_->get_position() + Vec2{20, 0});
    next_container_->set_position(next_container_->get_position() - Vec2{20, 0});
    title_->add_theme_font_size_override("font_size", 112);
    subtitle_->add_theme_font_size_override("font_size", 62);
    // Each panel makes its own portrait changes, including those not shown now, as a later change
    // of mode does not lay them out again.
    for (const auto& [mode, panel] : panels_) panel->apply_portrait_layout();
}

int LevelSelectPanel::level_count() const { return services_.get<Levels>().get_level_count(true); }

// Before the campaign is cleared, the reach is one past the completed levels: 0 completed gives 1,
// and 4 of 12 give 5. The clamp keeps 12 completed of 12 from giving 13.
int LevelSelectPanel::highest_reachable_position() const {
    const CampaignProgress& p = services_.get<Levels>().progress();
    const int all = level_count();
    const std::int64_t reach = p.has_completed_normal_mode() ? all : p.completed_levels + 1;
    return int(std::clamp<std::int64_t>(reach, 1, all));
}

// Falls back to LEVEL_1 when the index matches no level, so callers get a usable type in any case.
LevelType LevelSelectPanel::current_level_type() const {
    return Levels::get_level_type_by_order(current_level_index).value_or(LevelType::LEVEL_1);
}

GameModePanel* LevelSelectPanel::get_panel_for_mode(Mode mode) const {
    // The key is the configuration mode, not the mode itself, which is how UNRESTRICTED_ENDLESS
    // finds the endless panel.
    auto it = panels_.find(Levels::get_config_mode(mode));
    return it == panels_.end() ? nullptr : it->second.get();
}

// Mobile rules the sidebar out before anything else is considered. Elsewhere either a cleared
// campaign or the speedrun preference is enough, and missing settings or preferences count as the
// preference being off.
bool LevelSelectPanel::should_show_leaderboard_sidebar() const {
    if (services_.flags().mobile) return false;
    Settings* settings = services_.find<Settings>();
    const bool speedrun = settings && settings->user_prefs && settings->user_prefs->speedrun_mode;
    return services_.get<Levels>().progress().has_completed_normal_mode() || speedrun;
}

void LevelSelectPanel::_ready() {
    const CampaignProgress& p = services_.get<Levels>().progress();
    // Until the campaign is cleared, the dialog stays in NORMAL whatever mode was last played, and
    // the mode signals are left unconnected, so neither the dropdown nor the tick box can change
    // it.
    if (!p.has_completed_normal_mode()) {
        current_mode = desired_mode = Mode::NORMAL;
    } else {
        listening_ = true;
        dropdown_->game_mode_selected.connect([this](Mode m) { choose_mode(m); }, this);
        endless_panel_->unrestricted_toggled.connect([this](bool on) { toggle_unrestricted(on); }, this);
    }
    leaderboard_->set_visible(should_show_leaderboard_sidebar());
    // The first fill. It comes after the mode has been settled above, since the whole redraw
    // depends on it.
    update_current_level_info();
    close_button_->short_pressed.connect([this] { press_close(); }, this);
    start_button_->short_pressed.connect([this] { press_start(); }, this);
    prev_button_->short_pressed.connect([this] { press_previous(); }, this);
    next_button_->short_pressed.connect([this] { press_next(); }, this);
    if (portrait_) {
        // The whole screen, 40 in from its sides.
        const Vec2 screen = get_parent_area_size();
        // A parent area of 1080 by 1920 gives a dialog of 1000 by 1840.
        set_custom_minimum_size({screen.x - 80, screen.y - 80});
        portrait_task_ = refresh_after_portrait();
    }
}

// The first fill ran before the minimum size set in _ready() could take effect. The second one,
// two physics frames on, measures the parent and the preview area again, so that the map is scaled
// to the sizes of the later layout.
engine::Task<> LevelSelectPanel::refresh_after_portrait() {
    co_await engine::next_physics_frame();
    co_await engine::next_physics_frame();
    update_current_level_info();
}

void LevelSelectPanel::set_current_level_index(std::int64_t index) {
    // Limits the index to existing levels, not to those the player has reached; that narrower
    // limit is kept by press_next().
    current_level_index = std::clamp<std::int64_t>(index, 1, level_count());
    update_current_level_info();
    // Saved so that the next dialog opens on this level.
    services_.get<Levels>().progress().last_viewed_level_index = current_level_index;
}

void LevelSelectPanel::press_previous() {
    if (current_level_index > 1) set_current_level_index(current_level_index - 1);
}

// Tests the same limit as update_arrows(), so a direct call cannot go past the reachable levels
// either.
void LevelSelectPanel::press_next() {
    if (current_level_index < highest_reachable_position()) set_current_level_index(current_level_index + 1);
}

void LevelSelectPanel::update_arrows() {
    if (current_level_index <= 1) prev_button_->disable();
    else prev_button_->enable();
    if (current_level_index >= highest_reachable_position()) next_button_->disable();
    else next_button_->enable();
}

// Redraws everything for the current level. The order matters: update_game_mode_dropdown() may
// replace current_mode, and the subtitle, preview, leaderboard, panels and start button after it
// all read that mode.
void LevelSelectPanel::update_current_level_info() {
    update_arrows();
    if (portrait_ && get_tree()) {
        const float visible = get_parent_area_size().y;
        // Half the parent's height less 500, kept between 600 and 1200: a height of 2400 gives
        // 700, 1920 gives 460 and so 600, and 3600 gives 1300 and so 1200.
        preview_container_->set_custom_minimum_size({0, std::clamp(visible / 2 - 500, 600.0f, 1200.0f)});
    }
    const Levels& levels = services_.get<Levels>();
    const LevelType level = current_level_type();
    const LevelConfig& row = levels.get_level_config(level);
    title_->set_text(row.name ? engine::tr(*row.name)
                              : engine::tr_format("LEVEL_NUM", {{"level_number", std::to_string(current_level_index)}}));
    update_game_mode_dropdown();
    update_subtitle();
    create_level_preview();
    update_leaderboard();
    // With a single mode there is nothing to choose, so the dropdown is hidden.
    dropdown_->set_visible(row.mode.size() > 1);
    update_panels();
    update_start_button();
}

bool LevelSelectPanel::can_select(Mode mode) const {
    const Levels& levels = services_.get<Levels>();
    const LevelType level = current_level_type();
    // Answered here because the endless panel's can_select_game_mode() looks at the ordinary
    // endless mode and not at whether the level allows the unrestricted run.
    if (mode == Mode::UNRESTRICTED_ENDLESS)
        return levels.progress().has_unlocked_endless_mode() && levels.has_level_unrestricted_endless_mode(level);
    GameModePanel* panel = get_panel_for_mode(mode);
    return panel && panel->can_select_game_mode(level, int(current_level_index));
}

// Brings the mode in line with what the level offers. A refused mode is kept in desired_mode and
// NORMAL takes its place. With HARD chosen, a level without HARD shows NORMAL, and the next level
// that has it goes back to HARD, so browsing does not lose the player's choice.
void LevelSelectPanel::update_game_mode_dropdown() {
    const Levels& levels = services_.get<Levels>();
    const LevelType level = current_level_type();
    for (Mode m : PANEL_MODES) {
        const bool selectable = get_panel_for_mode(m)->can_select_game_mode(level, int(current_level_index));
        dropdown_->set_mode_disabled(m, !selectable);
        if (!selectable && current_mode == m) {
            // NORMAL is the fallback itself, so a refused NORMAL must not overwrite the remembered
            // wish.
            if (current_mode != Mode::NORMAL) desired_mode = current_mode;
            current_mode = Mode::NORMAL;
        }
    }
    // The loop above does not cover this mode, as it is not in PANEL_MODES. The nearest substitute
    // is ENDLESS, and NORMAL if the level has no endless mode at all.
    if (current_mode == Mode::UNRESTRICTED_ENDLESS && !levels.has_level_unrestricted_endless_mode(level)) {
        desired_mode = Mode::UNRESTRICTED_ENDLESS;
        current_mode = levels.has_level_endless_mode(level) ? Mode::ENDLESS : Mode::NORMAL;
    }
    // A mode refused just above fails can_select() as well, so this cannot undo the fallback; it
    // succeeds when the present level offers the remembered mode again.
    if (desired_mode != current_mode && can_select(desired_mode)) current_mode = desired_mode;
    // The dropdown has no item for the unrestricted run and would ignore it, leaving the previous
    // selection in place, so ENDLESS is shown instead.
    dropdown_->set_selected_game_mode(current_mode == Mode::UNRESTRICTED_ENDLESS ? Mode::ENDLESS : current_mode);
}

// The two endless modes keep separate records. In other modes, and before a first record, best
// stays 0 and the line is hidden.
void LevelSelectPanel::update_subtitle() {
    const CampaignProgress& p = services_.get<Levels>().progress();
    std::int64_t best = 0;
    if (current_mode == Mode::ENDLESS) best = p.get_best_wave_reached_for_endless_level(current_level_type());
    else if (current_mode == Mode::UNRESTRICTED_ENDLESS)
        best = p.get_best_wave_reached_for_unrestricted_endless_level(current_level_type());
    subtitle_->set_visible(best > 0);
    if (best > 0)
        subtitle_->set_text(
            engine::tr_format("ENDLESS_LEVEL_CURRENT_HIGHSCORE_WAVES", {{"waves_completed", std::to_string(best)}}));
}

// Replaces the map preview for the current level and mode. The new map is added hidden, filled
// with entities, fitted to the area and shown a physics frame later.
void LevelSelectPanel::create_level_preview() {
    if (Tiles* old = preview_.get()) old->queue_free();
    // Cleared at once, because the old map is only queued for deletion and the early returns below
    // would otherwise leave the handle on it.
    preview_ = nullptr;
    // Raised before the early returns, so that a pending show_preview_later() is cancelled even
    // when this level has no map to show.
    const std::uint64_t nonce = ++preview_nonce_;
    const LevelConfig& row = services_.get<Levels>().get_level_config(current_level_type());
    LevelMaps* maps = services_.find<LevelMaps>();
    if (!maps || !row.tiles || row.tiles->resource == engine::INVALID_OBJECT_ID) return;
    std::unique_ptr<Tiles> tiles = maps->instantiate(row.tiles->resource);
    if (!tiles) return;
    tiles->preview = true;
    tiles->portrait_layout = portrait_;
    // The makers build real Core and BuildPoint nodes marked as previews. They have to be in place
    // before generate_entities() is called below.
    tiles->entity_makers.core = [](const Tiles::CorePlan& plan) -> std::unique_ptr<engine::Node2D> {
        auto made = std::make_unique<Core>();
        made->set_position(plan.position);
        made->preview = true;
        return made;
    };
    tiles->entity_makers.build_point = [](const Tiles::BuildPointPlan& plan) -> std::unique_ptr<engine::Node2D> {
        auto made = std::make_unique<BuildPoint>();
        made->set_position(plan.position);
        made->coords = plan.coords;
        made->unlocked = plan.unlocked;
        made->build_point_type = plan.build_point_type == Tiles::BuildPointType::UNLOCKABLE
                                     ? BuildPoint::BuildPointType::UNLOCKABLE
                                     : BuildPoint::BuildPointType::NORMAL;
        made->set_enchant(plan.enchant);
        made->preview = true;
        return made;
    };
    auto* added = static_cast<Tiles*>(preview_container_->add_child(std::move(tiles)));
    added->set_visible(false);
    added->generate_entities(current_mode);
    preview_ = added;

    engine::Rect2 bounds = added->get_bounds();
    Vec2 map_size = bounds.size;
    // A turned map swaps its width and height on screen, so a map of 2560 by 1280 is fitted as
    // 1280 by 2560.
    if (added->flip_rotation != 0.0f) std::swap(map_size.x, map_size.y);
    Vec2 area = preview_container_->get_size();
    // Before the first layout the container may have no size yet, so its minimum size is used
    // instead.
    if (area.x <= 0 || area.y <= 0) area = preview_container_->get_combined_minimum_size();
    // The smaller ratio fits the whole map without distorting it: a map of 2560 by 1280 in an area
    // of 960 by 640 gives 0.375 and 0.5, so 0.375. A map without extent keeps scale 1, which
    // avoids a division by zero.
    const float scale = (map_size.x > 0 && map_size.y > 0) ? std::min(area.x / map_size.x, area.y / map_size.y) : 1.0f;
    Vec2 offset = (added->tile_center_offset * -128.0f).rotated(added->flip_rotation);
    if (added->flip_rotation != 0.0f) offset.x -= 128.0f;
    added->set_scale({scale, scale});
    // The offset is in unscaled map units and is scaled here, while the area is already in screen
    // units. Unrotated, a tile_center_offset of (2, 1) gives (-256, -128); at scale 0.5 in an area
    // of 960 by 640 the position is (480 - 128, 320 - 64), or (352, 256).
    added->set_position(area * 0.5f + offset * scale);
    preview_task_ = show_preview_later(nonce);
}

engine::Task<> LevelSelectPanel::show_preview_later(std::uint64_t nonce) {
    co_await engine::next_physics_frame();
    // Another preview may have been made while this one waited. With quick steps from level to
    // level, each older task finds a higher number and leaves the new map to its own task.
    if (nonce != preview_nonce_) co_return;
    if (Tiles* tiles = preview_.get()) tiles->set_visible(true);
}

void LevelSelectPanel::update_leaderboard() {
    const Levels& levels = services_.get<Levels>();
    const LevelType level = current_level_type();
    if (current_mode == Mode::HARD || current_mode == Mode::TOKEN_LIMIT || !levels.has_speedrun_leaderboard(level)) {
        // The board keeps its last rows and is merely dimmed, as update() is not called for a mode
        // or level without a board.
        leaderboard_->set_modulate(Color(1, 1, 1, DIMMED));
        return;
    }
    leaderboard_->set_modulate(Color(1, 1, 1, 1));
    leaderboard_->update(level, current_mode);
}

void LevelSelectPanel::update_panels() {
    GameModePanel* shown = get_panel_for_mode(current_mode);
    // Compares panels, not keys, so the endless panel is shown for UNRESTRICTED_ENDLESS too. If no
    // panel is found, they are all hidden.
    for (const auto& [mode, panel] : panels_) panel->set_visible(panel.get() == shown);
    if (shown) shown->update_goals(current_level_type(), current_mode);
}

bool LevelSelectPanel::can_start() const {
    // The unrestricted run lifts the token limits, so the endless panel, which would check them,
    // is not asked.
    if (current_mode == Mode::UNRESTRICTED_ENDLESS) return true;
    GameModePanel* panel = get_panel_for_mode(current_mode);
    return panel && panel->can_start_game(current_level_type());
}

void LevelSelectPanel::update_start_button() {
    if (can_start()) {
        start_button_->enable();
        start_tooltip_->disable();
        return;
    }
    start_button_->disable();
    start_tooltip_->enable();
    GameModePanel* panel = get_panel_for_mode(current_mode);
    // A panel's own reason takes precedence, and without one the general text is used.
    std::optional<std::string> own = panel ? panel->get_start_game_disabled_tooltip_text() : std::nullopt;
    start_tooltip_label_->set_text(own ? *own : engine::tr("START_GAME_DISABLED_TOOLTIP"));
}

// Leaves the goal panels alone: choose_mode() has already updated them, and toggle_unrestricted()
// stays on the same panel, which dims its requirements itself. The arrows and title depend on the
// level and need no redraw.
void LevelSelectPanel::refresh_after_mode_change() {
    update_leaderboard();
    update_start_button();
    update_subtitle();
    create_level_preview();
}

void LevelSelectPanel::choose_mode(Mode mode) {
    // An explicit choice replaces the remembered wish as well; otherwise the next redraw could
    // switch back to the old mode.
    current_mode = desired_mode = mode;
    services_.get<Levels>().progress().last_played_mode = mode;
    update_panels();
    // Picking ENDLESS in the dropdown means the run with limits, so the box starts unticked.
    if (mode == Mode::ENDLESS) endless_panel_->update_unrestricted_checkbox(current_level_type(), false);
    refresh_after_mode_change();
}

// Called from the tick box's own signal, so the box already shows the new state and is not set
// again.
void LevelSelectPanel::toggle_unrestricted(bool enabled) {
    const Mode mode = enabled ? Mode::UNRESTRICTED_ENDLESS : Mode::ENDLESS;
    current_mode = desired_mode = mode;
    services_.get<Levels>().progress().last_played_mode = mode;
    refresh_after_mode_change();
}

void LevelSelectPanel::press_start() {
    // Checked again here because the method can be called without the button, whose disabled state
    // would otherwise be the sole guard.
    if (!can_start()) return;
    // Until a dialog host listens, the request is only written down.
    if (!start_requested.has_listeners())
        engine::log_info("Level select: start level " + std::to_string(current_level_index) + " in " +
                         std::string(mode_name(current_mode)) + " asked, but no dialog host listens");
    start_requested.emit(current_level_index, current_mode);
}

void LevelSelectPanel::press_close() {
    if (!close_requested.has_listeners()) engine::log_info("Level select: close asked, but no dialog host listens");
    close_requested.emit(true);
}
