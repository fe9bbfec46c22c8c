/*
 * Builds the level's on-screen display as a tree of named controls, then binds those controls to
 * the level's state and events. _ready fixes the orientation, builds the landscape tree,
 * rearranges it for portrait, fits it to the view and wires it to the level once that is ready.
 * Later steps find their nodes through the name map that build fills, so a renamed node must be
 * renamed at each lookup. The layer's scale and the size of the Screen node are set together in
 * fit_to_view, and the gem wallet's place and the map's area are derived from them. After wiring,
 * signals drive the counters, buttons and panels, while the physics step just shakes the survive
 * banner.
 */
#include "ui/hud/level_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "engine/text/translation.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/v_box_container.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/gem_stash/gem_stash_look.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "ui/hud/boss_health_bar.h"
#include "ui/hud/mobile_auto_start_wave_icon.h"
#include "ui/hud/start_wave_button.h"
#include "ui/hud/tower_stats.h"
#include "ui/hud/tower_stats_panel_link.h"
#include "ui/hud/wave_progress_bar.h"
#include "ui/level_challenge_panel/level_challenge_panel.h"
#include "ui/main_theme.h"
#include "ui/project_button.h"
#include "ui/project_colors.h"
#include "ui/time_challenge/time_challenge_panel.h"
#include "ui/tooltip.h"
#include "utilities/build.h"
#include "utilities/input_actions.h"
#include "utilities/services.h"
#include "utilities/upgrade_values.h"
#include "utilities/window_manager.h"
#include "varrow_kit/safe_margin_container.h"

ENGINE_REGISTER_CLASS(LevelHud)

using engine::Control;
using engine::Vec2;
using C = ProjectColors;

namespace {

// Falls back to landscape when there are no services or no window manager, so the display can
// still be built without them.
bool window_is_portrait() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}

// Counts as not mobile when no build information is registered. The answer decides which buttons
// show, how the start button reacts to presses and whether the replay button may appear.
bool mobile() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

// The hover handler and the physics step both recognise the shaking state by this prefix at the
// start of the label's text. The markup made in shaking_survive_text must therefore go on
// beginning with it, or the shake stops and hovering no longer switches back to the plain word.
constexpr const char* SHAKE_PREFIX = "[shake";
/// The banner's shake: times per second and how far (the markup's rate and level).
constexpr double SURVIVE_SHAKE_RATE = 15.0;
constexpr double SURVIVE_SHAKE_PIXELS = 2.0;

// The word is translated at the time of the call and wrapped in the tag. The rate in the tag is
// the same number as SURVIVE_SHAKE_RATE, which drives the movement in _physics_process; the two
// are separate literals and have to be changed together.
std::string shaking_survive_text() {
    return "[shake rate=15.0 level=20 connected=1]" + engine::tr("SURVIVE") + "[/shake]";
}

// Gives a button its three rounded backgrounds: the resting one, the hover tint and the stronger
// toggle tint (0.55 against 0.35 opacity), so a pressed toggle stays distinct from a hovered one.
// The size is a minimum, so a container may still make the button larger.
void style_button(ProjectButton& b, Vec2 size) {
    b.set_custom_minimum_size(size);
    b.get_background()->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(C::DARK_BACKGROUND, 14));
    b.get_hover_background()->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(C::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 14));
    b.get_toggle_background()->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(C::HIGHLIGHTED_FOREGROUND.with_alpha(0.55f), 14));
}

} // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the source
// for each later display. The default is created on the first call.
LevelHud::LastPlayedScenario& LevelHud::last_played_scenario() {
    // The level end writes each development run as the last play-through of its level and
    // mode; the button replays that file when there is one.
    static LastPlayedScenario source = [](LevelType level, Mode mode) -> std::optional<ScenarioRecord> {
        const std::string name = ScenarioLoader::get_scenario_filename(level_type_name(level), mode);
        // A missing file is an ordinary case and yields no record, which leaves the display
        // without a replay button.
        if (!engine::user_files::exists(ScenarioLoader::path() + "/" + name)) return std::nullopt;
        return ScenarioLoader::load_scenario(name);
    };
    return source;
}

LevelHud::LevelHud() {
    set_name("LevelHud");
    layer = CANVAS_LAYER;
}

// Names the node, hands its ownership to the parent and files a handle under the same name. The
// raw pointer stays usable because the parent now owns the node. T must derive from Control to fit
// the map, and a second node with the same name would replace the first one in the map.
template <class T>
T* LevelHud::add_named(engine::Node* parent, const std::string& name, std::unique_ptr<T> node) {
    node->set_name(name);
    T* made = static_cast<T*>(parent->add_child(std::move(node)));
    named_[name] = engine::Handle<Control>(made);
    return made;
}

// Constructs the node from the given arguments and adds it at once. Nodes that need fields set
// before they join their parent are made by hand and passed to add_named instead.
template <class T, class... A>
T* LevelHud::make_named(engine::Node* parent, const std::string& name, A&&... args) {
    return add_named(parent, name, std::make_unique<T>(std::forward<A>(args)...));
}

// The map's transparent comparison lets a string_view be looked up without building a string. Null
// comes back for an unknown name and also when the handle no longer leads to a control, so callers
// that may run late have to check.
Control* LevelHud::get_named(std::string_view name) const {
    auto it = named_.find(name);
    return it == named_.end() ? nullptr : it->second.get();
}

// The typed getters look the node up by name and cast it, so they give null both for a missing
// node and for one of another type.
TowerStats* LevelHud::get_tower_stats() const { return engine::object_cast<TowerStats>(get_named("TowerStats")); }
StartWaveButton* LevelHud::get_start_wave_button() const {
    return engine::object_cast<StartWaveButton>(get_named("StartWaveButton"));
}
BossHealthBar* LevelHud::get_boss_health_bar() const {
    return engine::object_cast<BossHealthBar>(get_named("BossHealthBar"));
}
WaveProgressBar* LevelHud::get_wave_progress_bar() const {
    return engine::object_cast<WaveProgressBar>(get_named("WaveProgressBar"));
}
MobileAutoStartWaveIcon* LevelHud::get_mobile_auto_start_wave_icon() const {
    return engine::object_cast<MobileAutoStartWaveIcon>(get_named("MobileAutoStartWaveIcon"));
}

// These panels and the replay button are kept in handles instead of the name map. The handles stay
// empty until the matching set-up step has created the widget, and a level without that challenge
// leaves them empty.
LevelChallengePanel* LevelHud::get_level_challenge_panel() const { return level_challenge_panel_.get(); }
TimeChallengePanel* LevelHud::get_time_challenge_panel() const { return time_challenge_panel_.get(); }
ProjectButton* LevelHud::get_replay_button() const { return replay_button_.get(); }

void LevelHud::_ready() {
    // Decided once and before build, which reads it for the stats panel, the start button and the
    // wallet's offset. Later size changes rescale the layout but do not switch its orientation.
    portrait_ = portrait_override.value_or(window_is_portrait());
    build();
    // Must follow build, since it looks up and moves nodes that build has created.
    if (portrait_) apply_portrait_styles();
    // A first fit without a level: the wallet and the map's zoom are skipped because level_ is
    // still empty. connect_level places the wallet once the level is known.
    fit_to_view();
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) gui->size_changed.connect([this] { fit_to_view(); }, this);
    Level* level = Level::of(this);
    if (!level) {
        engine::log_warning("LevelHud: not inside a level; the display stays empty");
        return;
    }
    // Children are ready before their parent: the level's set-up runs after this.
    if (level->is_level_ready()) connect_level(*level);
    else level->set_up_finished.connect([this, level] { connect_level(*level); }, this, engine::CONNECT_ONE_SHOT);
}

// --- the layout -----------------------------------------------------------------------------------------

void LevelHud::build() {
    using F = Control::MouseFilter;
    // The layout's whole area: sized to the view by fit_to_view.
    auto* root = make_named<Control>(this, "Screen");
    root->set_theme(MainTheme::get());
    // With all anchors at the top left, the right and bottom offsets are simply the area's width
    // and height, which is how fit_to_view sizes it.
    root->set_anchors_and_offsets_preset(Control::LayoutPreset::TOP_LEFT);
    // The area covers the whole view, so it has to ignore the mouse for clicks between the widgets
    // to reach the map. The other large containers that span empty space do the same.
    root->set_mouse_filter(F::IGNORE);

    // The margins come first: on mobile builds the container adds the display's insets to them
    // as it enters the tree.
    auto safe_box = std::make_unique<SafeMarginContainer>();
    for (auto side : {Control::SIDE_LEFT, Control::SIDE_TOP, Control::SIDE_RIGHT, Control::SIDE_BOTTOM})
        safe_box->set_margin(side, SCREEN_MARGIN);
    auto* safe = add_named(root, "SafeMarginContainer", std::move(safe_box));
    safe->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    safe->set_mouse_filter(F::IGNORE);
    auto* screen = make_named<Control>(safe, "HudArea");
    screen->set_mouse_filter(F::IGNORE);

    // The area the map must fit into in portrait layout: all of it here.
    auto* area = make_named<Control>(screen, "MaxLevelArea");
    // In landscape this stays the full area inside the margins; apply_portrait_styles cuts the top
    // and bottom strips off it.
    area->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    area->set_mouse_filter(F::IGNORE);

    // Top left: the wave counter, the survive banner and the challenges.
    auto* top_left = make_named<engine::VBoxContainer>(screen, "TopLeft");
    top_left->set_anchors_and_offsets_preset(Control::LayoutPreset::TOP_LEFT);
    top_left->add_theme_constant_override("separation", 8);
    auto* wave = make_named<engine::Label>(top_left, "WaveLabel");
    wave->add_theme_font_size_override("font_size", 34);
    // The counters lie straight on the map, light tiles included: a dark shadow keeps them readable.
    const engine::Color counter_shadow = C::DARK_BACKGROUND.with_alpha(0.85f);
    wave->add_theme_color_override("font_shadow_color", counter_shadow);
    // The compact counter is built in both layouts but stays hidden in landscape.
    // update_wave_labels fills both counters, so showing one or the other needs no extra refresh.
    auto* small_box = make_named<engine::HBoxContainer>(top_left, "SmallWaveLabelContainer");
    small_box->set_visible(false);
    small_box->add_theme_constant_override("separation", 10);
    // The title has to stay the first child of this box: it is not in the name map, and
    // update_wave_labels reaches it as child 0.
    auto* small_title = small_box->make_child<engine::Label>();
    small_title->set_name("SmallWaveTitle");
    small_title->add_theme_font_size_override("font_size", 30);
    small_title->add_theme_color_override("font_color", C::SUBTLE_FOREGROUND);
    small_title->add_theme_color_override("font_shadow_color", counter_shadow);
    auto* small = make_named<engine::Label>(small_box, "SmallWaveLabel");
    small->add_theme_font_size_override("font_size", 30);
    small->add_theme_color_override("font_shadow_color", counter_shadow);
    auto* survive_box = make_named<engine::MarginContainer>(top_left, "SurviveLabelContainer");
    survive_box->set_margin(Control::SIDE_TOP, 6);
    survive_box->set_visible(false);
    auto* survive = make_named<engine::RichTextLabel>(survive_box, "SurviveLabel");
    survive->set_autowrap(false);
    survive->set_fit_content(true);
    survive->add_theme_font_size_override("normal_font_size", 34);
    // The label must take the mouse itself, because its mouse_entered signal switches the shaking
    // on and off.
    survive->set_mouse_filter(F::STOP);
    auto* challenge_margin = make_named<engine::MarginContainer>(top_left, "ChallengePanelMarginContainer");
    challenge_margin->set_margin(Control::SIDE_TOP, 4);
    auto* challenges = make_named<engine::VBoxContainer>(challenge_margin, "ChallengePanelContainer");
    challenges->add_theme_constant_override("separation", 8);

    // Top centre: the boss bar and the survive bar.
    auto* bars = make_named<engine::VBoxContainer>(screen, "Bars");
    bars->set_anchors_and_offsets_preset(Control::LayoutPreset::CENTER_TOP);
    // Growing to both sides keeps the bars centred on the anchor whatever their width.
    bars->set_h_grow_direction(Control::GrowDirection::BOTH);
    bars->set_mouse_filter(F::IGNORE);
    bars->add_theme_constant_override("separation", 10);
    // Under the row of the action buttons, clear of the counters on the left.
    bars->set_offset(Control::SIDE_TOP, 84);
    make_named<BossHealthBar>(bars, "BossHealthBar");
    make_named<WaveProgressBar>(bars, "WaveProgressBar");

    // Top right: the toggles, pause and the menu.
    auto* actions = make_named<engine::HBoxContainer>(screen, "ActionButtonsContainer");
    actions->set_anchors_and_offsets_preset(Control::LayoutPreset::TOP_RIGHT);
    // Growing towards the beginning keeps the row's right end on the margin while buttons are
    // shown, hidden or change their text.
    actions->set_h_grow_direction(Control::GrowDirection::BEGIN);
    actions->add_theme_constant_override("separation", 12);
    // Makes a toggle and appends it to the row, so the order of the calls is the order on screen.
    // Each one starts hidden, and connect_buttons later decides from the level, the platform and
    // the upgrades whether it shows.
    auto toggle = [&](const std::string& name, const char* key) {
        auto button = ProjectButton::Scene::instantiate({{"transparent_background", false}});
        button->set_text_key(key);  // texts hold their keys: a language switch redraws them
        button->set_toggle_mode(true);
        auto* b = add_named<ProjectButton>(actions, name, std::move(button));
        style_button(*b, {176, 64});
        b->set_visible(false);
        return b;
    };
    toggle("AutoStartWaveToggle", "AUTO_START_WAVE_TOGGLE");
    toggle("AutoShootToggle", "AUTO_SHOOT_TOGGLE");
    auto* auto_upgrade = toggle("AutoUpgradeToggle", "AUTO_UPGRADE_TOGGLE");
    auto* pause = toggle("PauseButton", "PAUSE_BUTTON");
    // Replaces the 176 by 64 minimum that the shared helper has just set with a square one.
    pause->set_custom_minimum_size({64, 64});
    auto menu_scene = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    menu_scene->set_text_key("MENU_BUTTON");
    auto* menu = add_named<ProjectButton>(actions, "MenuButton", std::move(menu_scene));
    style_button(*menu, {120, 64});

    // The auto-upgrade toggle explains itself on hover.
    auto tip = Tooltip::Scene::instantiate();
    tip->hover_node = engine::Handle<Control>(auto_upgrade);
    tip->direction = Tooltip::Direction::DOWN;
    // Its own layer above the display's, scaled with it.
    tip->canvas_layer_index = TOOLTIP_LAYER;
    // The content is its first child, made before the tooltip's own parts (its springs) join it.
    auto* tip_panel = tip->make_child<engine::PanelContainer>();
    tip_panel->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(C::DARK_BACKGROUND, 12, 14));
    // Registered by name although the tooltip has not joined the display yet, so that the portrait
    // styles can enlarge its text. The pointer stays valid when the tooltip is moved into the
    // screen below, as just the ownership changes.
    auto* tip_label = make_named<engine::Label>(tip_panel, "AutoUpgradeTooltipLabel");
    tip_label->set_text_key("AUTO_UPGRADE_TOOLTIP");
    auto* tooltip = add_named<Tooltip>(screen, "AutoUpgradeTooltip", std::move(tip));
    // Into its layer now (not a step later), so the layer takes the display's scale from the start.
    tooltip->setup();

    // Left: the developer buttons (the replay).
    auto* dev = make_named<engine::VBoxContainer>(screen, "ActionButtonsVBoxContainer");
    dev->set_anchors_and_offsets_preset(Control::LayoutPreset::CENTER_LEFT);
    dev->set_v_grow_direction(Control::GrowDirection::BOTH);

    // Bottom left: the stats panel, growing upwards from the bottom edge.
    auto* stats_area = make_named<engine::VBoxContainer>(screen, "StatsArea");
    stats_area->set_anchors_and_offsets_preset(Control::LayoutPreset::LEFT_WIDE);
    stats_area->set_offset(Control::SIDE_TOP, 300);
    // The area is anchored to the left edge, so this offset is its width: 520 layout units.
    stats_area->set_offset(Control::SIDE_RIGHT, 520);
    stats_area->set_mouse_filter(F::IGNORE);
    auto stats_panel = std::make_unique<TowerStats>();
    // Set while the panel is still detached. The display is already in the tree here, so adding
    // the panel makes it enter the tree at once, and the value has to be in place by then. The
    // start button below follows the same order.
    stats_panel->portrait_layout = portrait_;
    auto* stats = add_named(stats_area, "TowerStats", std::move(stats_panel));
    // The panel claims the free height but shrinks to its end, which holds it at the bottom and
    // lets it grow upwards as its content gets taller.
    stats->set_v_size_flags(Control::SIZE_EXPAND | Control::SIZE_SHRINK_END);

    // Bottom right: the start-wave button (in portrait also the action buttons).
    auto* mobile_actions = make_named<engine::HBoxContainer>(screen, "MobileActionButtons");
    mobile_actions->set_anchors_and_offsets_preset(Control::LayoutPreset::BOTTOM_RIGHT);
    mobile_actions->set_h_grow_direction(Control::GrowDirection::BEGIN);
    mobile_actions->set_v_grow_direction(Control::GrowDirection::BEGIN);
    mobile_actions->add_theme_constant_override("separation", 12);
    auto start_button = std::make_unique<StartWaveButton>();
    start_button->portrait_layout = portrait_;
    auto* start = add_named(mobile_actions, "StartWaveButton", std::move(start_button));
    start->set_shortcut_action(std::string(InputActions::START_WAVE));
    auto* auto_icon = make_named<MobileAutoStartWaveIcon>(screen, "MobileAutoStartWaveIcon");
    auto_icon->set_anchors_and_offsets_preset(Control::LayoutPreset::BOTTOM_RIGHT);
    // The three offsets make a 56 by 56 box at the right edge: its bottom lies 12 units above the
    // start button's height and its top 68 units above it, and 68 - 12 = 56.
    auto_icon->set_offset(Control::SIDE_BOTTOM, -StartWaveButton::HEIGHT - 12);
    auto_icon->set_offset(Control::SIDE_TOP, -StartWaveButton::HEIGHT - 68);
    auto_icon->set_offset(Control::SIDE_LEFT, -56);
    // Where the gem wallet stands: above the right end of the start button.
    auto* stash_anchor = make_named<Control>(screen, "GemStashAnchor");
    stash_anchor->set_anchors_and_offsets_preset(Control::LayoutPreset::BOTTOM_RIGHT);
    const Vec2 stash_offset = portrait_ ? PORTRAIT_STASH_OFFSET : LANDSCAPE_STASH_OFFSET;
    // Left equals right and top equals bottom, so the anchor is a point without size. In landscape
    // it lies 102 units left of the area's right edge and 130 units above the start button's
    // height. place_gem_stash reads its position after the layout has run.
    stash_anchor->set_offset(Control::SIDE_LEFT, stash_offset.x);
    stash_anchor->set_offset(Control::SIDE_RIGHT, stash_offset.x);
    stash_anchor->set_offset(Control::SIDE_TOP, stash_offset.y - StartWaveButton::HEIGHT);
    stash_anchor->set_offset(Control::SIDE_BOTTOM, stash_offset.y - StartWaveButton::HEIGHT);
    stash_anchor->set_mouse_filter(F::IGNORE);

    // Over everything: the pane the end of a run fades in.
    auto* fade = make_named<engine::Panel>(root, "FadeOutPane");
    fade->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    fade->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(C::BACKGROUND.with_alpha(0.0f)));
    fade->set_mouse_filter(F::IGNORE);
}

// Runs once, straight after build, and relies on that: several nodes are used without a null
// check. The handles in the name map follow the nodes and not their paths, so moving a node to
// another parent leaves get_named working.
void LevelHud::apply_portrait_styles() {
    // 1: the compact wave counter.
    get_named("WaveLabel")->set_visible(false);
    get_named("SmallWaveLabelContainer")->set_visible(true);
    // 2: challenges side by side.
    if (auto* box = engine::object_cast<engine::BoxContainer>(get_named("ChallengePanelContainer"))) box->set_vertical(false);
    // 3: the action buttons join the start button at the bottom.
    Control* actions = get_named("ActionButtonsContainer");
    Control* mobile_actions = get_named("MobileActionButtons");
    actions->reparent(mobile_actions);
    // The moved row arrives behind the start button, so it is put first: the action buttons stand
    // on the left and the start button keeps the right end.
    mobile_actions->move_child(actions, 0);
    actions->add_theme_constant_override("separation", 0);
    // The row now spans the full width, so its content needs the end alignment below to stay at
    // the right.
    mobile_actions->set_anchors_and_offsets_preset(Control::LayoutPreset::BOTTOM_WIDE);
    mobile_actions->set_v_grow_direction(Control::GrowDirection::BEGIN);
    if (auto* box = engine::object_cast<engine::BoxContainer>(mobile_actions))
        box->set_alignment(engine::BoxContainer::AlignmentMode::END);
    // 4.
    if (auto* m = engine::object_cast<engine::MarginContainer>(get_named("ChallengePanelMarginContainer")))
        m->set_margin(Control::SIDE_TOP, 10);
    if (auto* m = engine::object_cast<engine::MarginContainer>(get_named("SurviveLabelContainer")))
        m->set_margin(Control::SIDE_TOP, 0);
    get_named("WaveProgressBar")->set_position({get_named("WaveProgressBar")->get_position().x, 0});
    // 5.
    if (auto* tip = engine::object_cast<Tooltip>(get_named("AutoUpgradeTooltip"))) tip->set_direction(Tooltip::Direction::RIGHT);
    get_named("AutoUpgradeTooltipLabel")->add_theme_font_size_override("font_size", 56);
    // The bars go under the counters, the stats panel between them and the buttons.
    Control* bars = get_named("Bars");
    bars->set_offset(Control::SIDE_TOP, 150);
    Control* stats_area = get_named("StatsArea");
    // The stats area now reaches across the whole width, from 260 units below the top to 24 units
    // above the start button. The map's area below uses the same two limits, so both share the
    // strip between the counters and the buttons.
    stats_area->set_anchors_and_offsets_preset(Control::LayoutPreset::FULL_RECT);
    stats_area->set_offset(Control::SIDE_TOP, 260);
    stats_area->set_offset(Control::SIDE_BOTTOM, -StartWaveButton::HEIGHT - 24);
    Control* area = get_named("MaxLevelArea");
    area->set_offset(Control::SIDE_TOP, 260);
    area->set_offset(Control::SIDE_BOTTOM, -StartWaveButton::HEIGHT - 24);
    if (auto* boss = get_boss_health_bar()) boss->set_portrait_styles();
    if (auto* survive = get_wave_progress_bar()) survive->set_portrait_styles();
}

// --- fitting the view ------------------------------------------------------------------------------------

float LevelHud::scale_for_view(Vec2 view_size, bool portrait) {
    const Vec2 layout = portrait ? PORTRAIT_LAYOUT_SIZE : LANDSCAPE_LAYOUT_SIZE;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    // The result 1 keeps callers that divide by the scale from dividing by zero.
    if (!(view_size.x > 0.0f) || !(view_size.y > 0.0f)) return 1.0f;
    // The smaller ratio wins, so the whole layout fits. A landscape view of 2560 by 1080 gives
    // min(2560 / 1280, 1080 / 720) = min(2, 1.5) = 1.5.
    return std::min(view_size.x / layout.x, view_size.y / layout.y);
}

Vec2 LevelHud::get_view_size() const {
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) return gui->get_viewport_size();
    // Without a GUI root the view counts as exactly the layout's size, which makes the scale 1.
    return portrait_ ? PORTRAIT_LAYOUT_SIZE : LANDSCAPE_LAYOUT_SIZE;
}

void LevelHud::fit_to_view() {
    Control* root = get_named("Screen");
    if (!root) return;
    const Vec2 view = get_view_size();
    if (!(view.x > 0.0f) || !(view.y > 0.0f)) return;  // a minimised window keeps the last layout
    scale = scale_for_view(view, portrait_);
    offset = {};
    root->set_offset(Control::SIDE_LEFT, 0.0f);
    root->set_offset(Control::SIDE_TOP, 0.0f);
    // Dividing by the scale makes the area fill the view again once the layer is scaled. For a
    // 2560 by 1080 view at scale 1.5 the area is about 1706.7 by 720 units, so the spare width
    // goes to the layout instead of leaving bars at the sides.
    root->set_offset(Control::SIDE_RIGHT, view.x / scale);
    root->set_offset(Control::SIDE_BOTTOM, view.y / scale);
    // The tooltip is drawn in a layer of its own, which does not take over this layer's scale, so
    // it is set there too. The layer may not exist, hence the check.
    if (auto* tip = engine::object_cast<Tooltip>(get_named("AutoUpgradeTooltip")))
        if (engine::CanvasLayer* layer = tip->tooltip_layer.get()) layer->scale = scale;
    // Comes after the scale and the offsets, because the wallet's place is read from the new
    // layout.
    place_gem_stash();
    // The map's fit follows the area it fits into (the level zooms only in portrait layout).
    if (Level* level = level_.get(); level && portrait_) level->zoom_to_fit();
}

// Moves the wallet's picture onto the anchor point. It does nothing until connect_level has put
// the picture under this layer, since the anchor's position is meant for the layer's own
// coordinates.
void LevelHud::place_gem_stash() {
    Level* level = level_.get();
    GemStash* stash = level ? level->get_gem_stash() : nullptr;
    GemStashLook* look = stash ? stash->get_look() : nullptr;
    Control* anchor = get_named("GemStashAnchor");
    if (!look || !anchor || look->get_parent() != this) return;
    // Brings the layout up to date first; otherwise the position read below could still belong to
    // the previous size of the view.
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) gui->update_layout();
    look->set_position(anchor->get_global_position());
    // The picture jumps to its place, so interpolation starts afresh there instead of gliding over
    // from the old position.
    look->reset_physics_interpolation();
}

Vec2 LevelHud::get_max_level_area_size() {
    Control* area = get_named("MaxLevelArea");
    if (!area) return {};
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) gui->update_layout();
    // The control's size is in layout units, so the scale turns it into view units. Without extra
    // insets, a portrait view of 1080 by 1920 has scale 1.5, and the width becomes (720 - 2 * 28)
    // * 1.5 = 996. A missing area gives a zero size.
    return area->get_size() * scale;
}

// --- wiring to the level -------------------------------------------------------------------------------

void LevelHud::connect_level(Level& level) {
    // Guards against a second wiring, which would connect the buttons twice and add the challenge
    // panels again.
    if (connected_) return;
    connected_ = true;
    level_ = engine::Handle<Level>(&level);
    if (TowerStats* stats = get_tower_stats()) level.set_tower_stats(std::make_unique<TowerStatsPanelLink>(*stats));
    if (StartWaveButton* start = get_start_wave_button()) start->show_state(level);
    if (BossHealthBar* boss = get_boss_health_bar()) boss->follow(level);
    // The wallet is drawn on the display: its look (pile, counter, cooldown ring) sits in screen
    // space. The wallet itself stays in the level, so the display changes nothing of the rules.
    if (GemStash* stash = level.get_gem_stash())
        if (GemStashLook* look = stash->get_look()) look->reparent(this);
    place_gem_stash();
    // The map fits into what the display leaves of the view (once it is laid out in one).
    if (engine::GuiRoot::of(get_tree())) {
        // The level keeps this callback, so it holds a handle and not a bare pointer to the
        // display. If the display goes first, the level gets a zero size instead of reaching a
        // dead object.
        engine::Handle<LevelHud> self(this);
        level.max_level_area_size = [self]() -> Vec2 {
            LevelHud* hud = self.get();
            return hud ? hud->get_max_level_area_size() : Vec2{};
        };
    }
    connect_buttons(level);
    set_up_challenge_panels(level);
    set_up_survive_banner(level);
    // The button needs developer tools, a build that is not mobile and a level that was not itself
    // started with a scenario to play.
    if (Level::developer_tools_enabled() && level.scenario.empty() && !mobile()) set_up_replay_button(level);

    // This signal is shared by all levels and its arguments are ignored: the handler reads the
    // numbers afresh from the level held here.
    Level::static_signals.wave_started.connect([this](engine::ObjectId, int) { update_wave_labels(); }, this);
    if (SpawnManager* sm = level.get_spawn_manager())
        sm->wave_completed.connect([this](int) { update_wave_labels(); }, this);
    // Fills the counters now, since no wave signal may come for a while after the wiring.
    update_wave_labels();
}

void LevelHud::_translation_changed() {
    // The wave counters are made from several texts and numbers: made again.
    update_wave_labels();
}

void LevelHud::update_wave_labels() {
    Level* level = level_.get();
    // A language change can arrive before the display is wired to a level; there is nothing to
    // count yet, and connect_level fills the labels later.
    if (!level) return;
    SpawnManager* sm = level->get_spawn_manager();
    const int completed = sm ? sm->waves_completed : 0;
    std::string text;
    if (level->is_any_endless_mode())
        text = engine::tr_format("COMPLETED_WAVES", {{"waves_completed", std::to_string(completed)}});
    else
        text = engine::tr("WAVE") + " " + std::to_string(level->current_wave + 1) + "/" + std::to_string(level->waves.size());
    if (auto* l = engine::object_cast<engine::Label>(get_named("WaveLabel"))) l->set_text(text);
    if (auto* l = engine::object_cast<engine::Label>(get_named("SmallWaveLabel"))) l->set_text(level->small_wave_label_text());
    if (Control* box = get_named("SmallWaveLabelContainer"))
        if (auto* title = engine::object_cast<engine::Label>(box->get_child(0))) title->set_text(engine::tr("WAVE"));
}

void LevelHud::connect_buttons(Level& level) {
    // The button callbacks hold the level by handle and check it on each press, so a press after
    // the level has gone does nothing.
    engine::Handle<Level> held(&level);
    // 12: the start button.
    if (StartWaveButton* start = get_start_wave_button()) {
        // On mobile with the upgrade bought, the button tells short from long presses: short
        // starts the wave, long goes to the level's long-press handler. Otherwise the plain press
        // is used. The branches exclude each other, so one tap does not start a wave twice.
        if (mobile() && upgrade_values().is_bought(UpgradeId::AUTO_START_WAVE)) {
            start->short_pressed.connect([held] { if (Level* l = held.get()) l->_on_start_wave_button_pressed(); }, this);
            start->long_pressed.connect(
                [this, held] {
                    Level* l = held.get();
                    if (!l) return;
                    // Runs before the flag is read below, so the icon shows the setting as this
                    // press has left it.
                    l->_on_start_wave_button_long_pressed();
                    if (MobileAutoStartWaveIcon* icon = get_mobile_auto_start_wave_icon()) {
                        if (l->mobile_auto_start_wave_enabled) icon->appear();
                        else icon->disappear();
                    }
                },
                this);
        } else {
            start->pressed.connect([held] { if (Level* l = held.get()) l->_on_start_wave_button_pressed(); }, this);
        }
    }
    // 13: pause and menu.
    if (auto* pause = engine::object_cast<ProjectButton>(get_named("PauseButton"))) {
        // The pause button is offered on mobile builds alone; elsewhere it stays hidden though it
        // is still connected.
        pause->set_visible(mobile());
        pause->toggled.connect([held](bool on) { if (Level* l = held.get()) l->_on_pause_button_toggled(on); }, this);
    }
    if (auto* menu = engine::object_cast<ProjectButton>(get_named("MenuButton")))
        menu->pressed.connect([held] { if (Level* l = held.get()) l->_on_menu_button_pressed(); }, this);
    // 23-25: the auto toggles.
    if (auto* t = engine::object_cast<ProjectButton>(get_named("AutoUpgradeToggle"))) {
        t->set_visible(level.auto_upgrade_toggle_visible);
        // Sets the starting state without a signal, so the wiring does not look like a press by
        // the player. The other two toggles do the same.
        t->set_pressed_no_signal(false);
        if (mobile()) t->set_text("");
        t->toggled.connect([held](bool on) { if (Level* l = held.get()) l->set_auto_upgrade_toggle_pressed(on); }, this);
    }
    if (auto* t = engine::object_cast<ProjectButton>(get_named("AutoShootToggle"))) {
        t->set_visible(level.auto_shoot_toggle_visible);
        // Unlike its neighbours, which start switched off, this toggle takes over the state the
        // level already has.
        t->set_pressed_no_signal(level.auto_shoot_toggle_pressed);
        t->toggled.connect([held](bool on) { if (Level* l = held.get()) l->set_auto_shoot_toggle_pressed(on); }, this);
    }
    if (auto* t = engine::object_cast<ProjectButton>(get_named("AutoStartWaveToggle"))) {
        const bool owned = upgrade_values().is_bought(UpgradeId::AUTO_START_WAVE);
        // Hidden on mobile even when the upgrade is owned, because a long press on the start
        // button takes its place there. Without the upgrade it is disabled as well as hidden.
        t->set_visible(owned && !mobile());
        if (!owned) t->disable();
        t->set_pressed_no_signal(false);
        t->toggled.connect([held](bool on) { if (Level* l = held.get()) l->auto_start_wave_toggle_pressed = on; }, this);
    }
}

// Adds a panel for each challenge the level has, below the counters or side by side in portrait.
// The challenges may have changed state before their panels existed, so the current state is
// passed to the panel by hand after its setup.
void LevelHud::set_up_challenge_panels(Level& level) {
    Control* container = get_named("ChallengePanelContainer");
    if (!container) return;
    if (LevelChallenge* challenge = level.level_challenge.get()) {
        auto* panel = container->make_child<LevelChallengePanel>();
        // Its tooltip goes to the display's tooltip layer, drawn at the display's scale.
        if (Tooltip* tip = panel->get_tooltip()) tip->canvas_layer_index = TOOLTIP_LAYER;
        panel->setup(*challenge);
        // The challenge announced its first state while the level added it, before this panel
        // listened: show it now as the announcement would have.
        panel->update(LevelChallenge::State::CHALLENGE_NOT_STARTED);
        if (challenge->get_challenge_state() != LevelChallenge::State::CHALLENGE_NOT_STARTED)
            panel->_on_level_challenge_state_changed(challenge->get_challenge_state());
        level_challenge_panel_ = engine::Handle<LevelChallengePanel>(panel);
    }
    if (TimeChallenge* challenge = level.time_challenge.get()) {
        auto* panel = container->make_child<TimeChallengePanel>();
        panel->setup(*challenge);
        // The starting values need no call; a completion state other than not completed, and a
        // time state of in progress, are handed on as if their signals had just arrived.
        if (challenge->get_completion_state() != TimeChallenge::TimeChallengeCompletionState::TIME_CHALLENGE_NOT_COMPLETED)
            panel->time_challenge_completion_state_changed(challenge->get_completion_state());
        if (challenge->get_time_state() == TimeChallenge::TimeChallengeTimeState::IN_PROGRESS)
            panel->_on_time_challenge_time_state_changed(challenge->get_time_state());
        time_challenge_panel_ = engine::Handle<TimeChallengePanel>(panel);
    }
}

// For levels whose configuration shows a progress bar, the banner and the survive bar take the
// place of the large wave counter. In other levels the method returns at once and both stay as
// build left them.
void LevelHud::set_up_survive_banner(Level& level) {
    if (!level.level_config().show_progress_bar) return;
    get_named("WaveLabel")->set_visible(false);
    auto* survive = engine::object_cast<engine::RichTextLabel>(get_named("SurviveLabel"));
    if (!survive) return;
    survive->set_text(shaking_survive_text());
    survive->mouse_entered.connect(
        [this] {
            auto* label = engine::object_cast<engine::RichTextLabel>(get_named("SurviveLabel"));
            if (!label) return;
            // Searching backwards from position 0 can match just at the start of the text, so this
            // asks whether the text begins with the tag. Each entry of the mouse flips between the
            // shaking markup and the plain word.
            if (label->get_text().rfind(SHAKE_PREFIX, 0) == 0) label->set_text(engine::tr("SURVIVE"));
            else label->set_text(shaking_survive_text());
        },
        this);
    get_named("SurviveLabelContainer")->set_visible(true);
    if (WaveProgressBar* bar = get_wave_progress_bar()) bar->appear();
    // Turned on here because the physics step has no other work than the banner.
    set_physics_process(true);
}

void LevelHud::_physics_process(double delta) {
    // The banner's shake: the whole word moves together (its glyphs are connected).
    auto* label = engine::object_cast<engine::RichTextLabel>(get_named("SurviveLabel"));
    if (!label || !label->is_visible_in_tree()) return;
    // The resting place is taken once, on the first step in which the label is visible. The jitter
    // is added to this fixed point and not to the current position, so the offsets cannot add up
    // and carry the word away.
    if (!survive_rest_) survive_rest_ = label->get_position();
    if (label->get_text().rfind(SHAKE_PREFIX, 0) != 0) {
        // With the plain word showing, the label goes back to rest instead of freezing at its last
        // offset. The shake's clock stands still meanwhile and goes on from there.
        label->set_position(*survive_rest_);
        return;
    }
    shake_time_ += delta;
    // Turns time into an angle of 15 full turns a second. At 60 steps a second each step adds 15 /
    // 60 of a turn, so the horizontal offset runs through 2, 0, -2, 0.
    const double phase = shake_time_ * SURVIVE_SHAKE_RATE * 6.283185307179586;
    // The vertical part runs 1.37 times as fast, so the word does not trace a plain circle.
    // Neither part exceeds 2 layout units.
    const Vec2 jitter{float(std::sin(phase) * SURVIVE_SHAKE_PIXELS), float(std::cos(phase * 1.37) * SURVIVE_SHAKE_PIXELS)};
    label->set_position(*survive_rest_ + jitter);
}

// --- the replay button (development builds) ------------------------------------------------------------

void LevelHud::set_up_replay_button(Level& level) {
    const LastPlayedScenario& source = last_played_scenario();
    // The source is a replaceable function and may have been set to an empty one, which is treated
    // like having no record. An empty record gives no button either.
    std::optional<ScenarioRecord> record = source ? source(level.level, level.mode) : std::nullopt;
    if (!record || record->empty()) return;
    engine::log_info("creating scenario player");
    auto player = std::make_unique<ScenarioPlayer>();
    player->scenario = *record;
    player->auto_upgrade = false;
    player->time_scale = 1.0;
    // The flag is static and outlives a single level, so it is cleared here; otherwise a run left
    // on earlier would carry over into this level and its button text.
    ScenarioPlayer::running = false;
    // The level owns the player and the display keeps just a handle, which the button checks on
    // each press.
    scenario_player_ = engine::Handle<engine::Object>(level.add_child(std::move(player)));
    replay_actions_ = int(record->actions.size());
    auto button = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    auto* b = static_cast<ProjectButton*>(get_named("ActionButtonsVBoxContainer")->add_child(std::move(button)));
    style_button(*b, {220, 72});
    b->set_name("ReplayButton");
    replay_button_ = engine::Handle<ProjectButton>(b);
    b->pressed.connect(
        [this] {
            // Toggles first and refreshes the text afterwards, because the text is made from the
            // running flag.
            if (auto* p = engine::object_cast<ScenarioPlayer>(scenario_player_.get())) p->toggle_running();
            update_replay_text();
        },
        this);
    update_replay_text();
}

// Shows the flag and the number of recorded actions on two lines; a record of 42 actions reads Run
// Scenario, then actions: 42. It is called at set-up and after each press, so those are the
// moments the text changes.
void LevelHud::update_replay_text() {
    ProjectButton* b = replay_button_.get();
    if (!b) return;
    const std::string count = std::to_string(replay_actions_);
    b->set_text(ScenarioPlayer::running ? "Running Scenario \n actions: " + count + " "
                                        : "Run Scenario \n actions: " + count + " ");
}
