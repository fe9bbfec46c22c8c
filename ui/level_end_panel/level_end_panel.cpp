/*
 * Shows how a run ended: a title, reward rows, token totals, the damage per source and two
 * buttons. The constructor builds the widgets, and rearranges them in portrait. The result has to
 * be in place before _ready(), which fills the widgets from did_win, rewards and outcome and
 * starts the entrance. After that the rows drive the rest: the last one to appear starts the
 * counting of the totals. The buttons change nothing themselves; they emit requests for a host to
 * act on.
 */
#include "ui/level_end_panel/level_end_panel.h"

#include <algorithm>

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/levels.h"
#include "ui/dialog_widgets.h"
#include "ui/level_end_panel/damage_meter_list.h"
#include "ui/level_end_panel/input_output_item.h"
#include "ui/level_end_panel/token_reward_item.h"
#include "ui/main_theme.h"
#include "ui/project_button.h"
#include "ui/project_colors.h"
#include "utilities/services.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LevelEndPanel)

using engine::Color;
using engine::Variant;
using engine::VariantMap;

void LevelEndPanel::bind_properties(engine::ClassBuilder<LevelEndPanel>& b) {
    b.property("did_win", &LevelEndPanel::did_win);
    // Writing parses the map into typed rewards and reports success even if entries were dropped,
    // since read_rewards() skips bad ones with a warning. Reading builds a map again.
    b.property(
        "rewards",
        [](LevelEndPanel& p, const Variant& v) {
            p.rewards = read_rewards(v.as_map());
            return true;
        },
        [](const LevelEndPanel& p) { return Variant(p.rewards.to_variant()); });
    // The level travels as an object id. Reading gives back the id that was set, even when no
    // level was found under it.
    b.property(
        "level",
        [](LevelEndPanel& p, const Variant& v) {
            p.set_level(static_cast<engine::ObjectId>(v.to_int()));
            return true;
        },
        [](const LevelEndPanel& p) { return Variant(std::int64_t(p.level_id_)); });
}

namespace {
constexpr int ROW_SEPARATION = 22;

// The button is handed to the parent, which owns it from then on; the returned pointer is only
// borrowed.
ProjectButton* make_button(engine::Node* parent, const char* name, const std::string& text, Color color) {
    auto scene = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    scene->set_text(text);
    scene->set_name(name);
    auto* b = static_cast<ProjectButton*>(parent->add_child(std::move(scene)));
    b->set_custom_minimum_size({300, 84});
    b->add_theme_font_size_override("font_size", 40);
    b->get_background()->add_theme_stylebox_override("panel", DialogWidgets::flat(color, 14, 0));
    b->get_hover_background()->add_theme_stylebox_override(
        "panel", DialogWidgets::flat(ProjectColors::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 14, 0));
    return b;
}

// A spring that drops a wrapped element from `height` above into place.
void drop_in(engine::MarginContainer* wrapper, double delay) {
    const engine::Handle<engine::MarginContainer> target(wrapper);
    // The two margins cancel out: an offset of 100 gives -100 on top and 100 below. The wrapper
    // keeps its height, so the content moves up without shifting its neighbours.
    auto set = [target](double offset) {
        if (engine::MarginContainer* m = target.get()) {
            m->add_theme_constant_override("margin_top", int(-offset));
            m->add_theme_constant_override("margin_bottom", int(offset));
        }
    };
    set(100.0);
    // The offset of 100 has already been applied, so during the delay the element waits above its
    // place and does not jump there when the spring starts.
    Spring::create({.add_to = wrapper,
                    .animated_callback = [set](const AnimatedValue& v) { set(v.c[0]); },
                    .start = 100.0,
                    .target = 0.0,
                    .stiffness = 100.0,
                    .damping = 10.0,
                    .delay = delay});
}

// Makes the control transparent right away, not just when the transition starts, so it does not
// show during the delay.
void fade_in(engine::Control* control, double duration, double delay) {
    control->set_modulate(Color(1, 1, 1, 0));
    Transition::create({.add_to = control, .animated_node = {engine::Handle<engine::Object>(control)},
                        .animated_prop = "modulate:a", .start = 0.0, .target = 1.0, .duration = duration,
                        .delay = delay});
}
} // namespace

engine::VariantMap LevelEndPanel::RestartRequest::route_props() const {
    VariantMap props;
    // Enums are stored as integers so that they fit in a variant, and the mode sits one level
    // deeper, inside level_props.
    props.set("level_type", std::int64_t(level_type));
    props.set("level_props", VariantMap{{"mode", std::int64_t(mode)}});
    props.set("scenario_time_scale", scenario_time_scale);
    return props;
}

// Reads loosely typed data without giving up on it: missing fields get defaults, and what cannot
// be used is logged and passed over, so one bad entry does not cost the player the others.
LevelRewards LevelEndPanel::read_rewards(const VariantMap& data) {
    LevelRewards out;
    // Kept in a named value because the loop walks the array inside it.
    const Variant items = data.get("reward_items", Variant());
    for (const Variant& entry : items.as_array()) {
        if (entry.type() != Variant::Type::MAP) {
            engine::log_warning("Level end: a reward row that is not a record is skipped");
            continue;
        }
        const VariantMap& row = entry.as_map();
        RewardItem item;
        item.title = row.get("title", "").to_string();
        const Variant title_data = row.get("title_data", VariantMap{});
        for (const auto& [key, value] : title_data.as_map()) item.title_data[key] = value.to_string();
        item.input_text = row.has("input_text") ? row.get("input_text", "").to_string() : "";
        item.input_icon = row.has("input_icon") ? row.get("input_icon", "").to_string() : "";
        // Stays unset without the key, and fill_rewards() then uses white.
        if (const Variant* tint = row.find("input_modulate")) item.input_modulate = tint->to_color(Color(1, 1, 1, 1));
        item.token_count = row.get("token_count", 0).to_int();
        if (const Variant* kind = row.find("token_type")) {
            // An unknown kind does not drop the row: it is kept with its title and count, but has
            // no token icon and adds no total.
            item.token_type = Tokens::type_from_name(kind->to_string());
            if (!item.token_type)
                engine::log_warning("Level end: reward row '" + item.title + "' names no token kind '" +
                                    kind->to_string() + "'");
        }
        // Left unset when absent, which is different from false: fill_rewards() then decides by
        // the mode.
        if (const Variant* only = row.find("input_only")) item.input_only = only->to_bool();
        out.reward_items.push_back(std::move(item));
    }
    const Variant totals = data.get("total_tokens", VariantMap{});
    for (const auto& [name, amount] : totals.as_map()) {
        // Totals are read as given and not added up from the rows.
        if (auto kind = Tokens::type_from_name(name)) out.set_total(*kind, amount.to_int());
        else engine::log_warning("Level end: total of an unknown token kind '" + name + "' is skipped");
    }
    return out;
}

// Copies what the dialog needs into outcome, so that the title and the restart request do not go
// back to the level. The damage meter is the exception, as it is referred to and not copied.
void LevelEndPanel::set_level(engine::ObjectId level_id) {
    level_id_ = level_id;
    Level* level = engine::object_cast<Level>(engine::object_from_id(level_id));
    if (!level) {
        engine::log_warning("Level end: no level to read the outcome from; showing it as a normal run");
        // Clears an earlier outcome, so a failed lookup does not leave the data of another level
        // on show.
        outcome.reset();
        return;
    }
    Outcome o;
    o.level = level->level;
    o.mode = level->mode;
    o.got_new_endless_highscore = level->got_new_endless_highscore;
    if (SpawnManager* sm = level->get_spawn_manager()) o.waves_completed = sm->waves_completed;
    if (DamageComponent* meter = level->get_global_damage_component()) o.damage_component = meter;
    // Scenario data belongs to the player node above the level. Under any other parent both fields
    // keep their defaults, and an empty scenario name counts as none.
    if (auto* player = dynamic_cast<LevelPlayer*>(level->get_parent())) {
        if (!player->scenario.empty()) o.scenario = player->scenario;
        o.scenario_time_scale = player->scenario_time_scale;
    }
    outcome = std::move(o);
}

// The time over which the rows appear grows by an eighth of a second per row within limits: 1 row
// gives 0.25, 4 rows give 0.5, and 8 or more give 1.0.
double LevelEndPanel::reward_spread(size_t rows) { return std::clamp(double(rows) * 0.125, 0.25, 1.0); }

// Spaces the rows evenly from first to last. With 5 rows the spread is 0.625, so index 2 comes
// 0.3125 after the first and index 4 comes 0.625 after it. A single row divides by 1 instead of 0.
double LevelEndPanel::reward_delay(size_t i, size_t rows) {
    const double last = rows > 1 ? double(rows - 1) : 1.0;
    return FIRST_ROW_DELAY + reward_spread(rows) * double(i) / last;
}

LevelEndPanel::LevelEndPanel(Services& services, std::optional<bool> portrait) : services_(services) {
    set_name("LevelEndPanel");
    set_process_mode(ProcessMode::ALWAYS);
    // An explicit choice wins over the window manager. This must be settled before build_layout(),
    // which reads portrait_ for the scroll container, the column direction and the grid.
    if (portrait) portrait_ = *portrait;
    else if (WindowManager* wm = services.find<WindowManager>()) portrait_ = wm->is_portrait();
    build_layout();
    if (portrait_) apply_portrait_layout();
}

void LevelEndPanel::build_layout() {
    using C = ProjectColors;
    set_theme(MainTheme::get());
    add_theme_stylebox_override("panel", DialogWidgets::flat(C::DARK_BACKGROUND, 28, 0));
    // Portrait: everything is one column that scrolls.
    engine::Node* holder = this;
    if (portrait_) {
        auto* scroll = DialogWidgets::named<engine::ScrollContainer>(this, "PortraitScroll");
        scroll->set_horizontal_scroll_mode(engine::ScrollContainer::ScrollMode::DISABLED);
        holder = scroll;
    }
    auto* margin = DialogWidgets::margins(holder, "Margin", 48);
    margin->set_h_size_flags(SIZE_EXPAND_FILL);
    columns_ = DialogWidgets::box(margin, "Columns", portrait_, 56);

    main_column_ = DialogWidgets::box(columns_.get(), "MainColumn", true, 24);
    main_column_->set_h_size_flags(SIZE_EXPAND_FILL);
    // The title sits in a margin container of its own, because drop_in() moves an element by
    // changing its wrapper's margins. The damage title below has one for the same reason.
    title_drop_ = DialogWidgets::margins(main_column_.get(), "TitleDrop", 0);
    title_container_ = DialogWidgets::box(title_drop_.get(), "TitleContainer", true, 4);
    title_ = DialogWidgets::label(title_container_.get(), "Title", "", 76, C::FOREGROUND);
    subtitle_ = DialogWidgets::label(title_container_.get(), "Subtitle", "", 36, C::SUBTLE_FOREGROUND);

    rewards_panel_ = DialogWidgets::box(main_column_.get(), "RewardsPanel", true, 18);
    scroll_area_ = DialogWidgets::named<engine::ScrollContainer>(rewards_panel_.get(), "ScrollArea");
    scroll_area_->set_horizontal_scroll_mode(engine::ScrollContainer::ScrollMode::DISABLED);
    scroll_content_ = DialogWidgets::box(scroll_area_.get(), "ScrollContent", true, 0);
    scroll_content_->set_h_size_flags(SIZE_EXPAND_FILL);
    input_outputs_ = DialogWidgets::named<engine::GridContainer>(scroll_content_.get(), "InputOutputs");
    input_outputs_->set_columns(portrait_ ? 2 : 1);
    input_outputs_->add_theme_constant_override("v_separation", ROW_SEPARATION);
    input_outputs_->add_theme_constant_override("h_separation", 40);
    input_outputs_->set_mouse_filter(MouseFilter::IGNORE);
    no_rewards_label_ = DialogWidgets::label(rewards_panel_.get(), "NoRewardsLabel", engine::tr("NO_REWARDS"), 34,
                                             C::SUBTLE_FOREGROUND);
    rewards_title_ = DialogWidgets::label(rewards_panel_.get(), "RewardsTitle", engine::tr("TOTAL_REWARDS"), 34,
                                          C::SUBTLE_FOREGROUND);
    total_rewards_container_ = DialogWidgets::box(rewards_panel_.get(), "TotalRewardsContainer", true, 0);
    total_rewards_ = DialogWidgets::box(total_rewards_container_.get(), "TotalRewards", false, 36);

    side_panel_ = DialogWidgets::box(columns_.get(), "DamageSidePanel", true, 0);
    damage_section_ = DialogWidgets::box(side_panel_.get(), "DamageSection", true, 18);
    damage_title_drop_ = DialogWidgets::margins(damage_section_.get(), "DamageTitleDrop", 0);
    damage_title_ = DialogWidgets::label(damage_title_drop_.get(), "DamageTitle", engine::tr("DAMAGE_DEALT"), 40,
                                         C::FOREGROUND);
    damage_list_ = static_cast<DamageMeterList*>(damage_section_->add_child(std::make_unique<DamageMeterList>()));

    // Built after the rewards, which makes the buttons the last child of the main column;
    // apply_portrait_layout() has to fit the damage section in above them.
    auto* buttons = DialogWidgets::box(main_column_.get(), "Buttons", false, 24);
    restart_button_ = make_button(buttons, "RestartButton", engine::tr("RESTART"), ColorUtils::lightened(C::BACKGROUND, 0.12));
    upgrades_button_ = make_button(buttons, "UpgradesButton", engine::tr("UPGRADES"), C::SUCCESS_BACKGROUND);
}

void LevelEndPanel::apply_portrait_layout() {
    // One scrolling column: the damage moves under the rewards, the rows form two columns.
    set_custom_minimum_size({900, 0});
    // Widens only the sides. Top and bottom stay at 48, and fit_portrait_height() counts on that.
    if (auto* margin = dynamic_cast<engine::MarginContainer*>(find_child("Margin"))) {
        margin->add_theme_constant_override("margin_left", 80);
        margin->add_theme_constant_override("margin_right", 80);
    }
    // The section moves out on the next line, so the side panel would be an empty column.
    side_panel_->set_visible(false);
    damage_section_->reparent(main_column_.get());
    // Reparenting puts the section last, below the buttons. With the title at index 0 and the
    // rewards at 1, this moves it to 2 and pushes the buttons down.
    main_column_->move_child(damage_section_.get(), rewards_panel_->get_index() + 1);
    for (engine::Label* l : {title_.get(), subtitle_.get(), rewards_title_.get(), damage_title_.get()})
        l->set_horizontal_alignment(engine::HorizontalAlignment::LEFT);
}

void LevelEndPanel::_ready() {
    restart_button_->short_pressed.connect([this] { press_restart(); }, this);
    upgrades_button_->short_pressed.connect([this] { press_upgrades(); }, this);
    // Connected before the rows are made, so that the layout they cause already updates the scroll
    // height.
    scroll_content_->resized.connect([this] { update_scroll_height(); }, this);
    if (outcome && outcome->damage_component) damage_list_->damage_component = outcome->damage_component;
    fill_title();
    fill_rewards();
    // Fitted once for the content just filled in, then again whenever the column's minimum size
    // changes, for example when the rewards title is revealed.
    if (portrait_) {
        fit_portrait_height();
        columns_->minimum_size_changed.connect([this] { fit_portrait_height(); }, this);
    }
    start_entrance();
}

void LevelEndPanel::fit_portrait_height() {
    // As tall as the column, up to the screen less a margin; past that it scrolls.
    const float screen = get_parent_area_size().y;
    // The 96 is the margin of 48 above plus 48 below the column. On a screen 1280 high the limit
    // is 1200: a column of 900 gives 996, while one of 1500 is held at 1200 and scrolls.
    const float content = columns_->get_combined_minimum_size().y + 96.0f;
    set_custom_minimum_size({900, std::min(content, screen - 80)});
}

void LevelEndPanel::update_scroll_height() {
    const float rows_height = input_outputs_->get_combined_minimum_size().y;
    // The area is as tall as its rows until they reach MAX_SCROLL_HEIGHT; further rows are reached
    // by scrolling.
    scroll_area_->set_custom_minimum_size({0, std::min(rows_height, float(MAX_SCROLL_HEIGHT))});
}

void LevelEndPanel::fill_title() {
    const Mode mode = shown_mode();
    Levels* levels = services_.find<Levels>();
    // An endless run is measured in waves, so did_win plays no part in this branch.
    if (Levels::is_any_endless_mode(mode)) {
        const int waves = outcome ? outcome->waves_completed : 0;
        title_->set_text(engine::tr_format("COMPLETED_WAVES", {{"waves_completed", std::to_string(waves)}}));
        title_->add_theme_color_override("font_color", ProjectColors::FOREGROUND);
        if (outcome && outcome->got_new_endless_highscore) {
            subtitle_->set_text(engine::tr("ENDLESS_LEVEL_NEW_HIGHSCORE"));
            subtitle_->add_theme_color_override("font_color", ProjectColors::SUCCESS_FOREGROUND);
            subtitle_->set_visible(true);
        } else {
            // Stays 0 when the Levels service or the outcome is missing, and a best of 0 hides the
            // subtitle below. The two endless modes keep separate records.
            std::int64_t best = 0;
            if (levels && outcome) {
                const CampaignProgress& p = levels->progress();
                best = Levels::is_unrestricted_endless_mode(mode)
                           ? p.get_best_wave_reached_for_unrestricted_endless_level(outcome->level)
                           : p.get_best_wave_reached_for_endless_level(outcome->level);
            }
            subtitle_->set_text(
                engine::tr_format("ENDLESS_LEVEL_CURRENT_HIGHSCORE", {{"waves_completed", std::to_string(best)}}));
            subtitle_->set_visible(best > 0);
        }
        return;
    }
    title_->set_text(engine::tr(did_win ? "LEVEL_COMPLETED" : "LEVEL_ENDED"));
    title_->add_theme_color_override("font_color",
                                     did_win ? ProjectColors::SUCCESS_FOREGROUND : ProjectColors::FAIL_FOREGROUND);
    subtitle_->set_visible(false);
}

void LevelEndPanel::fill_rewards() {
    // Empties both containers first, so a second call replaces the content instead of adding to
    // it. The children are listed before removal because removing them changes children().
    for (engine::Node* parent : {static_cast<engine::Node*>(input_outputs_.get()), static_cast<engine::Node*>(total_rewards_.get())}) {
        std::vector<engine::Node*> old;
        for (const auto& child : parent->children()) old.push_back(child.get());
        for (engine::Node* child : old) parent->remove_child(child);
    }
    // These entries refer to widgets that were just removed.
    token_reward_items.clear();

    const Mode mode = shown_mode();
    const bool endless = Levels::is_any_endless_mode(mode);
    const size_t n = rewards.reward_items.size();
    for (size_t i = 0; i < n; ++i) {
        const RewardItem& item = rewards.reward_items[i];
        // Values such as enemy names are keys of their own; text passes through.
        engine::Placeholders data;
        for (const auto& [key, value] : item.title_data) data.emplace_back(key, engine::tr(value));
        auto row = std::make_unique<InputOutputItem>();
        row->title = engine::tr_format(item.title, data);
        // A row that does not say gets the mode's rule: in endless modes it shows only what was
        // achieved, without arrow and tokens.
        row->input_only = item.input_only.value_or(endless);
        row->input_text = item.input_text;
        row->input_icon = item.input_icon;
        row->input_modulate = item.input_modulate.value_or(Color(1, 1, 1, 1));
        row->output_text = std::to_string(item.token_count);
        row->output_icon = item.token_type;
        row->animation_delay = reward_delay(i, n);
        row->index = int(i);
        // Added once the fields are set, since the row reads them when it becomes ready.
        auto* added = static_cast<InputOutputItem*>(input_outputs_->add_child(std::move(row)));
        added->appeared.connect([this, i] { on_row_appeared(int(i)); }, this);

        // Artifacts and rows without a known kind are listed but get no total.
        if (!item.token_type || *item.token_type == Tokens::Types::ARTIFACT) continue;
        const Tokens::Types kind = *item.token_type;
        // One total per kind, in the order in which kinds first turn up: rows of kinds A, B, A
        // make two totals, A and B.
        const bool known = std::any_of(token_reward_items.begin(), token_reward_items.end(),
                                       [kind](const auto& entry) { return entry.first == kind; });
        if (known) continue;
        auto big = std::make_unique<TokenRewardItem>(kind);
        // The counter gets its final figure here, but the counting itself starts in
        // count_totals_up().
        big->total_value = rewards.total_of(kind);
        auto* made = static_cast<TokenRewardItem*>(total_rewards_->add_child(std::move(big)));
        token_reward_items.emplace_back(kind, made);
    }

    // Artifacts are left out here as well, so a run that earned nothing else hides the totals.
    std::int64_t sum = 0;
    for (const auto& [kind, amount] : rewards.total_tokens)
        if (kind != Tokens::Types::ARTIFACT) sum += amount;
    total_rewards_container_->set_visible(sum > 0);
    input_outputs_->set_visible(n > 0);
    // Shown only if there is neither a row nor a total. Endless modes do not show it at all.
    no_rewards_label_->set_visible(sum == 0 && n == 0 && !endless);
    // In portrait the damage shares the single column with the rewards and is shown only when
    // there are totals.
    if (portrait_) damage_section_->set_visible(sum > 0);
    // Hidden for now; count_totals_up() reveals it once the last row has appeared.
    rewards_title_->set_visible(false);
    update_scroll_height();
}

void LevelEndPanel::on_row_appeared(int index) {
    // Waits for the highest index, which is enough because reward_delay() grows with the index.
    // With 3 rows only index 2 passes. Without rows this is not called and no counting starts.
    if (size_t(index) + 1 != rewards.reward_items.size()) return;
    totals_task_ = count_totals_up();
}

engine::Task<> LevelEndPanel::count_totals_up() {
    rewards_title_->set_visible(true);
    // Starts at 0.35 and lasts 0.15, so the title is fully visible at 0.5, when the first total
    // begins to count.
    fade_in(rewards_title_.get(), 0.15, 0.35);
    // One wait per total, counted from the moment the last row appeared.
    double waited = 0.0;
    for (size_t j = 0; j < token_reward_items.size(); ++j) {
        // Start times are 0.5, 0.6, 0.7 and so on. Subtracting the time already waited makes the
        // single waits 0.5, then 0.1 each.
        const double at = 0.5 + 0.1 * double(j);
        co_await engine::wait_seconds(at - waited, true);
        waited = at;
        // The widget may have gone during the wait, so its handle is tested at this point and not
        // before.
        if (TokenRewardItem* item = token_reward_items[j].second.get())
            item->add_value(rewards.total_of(token_reward_items[j].first));
    }
}

void LevelEndPanel::start_entrance() {
    fade_in(title_.get(), 0.25, 0.0);
    drop_in(title_drop_.get(), 0.0);
    fade_in(damage_title_.get(), 0.25, 0.25);
    // The drop begins 0.1 before the fade above it, so the damage title is already moving when it
    // becomes visible.
    drop_in(damage_title_drop_.get(), 0.15);
    fade_in(no_rewards_label_.get(), 0.5, 0.25);
    fade_in(rewards_panel_.get(), 0.5, 0.25);
}

// Gives the rows in the order of rewards.reward_items, as fill_rewards() adds them.
std::vector<InputOutputItem*> LevelEndPanel::get_reward_rows() const {
    std::vector<InputOutputItem*> out;
    for (const auto& child : input_outputs_->children())
        if (auto* row = dynamic_cast<InputOutputItem*>(child.get())) out.push_back(row);
    return out;
}

void LevelEndPanel::press_restart() {
    RestartRequest request;
    // The stored outcome comes first, as it describes the run on show whatever level is active
    // now. The fallback knows only level and mode, and with neither the request keeps its
    // defaults.
    if (outcome) {
        request.level_type = outcome->level;
        request.mode = outcome->mode;
        request.scenario = outcome->scenario;
        request.scenario_time_scale = outcome->scenario_time_scale;
    } else if (Level* level = Level::get_active_level()) {
        request.level_type = level->level;
        request.mode = level->mode;
    }
    // Until a dialog host listens, the request is only written down.
    if (!restart_requested.has_listeners())
        engine::log_info("Level end: restart " + std::string(level_type_name(request.level_type)) + " " +
                         std::string(mode_name(request.mode)) + " asked, but no dialog host listens");
    // Emitted in either case; without listeners the log line is the only effect.
    restart_requested.emit(request);
}

void LevelEndPanel::press_upgrades() {
    if (!upgrades_requested.has_listeners())
        engine::log_info("Level end: the upgrade tree asked, but no dialog host listens");
    upgrades_requested.emit();
}
