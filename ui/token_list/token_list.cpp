/*
 * Builds the token panel in code and keeps it in step with the token, upgrade and settings
 * services. _ready builds the widgets first, then connects the signals and fills in the texts. A
 * left click toggles between the spent and unspent view, which is kept in the user preferences.
 * The preset section stays hidden until its upgrade is owned; its handlers then switch, copy and
 * paste builds through Upgrades and SaveSystem, and redraw the buttons from the current preset
 * index.
 */
#include "ui/token_list/token_list.h"

#include <random>

#include "effects/audio.h"
#include "engine/input/clipboard.h"
#include "engine/input/input_event.h"
#include "engine/text/translation.h"
#include "engine/widgets/grid_container.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/style_box.h"
#include "engine/widgets/v_box_container.h"
#include "ui/hold_button.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "ui/token_list/token_list_item.h"
#include "ui/token_list/token_panel_rules.h"
#include "ui/token_list/token_tooltip_item.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"
#include "utilities/upgrades.h"
#include "utilities/window_manager.h"

ENGINE_REGISTER_CLASS(TokenList)

namespace {
template <class T>
T* service() {
    // Looked up anew on each call and null when the service is absent, so callers test the result.
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

/// A build as the text players pass around: "{NAME:level,NAME:level}".
std::string build_text(const UpgradeBuild& build) {
    std::string out = "{";
    for (const auto& [name, level] : build) {
        // A size above 1 means an entry already follows the brace. Levels A 2 and B 1 give
        // "{A:2,B:1}", an empty build "{}".
        if (out.size() > 1) out += ",";
        out += name + ":" + std::to_string(level);
    }
    return out + "}";
}
} // namespace

TokenList::TokenList() { set_name("TokenList"); }

HoldButton* TokenList::respec_button() const { return respec_.get(); }

void TokenList::build() {
    add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.9f), 18.0f, 22.0f));
    // The panel takes the mouse itself, while the title and grid containers below are set to PASS,
    // so that a click on them still reaches _gui_input.
    set_mouse_filter(MouseFilter::STOP);
    auto* box = make_child<engine::VBoxContainer>();
    box->set_name("TokenPanelContainer");
    box->set_mouse_filter(MouseFilter::PASS);
    box->add_theme_constant_override("separation", 12);
    auto* titles = box->make_child<engine::HBoxContainer>();
    titles->set_mouse_filter(MouseFilter::PASS);
    state_title_ = titles->make_child<engine::Label>();
    state_title_->set_name("UnspentSpentTotalTitleLabel");
    state_title_->add_theme_font_size_override("font_size", 24);
    total_title_ = titles->make_child<engine::Label>();
    total_title_->set_name("TotalTitleLabel");
    total_title_->add_theme_font_size_override("font_size", 24);
    total_title_->add_theme_color_override("font_color", ProjectColors::SUBTLE_FOREGROUND_2);
    auto* grid = box->make_child<engine::GridContainer>();
    grid->set_name("TokenListItemContainer");
    grid->set_mouse_filter(MouseFilter::PASS);
    grid->set_columns(1);
    grid_ = grid;
    // The same ROW_KINDS order is used for the legend further down, so rows and legend entries
    // line up.
    for (Tokens::Types kind : ROW_KINDS) rows_.emplace_back(grid->make_child<TokenListItem>(kind));

    // The legend: where each kind is earned, in a tooltip beside the panel.
    auto legend_tip = Tooltip::Scene::instantiate();
    legend_tip->set_name("UnspentTotalTooltip");
    legend_tip->direction = Tooltip::Direction::RIGHT;
    legend_tip->alignment = Tooltip::Alignment::BEGIN;
    legend_tip->margin = 24.0f;
    // The whole panel is the hover area of the legend; the respec tooltip below has the respec
    // button as its own.
    legend_tip->hover_node = engine::Handle<engine::Control>(this);
    auto* legend_panel = legend_tip->make_child<engine::PanelContainer>();
    legend_panel->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.96f), 16.0f, 20.0f));
    auto* legend = legend_panel->make_child<engine::VBoxContainer>();
    legend_ = legend;
    legend_title_ = legend->make_child<engine::Label>();
    legend_title_->set_name("UnspentSpentTotalLabel");
    legend_title_->add_theme_font_size_override("font_size", 22);
    for (Tokens::Types kind : ROW_KINDS) legend_rows_.emplace_back(legend->make_child<TokenTooltipItem>(kind));
    // Ownership goes to the panel here, so legend_tip must be fully set up before this line and
    // not used after it. The child pointers taken above remain in the members.
    add_child(std::move(legend_tip));

    auto respec = HoldButton::Scene::instantiate({{"transparent_background", false}});
    respec->set_name("RespecButton");
    respec->set_text_key("RESPEC");
    respec->set_custom_minimum_size({0, 56});
    respec->add_theme_font_size_override("font_size", 24);
    // The local respec is empty after the move, so the button is reached through the returned
    // pointer, as the tooltip's hover_node does below.
    respec_ = static_cast<HoldButton*>(box->add_child(std::move(respec)));
    auto respec_tip = Tooltip::Scene::instantiate();
    respec_tip->set_name("RespecTooltip");
    respec_tip->direction = Tooltip::Direction::DOWN;
    respec_tip->margin = 16.0f;
    respec_tip->hover_node = engine::Handle<engine::Control>(respec_.get());
    auto* respec_panel = respec_tip->make_child<engine::PanelContainer>();
    respec_panel->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND.with_alpha(0.96f), 16.0f, 20.0f));
    auto* respec_text = respec_panel->make_child<engine::Label>();
    respec_text->set_text_key("RESPEC_TOOLTIP");
    respec_text->add_theme_font_size_override("font_size", 22);
    add_child(std::move(respec_tip));

    auto* presets = box->make_child<engine::VBoxContainer>();
    presets->set_name("BuildPresetContainer");
    preset_section_ = presets;
    auto* buttons = presets->make_child<engine::HBoxContainer>();
    buttons->set_name("BuildButtonContainer");
    for (int i = 0; i < PRESET_COUNT; ++i) {
        // The label counts from 1, the index from 0: button "1" is preset 0.
        auto* b = buttons->make_child<engine::Button>(std::to_string(i + 1));
        b->set_toggle_mode(true);
        b->set_custom_minimum_size({64, 56});
        preset_buttons_.emplace_back(b);
    }
    preset_tooltip_ = presets->make_child<engine::RichTextLabel>();
    preset_tooltip_->set_name("BuildPresetTooltipLabel");
    preset_tooltip_->set_fit_content(true);
    auto* copy_paste = box->make_child<engine::HBoxContainer>();
    copy_paste->set_name("CopyPasteButtonSection");
    copy_paste_ = copy_paste;
    copy_ = copy_paste->make_child<engine::Button>();
    copy_->set_text_key("BUILD_PRESET_COPY");
    copy_->set_name("CopyButton");
    paste_ = copy_paste->make_child<engine::Button>();
    paste_->set_text_key("BUILD_PRESET_PASTE");
    paste_->set_name("PasteButton");
}

void TokenList::_ready() {
    // Must come first: the lines below use respec_, copy_paste_ and grid_ without a null test.
    build();
    press_spring_ = Spring::create({.add_to = this,
                                    .animated_callback = [this](const AnimatedValue& v) { set_scale(v.as_vec2()); },
                                    .start = engine::Vec2{1, 1},
                                    .target = engine::Vec2{1, 1},
                                    .stiffness = 250.0,
                                    .damping = 17.0});
    // Bound to hold_pressed, so the upgrades are reset by a completed hold and not by a mere
    // click.
    respec_->hold_pressed.connect([] {
        if (Upgrades* u = service<Upgrades>()) u->reset();
    }, this);
    // Copy and paste are shown in portrait only. The orientation is read once here, so a later
    // change does not rearrange the panel.
    copy_paste_->hide();
    WindowManager* wm = service<WindowManager>();
    is_portrait_ = wm && wm->is_portrait();
    if (is_portrait_) {
        respec_->set_custom_minimum_size({500, 0});
        copy_paste_->show();
        grid_->set_columns(2);
    }
    if (Settings* settings = service<Settings>())
        settings->language_changed.connect([this](const std::string&) { refresh_texts(); }, this);
    if (Tokens* tokens = service<Tokens>()) tokens->tokens_changed.connect([this] { update_tokens(); }, this);
    if (Upgrades* upgrades = service<Upgrades>())
        upgrades->level_changed.connect([this](UpgradeId u) {
            // Buying the unlock during play brings up the preset section at once; later calls
            // return early in setup_build_presets.
            if (u == UpgradeId::BUILD_PRESETS_UNLOCK) setup_build_presets();
        }, this);
    update_tokens();
    Settings* settings = service<Settings>();
    // Falls back to UNSPENT without stored preferences. The call also writes the first titles,
    // through refresh_texts.
    set_token_panel_state(settings && settings->user_prefs ? settings->user_prefs->token_panel_state
                                                          : TokenPanelState::UNSPENT);
    setup_build_presets();
}

void TokenList::_gui_input(const engine::InputEvent& event) {
    // Only the press counts; reacting to the release as well would toggle twice per click.
    if (event.type == engine::InputEvent::Type::MOUSE_BUTTON && event.pressed &&
        event.button == engine::MouseButton::LEFT) {
        toggle_token_panel_state();
        accept_event();
    }
}

std::string TokenList::state_title() const { return state_title_ ? state_title_->get_text() : ""; }

void TokenList::refresh_texts() {
    const std::string word = engine::tr(token_panel_state == TokenPanelState::SPENT ? "SPENT" : "UNSPENT");
    if (state_title_) state_title_->set_text(word);
    if (total_title_) total_title_->set_text(" / " + engine::tr("TOTAL"));
    if (legend_title_) legend_title_->set_text(word + " / " + engine::tr("TOTAL"));
    if (preset_tooltip_) preset_tooltip_->set_text(StringUtils::format_bbcode(engine::tr("BUILD_PRESETS_TOOLTIP_DESCRIPTION")));
    // The rows hold their own texts, so they are refreshed along with the titles on a change of
    // language or state.
    for (auto& r : rows_)
        if (TokenListItem* item = r.get()) item->refresh();
}

void TokenList::set_token_panel_state(TokenPanelState state) {
    token_panel_state = state;
    // Without preferences the view still changes, but the choice is not stored.
    if (Settings* settings = service<Settings>(); settings && settings->user_prefs) {
        settings->user_prefs->token_panel_state = state;
        settings->save();
    }
    refresh_texts();
}

void TokenList::toggle_token_panel_state() {
    set_token_panel_state(token_panel_state == TokenPanelState::UNSPENT ? TokenPanelState::SPENT
                                                                        : TokenPanelState::UNSPENT);
    // The negative push shrinks the panel briefly below its scale of 1 before the spring brings it
    // back.
    if (Spring* s = press_spring_.get()) s->add_velocity(engine::Vec2{-0.08f, -0.08f});
}

void TokenList::update_tokens() {
    Tokens* tokens = service<Tokens>();
    if (!tokens) return;
    // Keeps the pivot in the middle, so the press spring scales the panel about its centre.
    set_pivot_offset(get_size() * 0.5f);
    // The BASIC total alone decides both the respec button's visibility and the panel's minimum
    // width.
    const int basic_total = tokens->get_token_total(Tokens::Types::BASIC);
    if (respec_) respec_->set_visible(TokenPanelRules::is_respec_visible(basic_total));
    set_custom_minimum_size({TokenPanelRules::panel_min_width(basic_total), 0});
}

TokenListItem* TokenList::row(Tokens::Types kind) const {
    // Empty handles are skipped; a kind without a row gives null.
    for (const auto& r : rows_)
        if (r && r->token_type == kind) return r.get();
    return nullptr;
}

engine::Button* TokenList::preset_button(int index) const {
    // The range is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || index >= static_cast<int>(preset_buttons_.size())) return nullptr;
    return preset_buttons_[static_cast<size_t>(index)].get();
}

void TokenList::setup_build_presets() {
    // Runs to the end once only: a second pass would connect every handler again, and one click
    // would act twice.
    if (build_presets_setup) return;
    Upgrades* upgrades = service<Upgrades>();
    if (!upgrades || upgrades->get_current_level(UpgradeId::BUILD_PRESETS_UNLOCK) == 0) {
        // Returns without setting the flag, so the level_changed handler can try again once the
        // upgrade is bought.
        if (preset_section_) preset_section_->hide();
        return;
    }
    preset_section_->show();
    // Each handler captures its own copy of i. It listens to gui_input instead of pressed because
    // it needs the event's shift state.
    for (int i = 0; i < static_cast<int>(preset_buttons_.size()); ++i)
        preset_buttons_[static_cast<size_t>(i)]->gui_input.connect(
            [this, i](const engine::InputEvent& e) { on_preset_event(i, e); }, this);
    copy_->set_toggle_mode(false);
    paste_->set_toggle_mode(false);
    // Nothing has been copied yet; copy_preset enables the button.
    paste_->set_disabled(true);
    copy_->pressed.connect([this] { copy_preset(); }, this);
    paste_->pressed.connect([this] { paste_preset(); }, this);
    build_presets_setup = true;
    refresh_texts();
    refresh_preset_buttons();
}

void TokenList::refresh_preset_buttons() {
    Upgrades* upgrades = service<Upgrades>();
    if (!upgrades) return;
    for (int i = 0; i < static_cast<int>(preset_buttons_.size()); ++i) {
        engine::Button* b = preset_buttons_[static_cast<size_t>(i)].get();
        if (!b) continue;
        const bool active = i == upgrades->current_upgrade_preset_index;
        // These are toggle buttons, so exactly the current one is pressed here, without a signal
        // that could be taken for a click.
        b->set_pressed_no_signal(active);
        // With preset 1 current and builds in 0 and 1, buttons 0 and 1 are opaque and an empty
        // preset 2 is half transparent.
        b->set_modulate(engine::Color{1, 1, 1, active || upgrades->has_preset_on_index(i) ? 1.0f : 0.5f});
    }
}

void TokenList::play(int sound, double volume_db) const {
    Audio* audio = service<Audio>();
    if (!audio) return;
    // Seeded on the first call and shared by all later ones; it varies the pitch between 0.8 and
    // 1.2 so that repeated sounds differ.
    static std::minstd_rand random{std::random_device{}()};
    Audio::SfxOptions o;
    o.volume_db = volume_db;
    o.pitch_scale = std::uniform_real_distribution<double>(0.8, 1.2)(random);
    audio->play_fx(static_cast<Audio::sfx>(sound), o);
}

void TokenList::on_preset_event(int index, const engine::InputEvent& event) {
    Upgrades* upgrades = service<Upgrades>();
    SaveSystem* save = service<SaveSystem>();
    if (!upgrades) return;
    // No switch is needed for the current preset, but its button may have toggled itself off on
    // the click, so the pressed states are restored. This runs for any event, before the click
    // test.
    if (index == upgrades->current_upgrade_preset_index) {
        refresh_preset_buttons();
        return;
    }
    if (event.type != engine::InputEvent::Type::MOUSE_BUTTON || !event.pressed ||
        event.button != engine::MouseButton::LEFT)
        return;
    if (event.shift) {
        // Shift makes the clicked preset current before the save and the change below. With 0
        // current, a shift-click on 2 runs save_game with 2 as the current index, where a plain
        // click would still save under 0.
        upgrades->current_upgrade_preset_index = index;
        play(static_cast<int>(Audio::sfx::CORE_HEALED), -5.0);
    }
    // The sound plays only if either side holds a build; switching between two empty presets is
    // silent.
    if (upgrades->has_preset_on_index(upgrades->current_upgrade_preset_index) || upgrades->has_preset_on_index(index))
        play(static_cast<int>(Audio::sfx::GROW), 5.0);
    // Saved before the change, while the upgrades from before it are still active, and again
    // afterwards to record the new state.
    if (save) save->save_game();
    upgrades->change_upgrade_preset(index);
    if (save) save->save_game();
    refresh_preset_buttons();
}

void TokenList::copy_preset() {
    Upgrades* upgrades = service<Upgrades>();
    if (!upgrades) return;
    // Paste works from this index, not from the clipboard: the text set below is only for use
    // outside the panel.
    copied_preset_index = upgrades->current_upgrade_preset_index;
    engine::Clipboard::current().set_text(build_text(upgrades->get_readable_active_upgrades()));
    if (paste_) paste_->set_disabled(false);
    play(static_cast<int>(Audio::sfx::CORE_HEALED), -5.0);
}

void TokenList::paste_preset() {
    Upgrades* upgrades = service<Upgrades>();
    SaveSystem* save = service<SaveSystem>();
    // Index -1 means nothing is copied, and pasting a preset onto itself would change nothing.
    if (!upgrades || copied_preset_index < 0 || copied_preset_index == upgrades->current_upgrade_preset_index) return;
    const int active = upgrades->current_upgrade_preset_index;
    if (save) {
        // The order matters: current progress is saved first, then the copied preset overwrites
        // the active one in the save system, then it is loaded into play, and the result is saved.
        save->save_game();
        save->copy_upgrade_preset(copied_preset_index, active);
        save->load_upgrade_preset(active, true);
        save->save_game();
    }
    play(static_cast<int>(Audio::sfx::CORE_HEALED), -5.0);
    // One copy serves one paste: the next call stops at the check above until copy_preset stores
    // an index again.
    copied_preset_index = -1;
    if (paste_) paste_->set_disabled(true);
    refresh_preset_buttons();
}
