/*
 * Draws the start-wave button from a level's StartWaveButtonState. show_state() picks the level
 * and subscribes to its changed signal, and update() then pulls text, icon, visibility and the
 * remaining share into the widgets. The strip takes a longer way: update() feeds strip_spring_,
 * and the physics step turns the spring's value into a panel width. That step also writes the gem
 * drop position back into the state. update_size() does not read the state; it depends on layout,
 * platform and language, so it runs on ready and after a language change.
 */
#include "ui/hud/start_wave_button.h"

#include <algorithm>

#include "effects/spring.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/gui_root.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/level/level.h"
#include "ui/hud/hud_icon.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "ui/start_wave_button_state.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(StartWaveButton)

namespace {

bool portrait() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    // Without services or a window manager the answer is landscape, so the button keeps its full
    // form.
    return wm && wm->is_portrait();
}

bool mobile() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

std::string language() {
    Services* s = Services::current();
    Settings* settings = s ? s->find<Settings>() : nullptr;
    return settings && settings->user_prefs ? settings->user_prefs->language : std::string();
}

} // namespace

const std::map<std::string, float>& StartWaveButton::language_sizes() {
    static const std::map<std::string, float> sizes = {{"es", 750}, {"fr", 750}, {"it", 750},
                                                       {"pl", 750}, {"pt_BR", 750}, {"ru", 750}};
    return sizes;
}

float StartWaveButton::width_for_language(const std::string& code) {
    // The code must match a key exactly: "pt_BR" gives 750, while a plain "pt" falls through to
    // 700.
    auto it = language_sizes().find(code);
    return it == language_sizes().end() ? DEFAULT_WIDTH : it->second;
}

StartWaveButton::StartWaveButton() {
    set_name("StartWaveButton");
    transparent_background = false;
}

void StartWaveButton::build_scene() {
    // update() calls this each time it runs, so a valid row_ marks the scene as built and keeps a
    // second set of widgets from being added.
    if (row_.is_valid()) return;
    ProjectButton::build_scene();
    using F = engine::Control::MouseFilter;
    get_background()->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ColorUtils::darkened(ProjectColors::HIGHLIGHTED_FOREGROUND, 0.45), 16));
    get_hover_background()->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ProjectColors::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 16));

    // The strip of the running wave, under everything else.
    auto* strip = make_child<engine::Panel>();
    strip->set_name("ProgressStrip");
    strip->set_mouse_filter(F::IGNORE);
    strip->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::HIGHLIGHTED_FOREGROUND.with_alpha(0.45f), 10));
    strip->set_visible(false);
    strip_ = engine::Handle<engine::Panel>(strip);

    auto* row = make_child<engine::HBoxContainer>();
    row->set_name("Row");
    row->set_mouse_filter(F::IGNORE);
    row->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    row->set_offset(SIDE_LEFT, 24);
    row->set_offset(SIDE_RIGHT, -24);
    row->add_theme_constant_override("separation", 18);
    row->set_alignment(engine::BoxContainer::AlignmentMode::CENTER);
    row_ = engine::Handle<engine::HBoxContainer>(row);
    auto* icon = row->make_child<HudIcon>(HudIcon::Shape::PLAY, engine::Vec2{48, 48});
    icon->set_name("Icon");
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon_ = engine::Handle<HudIcon>(icon);
    auto* content = row->make_child<engine::VBoxContainer>();
    content->set_name("ContentBox");
    content->set_mouse_filter(F::IGNORE);
    content->set_h_size_flags(SIZE_EXPAND_FILL);
    content->set_v_size_flags(SIZE_SHRINK_CENTER);
    content->add_theme_constant_override("separation", 0);
    content_ = engine::Handle<engine::Control>(content);
    auto* text = content->make_child<engine::Label>();
    text->set_name("Text");
    text->set_mouse_filter(F::IGNORE);
    text->add_theme_font_size_override("font_size", 30);
    text_ = engine::Handle<engine::Label>(text);
    auto* hint = content->make_child<engine::Label>();
    hint->set_name("KeyboardHint");
    hint->set_mouse_filter(F::IGNORE);
    hint->add_theme_font_size_override("font_size", 18);
    hint->add_theme_color_override("font_color", ProjectColors::SUBTLE_FOREGROUND);
    hint_ = engine::Handle<engine::Label>(hint);

    auto* reward = row->make_child<engine::HBoxContainer>();
    reward->set_name("RewardBox");
    reward->set_mouse_filter(F::IGNORE);
    reward->set_v_size_flags(SIZE_SHRINK_CENTER);
    reward->set_visible(false);
    reward_ = engine::Handle<engine::Control>(reward);
    auto* gems = reward->make_child<engine::Label>();
    gems->set_name("GemText");
    gems->set_mouse_filter(F::IGNORE);
    gems->add_theme_font_size_override("font_size", 26);
    gems->add_theme_color_override("font_color", ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    gems->set_v_size_flags(SIZE_SHRINK_CENTER);
    gem_text_ = engine::Handle<engine::Label>(gems);
    auto* gem = reward->make_child<HudIcon>(HudIcon::Shape::GEM, engine::Vec2{34, 34});
    gem->set_name("GemIconBox");
    gem->set_color(ProjectColors::HIGHLIGHTED_FOREGROUND_2);
    gem_icon_ = engine::Handle<HudIcon>(gem);

    SpringOptions o;
    o.add_to = this;
    o.start = 0.0;
    o.target = 0.0;
    o.interpolate = false;
    strip_spring_ = engine::Handle<Spring>(Spring::create(o));
}

// hint_ is used right after the base call without a check, so the scene has to be built by the
// time ProjectButton::_ready() returns.
void StartWaveButton::_ready() {
    ProjectButton::_ready();
    // The key of the button's shortcut (Space fires the gem cannon, so the start takes Enter).
    hint_->set_text("[" + engine::tr("ENTER_KEY") + "]");
    if (Services* s = Services::current())
        if (Settings* settings = s->find<Settings>())
            settings->language_changed.connect(
                [this](const std::string&) {
                    // The texts are translated when they are set, so a new language needs them set
                    // again as well as a new width.
                    update();
                    update_size();
                },
                this);
    update_size();
    set_physics_process(true);
}

// Null before the first show_state() and again once the level is gone, because the level is held
// by a handle. Callers check for it.
StartWaveButtonState* StartWaveButton::state() const {
    Level* level = level_.get();
    return level ? &level->start_wave_button : nullptr;
}

void StartWaveButton::show_state(Level& level) {
    level_ = engine::Handle<Level>(&level);
    // The button holds a single state connection, so showing another level replaces the earlier
    // subscription instead of adding to it.
    state_connection_ = level.start_wave_button.changed.connect_scoped([this] { update(); }, this);
    update();
}

double StartWaveButton::get_strip_value() const {
    return strip_spring_ ? strip_spring_->get_value().as_number() : 0.0;
}

void StartWaveButton::update() {
    build_scene();
    StartWaveButtonState* s = state();
    if (!s) return;
    set_visible(s->is_visible());
    // enable() and disable() are called just when the state and the button disagree, not on each
    // update.
    if (s->is_enabled() != !is_disabled()) {
        if (s->is_enabled()) enable();
        else disable();
    }
    text_->set_text(engine::tr_format(s->text_key(), {{"wave_number", std::to_string(s->next_wave_number)}}));
    icon_->set_shape(s->icon() == StartWaveButtonState::Icon::PLAY ? HudIcon::Shape::PLAY : HudIcon::Shape::FAST_FORWARD);
    strip_->set_visible(s->progress_visible());
    reward_->set_visible(s->reward_visible());
    gem_text_->set_text(s->reward_text());
    // The strip jumps up at once when a wave starts and springs down as its enemies go.
    const double remaining = s->remaining();
    if (Spring* spring = strip_spring_.get()) {
        // With the strip at 0.2, a new wave reporting 1.0 skips straight to full. With the strip
        // at 0.8 and 0.6 remaining, the spring gets 0.6 as its target and moves there. The
        // comparison uses the value shown now, not the spring's last target.
        if (get_strip_value() < remaining) spring->skip_to(remaining);
        else spring->set_target(remaining);
    }
    last_remaining_ = remaining;
}

void StartWaveButton::update_size() {
    // A set portrait_layout wins over the window, in both directions: false forces the wide layout
    // even in a portrait window.
    if (portrait_layout.value_or(portrait())) {
        content_->set_visible(false);
        set_custom_minimum_size({HEIGHT, HEIGHT});
        // Only the square icon button remains: the reward sits above it.
        if (Control* reward = reward_.get(); reward && reward->get_parent() != this) {
            // The reward leaves the row for the button itself, since it now has to float above the
            // square. The parent check above makes this happen once, however often the size is
            // updated.
            reward->reparent(this);
            reward->set_anchors_and_offsets_preset(LayoutPreset::CENTER_TOP);
            reward->set_h_grow_direction(GrowDirection::BOTH);
            reward->set_v_grow_direction(GrowDirection::BEGIN);
            reward->set_offset(SIDE_TOP, -8);
            reward->set_offset(SIDE_BOTTOM, -8);
        }
        return;
    }
    // On mobile in landscape no minimum size is set here, so whatever size the button already has
    // stays in force.
    if (!mobile()) set_custom_minimum_size({width_for_language(language()), HEIGHT});
}

void StartWaveButton::_physics_process(double) {
    const engine::Vec2 size = get_size();
    // The strip keeps 6 units free on each side. At 700 by 96 the inner width is 688 and the
    // height 84, so a value of 0.5 draws a strip 344 wide. The lower bound of 0 keeps a button
    // narrower than 12 from giving a negative width.
    const float inner = std::max(0.0f, size.x - 12.0f);
    // The early-start gems drop from the reward's gem icon wherever the camera is.
    if (StartWaveButtonState* s = state()) s->set_gem_drop_position(get_gem_drop_position());
    strip_->set_position({6, 6});
    // The spring's value is clamped because a spring may swing past its target, which would push
    // the strip beyond the button or below zero width.
    strip_->set_size({float(inner * std::clamp(get_strip_value(), 0.0, 1.0)), std::max(0.0f, size.y - 12.0f)});
}

// Takes the centre of the gem icon from local to canvas, then to viewport and then to world
// coordinates. Without a gem icon the result is the zero vector; without a camera or a GUI root it
// is the canvas position, unconverted.
engine::Vec2 StartWaveButton::get_gem_drop_position() const {
    HudIcon* gem = gem_icon_.get();
    if (!gem) return {};
    const engine::Vec2 centre = gem->get_global_transform().xform(gem->get_size() * 0.5f);
    engine::SceneTree* tree = get_tree();
    engine::Camera* camera = tree ? engine::Camera::find_current(tree->get_root()) : nullptr;
    engine::GuiRoot* gui = engine::GuiRoot::of(tree);
    if (!camera || !gui) return centre;
    // The display's layer may be scaled to the view: through it to view units first.
    const engine::Vec2 screen = gui->canvas_to_viewport(gem).xform(centre);
    return camera->screen_to_world(screen, gui->get_viewport_size());
}
