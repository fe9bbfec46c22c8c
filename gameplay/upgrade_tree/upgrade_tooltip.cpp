/*
 * Builds the tooltip panel of one upgrade and keeps its texts, colours and progress bar in step
 * with Upgrades and Tokens. The parts are made once on ready, and update() then rewrites them from
 * the current state whenever the level, the language or the token count may have changed. The
 * tile's level signal and key input are followed only while the tooltip is open; what changed in
 * between is caught by comparing a token nonce just before it appears. A signal shared by all
 * instances closes the others when one opens. The tile has to be assigned before _ready(), which
 * otherwise stops before connecting anything.
 */
#include "gameplay/upgrade_tree/upgrade_tooltip.h"

#include <cstdio>

#include "engine/input/input_event.h"
#include "engine/text/translation.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/style_box.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/upgrade_tree/mobile_upgrade_button.h"
#include "gameplay/upgrade_tree/upgrade_node.h"
#include "gameplay/upgrade_tree/upgrade_node_style.h"
#include "ui/token_list/token_icon.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "utilities/input_actions.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/string_utils.h"
#include "utilities/tokens.h"
#include "utilities/upgrades.h"

using engine::Color;
using P = ProjectColors;

ENGINE_REGISTER_CLASS(UpgradeTooltip)

namespace {
// Gives null when no Services is current, so callers test the result before using it.
template <class T>
T* service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

// Copies exactly eight characters, two for each channel including alpha; the ninth byte of the
// buffer leaves room for a terminator.
std::string hex(Color c) {
    char buf[9];
    c.to_html(buf, true);
    return std::string(buf, 8);
}

// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not expanded again and cannot loop forever.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

engine::Label* label(engine::Node* parent, const char* name, int font_size) {
    auto* l = parent->make_child<engine::Label>();
    l->set_name(name);
    l->add_theme_font_size_override("font_size", font_size);
    return l;
}
engine::RichTextLabel* rich(engine::Node* parent, const char* name, int font_size) {
    auto* l = parent->make_child<engine::RichTextLabel>();
    l->set_name(name);
    l->set_fit_content(true);
    l->add_theme_font_size_override("normal_font_size", font_size);
    l->add_theme_font_size_override("bold_font_size", font_size);
    return l;
}
} // namespace

// A function-local static, created on the first call and shared by every tooltip, which lets them
// reach each other without a common owner.
UpgradeTooltip::StaticSignals& UpgradeTooltip::static_signals() {
    static StaticSignals signals;
    return signals;
}

// Kinds without a case, BASIC among them, keep the two colours set before the switch. Within a
// style the fill and the background are equal; the styles differ in hue and in alpha, 0.3 while
// levels remain and 0.5 once maxed.
UpgradeTooltip::KindStyles UpgradeTooltip::styles_for(int token_kind) {
    using K = Tokens::Types;
    const K kind = static_cast<K>(token_kind);
    Color token = P::TILE_TOP, maxed = P::HIGHLIGHTED_TILE_TOP_MAXED;
    switch (kind) {
        case K::CHALLENGE: token = P::HIGHLIGHTED_TILE_TOP_CHALLENGE; maxed = P::HIGHLIGHTED_TILE_TOP_CHALLENGE_MAXED; break;
        case K::TIME: token = ColorUtils::desaturated(P::HIGHLIGHTED_TILE_TOP_TIME, 0.2); maxed = P::HIGHLIGHTED_TILE_TOP_TIME_MAXED; break;
        case K::STAR: token = P::HIGHLIGHTED_TILE_TOP_STAR; maxed = P::HIGHLIGHTED_TILE_TOP_STAR_MAXED; break;
        case K::ADVANCED: token = P::HIGHLIGHTED_TILE_TOP_ADVANCED; maxed = P::HIGHLIGHTED_TILE_TOP_ADVANCED_MAXED; break;
        default: break;
    }
    KindStyles s;
    s.afford = {token.with_alpha(0.3f), token.with_alpha(0.3f)};
    s.unavailable = {P::FAIL_BACKGROUND.with_alpha(0.3f), P::FAIL_BACKGROUND.with_alpha(0.3f)};
    s.maxed = {maxed.with_alpha(0.5f), maxed.with_alpha(0.5f)};
    return s;
}

UpgradeTooltip::UpgradeTooltip() { set_name("UpgradeTooltip"); }

// Creates the parts for both platforms and hides what does not apply, so update() can write to the
// mobile buttons on desktop too without testing for them. The order of creation is the order on
// screen, since the content box stacks its children.
void UpgradeTooltip::build() {
    Build* b = service<Build>();
    is_mobile_ = b && b->is_mobile;
    add_theme_stylebox_override("panel", engine::StyleBox::make_flat(P::DARK_BACKGROUND.with_alpha(0.96f), 16.0f, 24.0f));
    set_custom_minimum_size({is_mobile_ ? MOBILE_WIDTH : DESKTOP_WIDTH, 0});
    auto* content = make_child<engine::VBoxContainer>();
    content->set_name("ContentContainer");
    content->add_theme_constant_override("separation", 10);
    auto* head = content->make_child<engine::HBoxContainer>();
    title_ = label(head, "TitleLabel", is_mobile_ ? 62 : 30);
    // The title takes the spare width, which pushes the rank to the far edge of the row.
    title_->set_h_size_flags(engine::Control::SIZE_EXPAND_FILL);
    rank_ = label(head, "RankLabel", is_mobile_ ? 56 : 28);
    rank_->add_theme_color_override("font_color", P::HIGHLIGHTED_TILE_TOP_STAR);
    description_ = rich(content, "DescriptionLabel", is_mobile_ ? 48 : 22);
    auto* regular = content->make_child<engine::HBoxContainer>();
    regular->set_name("RegularUnlockContainer");
    regular_unlock_ = regular;
    cost_ = rich(regular, "CostLabel", is_mobile_ ? 48 : 26);
    // Keeps the cost on one line beside its token icon.
    cost_->set_autowrap(false);
    auto* icon_box = regular->make_child<engine::HBoxContainer>();
    icon_box->set_name("TokenIconContainer");
    token_icon_container_ = icon_box;
    auto* icon = icon_box->make_child<TokenIcon>();
    icon->set_name("TokenIcon");
    icon->set_custom_minimum_size({34, 34});
    token_icon_ = icon;
    auto* milestone = content->make_child<engine::VBoxContainer>();
    milestone->set_name("MilestoneUnlockContainer");
    milestone_unlock_ = milestone;
    milestone_label_ = label(milestone, "MilestoneLabel", is_mobile_ ? 40 : 20);
    milestone_label_->set_text_key("UPGRADE_TREE_MILESTONE");
    milestone_label_->add_theme_color_override("font_color", P::HIGHLIGHTED_FOREGROUND_2);
    milestone_cost_ = rich(milestone, "MilestoneCostLabel", is_mobile_ ? 44 : 22);
    auto* bar = content->make_child<engine::ProgressBar>();
    bar->set_name("LevelProgressBar");
    bar->set_show_percentage(false);
    bar->set_custom_minimum_size({0, 10});
    // The range is a percentage and has to match bar_target_, which update() sets to the level
    // share times 100.
    bar->set_min(0);
    bar->set_max(100);
    bar_ = bar;
    auto* actions = content->make_child<engine::HBoxContainer>();
    actions->set_name("ActionMarginContainer");
    action_margin_ = actions;
    actions->add_theme_constant_override("separation", 24);
    auto* up = actions->make_child<engine::HBoxContainer>();
    up->set_name("ActionUpgradeHBox");
    upgrade_hint_ = label(up, "ActionUpgradeLabel", 20);
    auto* refund = actions->make_child<engine::HBoxContainer>();
    refund->set_name("RefundContainer");
    refund_box_ = refund;
    refund_hint_ = label(refund, "ActionRefundLabel", 20);
    shift_hint_ = label(actions, "HoldShiftLabel", 20);
    shift_hint_->add_theme_color_override("font_color", P::SUBTLE_FOREGROUND_2);
    auto* mobile = content->make_child<engine::HBoxContainer>();
    mobile->set_name("MobileButtonsContainer");
    mobile_buttons_ = mobile;
    buy_button_ = mobile->make_child<MobileUpgradeButton>();
    buy_button_->set_h_size_flags(engine::Control::SIZE_EXPAND_FILL);
    refund_button_ = mobile->make_child<MobileUpgradeButton>();
    refund_button_->set_side(MobileUpgradeButton::ButtonSide::RIGHT);
    refund_button_->set_show_cost(false);
    refund_button_->set_label("TOOLTIP_REFUND");
    demo_notice_ = label(content, "UnavailableInDemoContainer", 20);
    demo_notice_->set_text_key("UPGRADE_NOT_IN_DEMO");
    demo_notice_->add_theme_color_override("font_color", P::FAIL_FOREGROUND);
    // Hidden by default; _ready() shows it only in a demo build, for an upgrade the demo leaves
    // out.
    demo_notice_->hide();
    mobile->set_visible(is_mobile_);
}

// Order matters here: build() comes first because the springs and the setup below use its parts,
// and both springs must exist before update() sets a bar target.
void UpgradeTooltip::_ready() {
    build();
    // Starts at 0, so the first update(false) lets the bar run up to the current level instead of
    // showing it at once.
    bar_spring_ = Spring::create({.add_to = this,
                                  .animated_callback =
                                      [this](const AnimatedValue& v) {
                                          if (bar_) bar_->set_value(v.as_number());
                                      },
                                  .start = 0.0,
                                  .target = 0.0});
    // Rests at scale 1 and moves only when on_level_changed() gives it a push.
    rank_spring_ = Spring::create({.add_to = this,
                                   .animated_callback =
                                       [this](const AnimatedValue& v) {
                                           if (rank_) rank_->set_scale(v.as_vec2());
                                       },
                                   .start = engine::Vec2{1, 1},
                                   .target = engine::Vec2{1, 1},
                                   .stiffness = 300.0,
                                   .damping = 20.0});
    UpgradeNode* node = upgrade_node.get();
    Upgrades* ups = service<Upgrades>();
    // Without a tile or Upgrades there is nothing to show, and the panel stays built but
    // unconnected.
    if (!node || !ups) return;
    const UpgradeId u = node->upgrade;
    Build* b = service<Build>();
    if (b && b->is_demo && !ups->get_available_in_demo(u)) demo_notice_->show();
    // A milestone that is not an artifact offers no refund, so the buy button takes over both
    // sides of the row. The same rule hides the desktop refund hint further down.
    if (is_mobile_ && ups->is_milestone(u) && !ups->is_artifact(u)) {
        buy_button_->set_side(MobileUpgradeButton::ButtonSide::BOTH);
        refund_button_->hide();
    }
    if (is_mobile_ && ups->is_milestone(u)) buy_button_->set_show_cost_when_affordable(false);
    buy_button_->set_token_kind(static_cast<int>(ups->get_cost_token(u)));
    token_icon_->set_kind(ups->get_cost_token(u));
    shift_hint_->set_text("[" + engine::tr("SHIFT_KEY") + "]");
    update(false);
    // A new language changes every translated text, so the whole panel is refreshed.
    if (Settings* settings = service<Settings>()) settings->language_changed.connect([this](const std::string&) { update(false); }, this);
    // Opening and closing are learned from the parent, which has to be a Tooltip for the three
    // handlers to be connected.
    if (Tooltip* tip = engine::object_cast<Tooltip>(get_parent())) {
        tip->appeared.connect([this] { on_appeared(); }, this);
        tip->disappeared.connect([this] { on_disappeared(); }, this);
        tip->before_appeared.connect([this] { on_before_appeared(); }, this);
    }
    static_signals().appeared.connect(
        [this](UpgradeTooltip* other) {
            // The opening tooltip receives its own signal too and must not close itself.
            if (other == this) return;
            if (Tooltip* tip = engine::object_cast<Tooltip>(get_parent())) tip->disappear();
        },
        this);
    buy_button_->pressed.connect([this] {
        // The tile is looked up again at each press, since it may be gone by then.
        if (UpgradeNode* n = upgrade_node.get()) n->increase_level(is_shift_pressed);
    }, this);
    refund_button_->pressed.connect([this] {
        if (UpgradeNode* n = upgrade_node.get()) n->decrease_level(is_shift_pressed);
    }, this);
    refund_box_->set_visible(!ups->is_milestone(u) || ups->is_artifact(u));
    // The rank is hidden for every milestone, artifacts included, unlike the refund box above.
    rank_->set_visible(!ups->is_milestone(u));
    // Input stays off until on_appeared(), so closed tooltips do not follow the key.
    set_process_input(false);
}

// These getters return false, an empty string or 0 until build() has made the parts, so they can
// be called before the node is ready.
bool UpgradeTooltip::is_rank_shown() const { return rank_ && rank_->is_visible(); }
bool UpgradeTooltip::is_refund_shown() const { return refund_box_ && refund_box_->is_visible(); }
std::string UpgradeTooltip::title_text() const { return title_ ? title_->get_text() : ""; }
std::string UpgradeTooltip::rank_text() const { return rank_ ? rank_->get_text() : ""; }
std::string UpgradeTooltip::cost_text() const { return cost_ ? cost_->get_text() : ""; }
std::string UpgradeTooltip::milestone_text() const { return milestone_cost_ ? milestone_cost_->get_text() : ""; }
std::string UpgradeTooltip::upgrade_hint() const { return upgrade_hint_ ? upgrade_hint_->get_text() : ""; }
std::string UpgradeTooltip::refund_hint() const { return refund_hint_ ? refund_hint_->get_text() : ""; }
bool UpgradeTooltip::is_shift_hint_shown() const { return shift_hint_ && shift_hint_->is_visible(); }
float UpgradeTooltip::upgrade_hint_alpha() const { return upgrade_hint_ ? upgrade_hint_->get_modulate().a : 0.0f; }
float UpgradeTooltip::refund_hint_alpha() const { return refund_hint_ ? refund_hint_->get_modulate().a : 0.0f; }

// Rewrites the whole panel from the current state rather than from what changed, so it can run at
// any time and as often as needed. It does nothing before build() or while the tile or a service
// is missing. The flag decides only whether the bar jumps or springs to its new value.
void UpgradeTooltip::update(bool skip_animation) {
    UpgradeNode* node = upgrade_node.get();
    Upgrades* ups = service<Upgrades>();
    Tokens* tokens = service<Tokens>();
    if (!node || !ups || !tokens || !title_) return;
    const UpgradeId u = node->upgrade;
    // The maximum is raised to at least 1 to keep the division below from dividing by zero. Level
    // 2 of 5 gives p = 0.4 and a bar target of 40.
    const int level = ups->get_current_level(u), max = std::max(1, ups->get_max_level(u));
    const double p = static_cast<double>(level) / static_cast<double>(max);
    const Tokens::Types kind = ups->get_cost_token(u);
    const KindStyles styles = styles_for(static_cast<int>(kind));
    const bool milestone = ups->is_milestone(u), artifact = ups->is_artifact(u);
    title_->set_text(engine::tr(Upgrades::get_tooltip_title(u)));
    char rank[32];
    // Prints the maximum as Upgrades reports it, without the clamp above. Two ints of up to 11
    // characters, the separator and the terminator need 26 bytes, which fits the buffer.
    std::snprintf(rank, sizeof rank, "%d / %d", level, ups->get_max_level(u));
    rank_->set_text(rank);
    description_->set_text(ups->get_tooltip_description(u) + "       ");
    bar_target_ = p * 100.0;
    if (skip_animation) bar_spring_->skip_to(bar_target_);
    else bar_spring_->set_target(bar_target_);
    // Set on every refresh because a claimed milestone hides this row further down; without it the
    // row would stay hidden after the level dropped again.
    action_margin_->set_visible(!is_mobile_);
    // At the maximum the cost label holds a word instead of a number, so the token icon goes.
    token_icon_container_->set_visible(p < 1.0);
    update_action_labels();
    const std::string subtle = hex(P::SUBTLE_FOREGROUND);
    const std::string icon_tag = tokens->get_bbcode_icon_tag(kind);
    auto bold_white = [](int v) { return "[b][color=#ffffff]" + std::to_string(v) + "[/color][/b]"; };
    // Placeholders are filled after translation, so each language can put the icon and the value
    // where its sentence needs them. A value of 50 comes out bold and white within a sentence in
    // the subtle colour.
    auto claim_text = [&](const std::string& key, int value) {
        std::string text = engine::tr(key);
        text = replace_all(text, "{token_type}", icon_tag);
        text = replace_all(text, "{value}", bold_white(value));
        return StringUtils::format_bbcode("[color=#" + subtle + "]" + text + "[/color]");
    };
    // Nothing is left to buy. Each path through this branch and the next sets bar_style_, which is
    // applied after both.
    if (p >= 1.0) {
        if (milestone && !artifact) action_margin_->hide();
        if (milestone) {
            // A milestone with a dynamic cost gets a text without a figure; the others name the
            // cost they were claimed for.
            if (ups->is_dynamic_cost(u))
                milestone_cost_->set_text(StringUtils::format_bbcode("[color=#" + subtle + "]" +
                                                                     engine::tr("TOOLTIP_MILESTONE_CLAIMED_DYNAMIC") + "[/color]"));
            else milestone_cost_->set_text(claim_text("TOOLTIP_MILESTONE_CLAIMED", ups->get_cost(u, 0)));
            buy_button_->set_label("TOOLTIP_MILESTONE_CLAIMED_SHORT");
        } else {
            cost_->set_text(engine::tr("UPGRADE_MAXED"));
            buy_button_->set_label("UPGRADE_MAXED");
        }
        buy_button_->set_state(MobileUpgradeButton::State::MAXED);
        bar_style_ = styles.maxed;
        buy_button_->set_background_color(styles.maxed.fill);
        // The upgrade hint is faded because no level remains, while the refund hint is at full
        // strength.
        upgrade_hint_->set_modulate(Color{1, 1, 1, 0.5f});
        refund_hint_->set_modulate(Color{1, 1, 1, 1});
    } else {
        // At level 0 there is nothing to refund, so the hint is faded; any level above restores
        // it.
        refund_hint_->set_modulate(Color{1, 1, 1, p > 0 ? 1.0f : 0.5f});
        // Set first as the normal case; the unaffordable branch below replaces it with
        // CANNOT_AFFORD.
        buy_button_->set_state(MobileUpgradeButton::State::NORMAL);
        if (milestone) {
            milestone_label_->show();
            milestone_cost_->set_text(claim_text("TOOLTIP_MILESTONE_UNLOCK", ups->get_cost(u)));
            buy_button_->set_label("TOOLTIP_MILESTONE_UNLOCK_SHORT");
        } else {
            buy_button_->set_label("TOOLTIP_UPGRADE");
        }
        buy_button_->set_cost(ups->get_cost(u));
        if (ups->can_afford(u)) {
            upgrade_hint_->set_modulate(Color{1, 1, 1, 1});
            bar_style_ = styles.afford;
            // The button uses the bar's colour but at alpha 0.65 instead of 0.3, so it stands out
            // more than the bar.
            buy_button_->set_background_color(styles.afford.fill.with_alpha(0.65f));
            cost_->set_text(std::to_string(ups->get_cost(u)));
        } else {
            bar_style_ = styles.unavailable;
            buy_button_->set_background_color(styles.unavailable.fill);
            buy_button_->set_state(MobileUpgradeButton::State::CANNOT_AFFORD);
            upgrade_hint_->set_modulate(Color{1, 1, 1, 0.5f});
            cost_->set_text("[color=\"#" + hex(ColorUtils::darkened(P::SUBTLE_FOREGROUND, 0.1)) + "\"]" +
                            std::to_string(ups->get_cost(u)) + "[/color]");
        }
    }
    // The two unlock blocks exclude each other. The cost label may be written for a milestone as
    // well, but its block is hidden here.
    milestone_unlock_->set_visible(milestone);
    regular_unlock_->set_visible(!milestone);
    bar_->add_theme_stylebox_override("fill", engine::StyleBox::make_flat(bar_style_.fill, 4.0f));
    bar_->add_theme_stylebox_override("background", engine::StyleBox::make_flat(bar_style_.background, 4.0f));
    // The refund button follows the level alone: level 1 of 5 already enables it, and level 0
    // makes its background fully transparent.
    if (p > 0) {
        refund_button_->set_state(MobileUpgradeButton::State::NORMAL);
        refund_button_->set_background_color(P::SUBTLE_FOREGROUND.with_alpha(0.25f));
    } else {
        refund_button_->set_state(MobileUpgradeButton::State::UNAVAILABLE);
        refund_button_->set_background_color(P::SUBTLE_FOREGROUND.with_alpha(0.0f));
    }
}

// Separate from update() so that pressing or releasing the key changes only the hints. One test
// covers all three labels, since build() creates them together.
void UpgradeTooltip::update_action_labels() {
    if (!upgrade_hint_) return;
    upgrade_hint_->set_text(engine::tr(is_shift_pressed ? "TOOLTIP_UPGRADE_ALL" : "TOOLTIP_UPGRADE"));
    refund_hint_->set_text(engine::tr(is_shift_pressed ? "TOOLTIP_REFUND_ALL" : "TOOLTIP_REFUND"));
    shift_hint_->set_visible(!is_shift_pressed);
}

// Refreshes only if the token nonce has moved since the last opening, so reopening with unchanged
// tokens costs nothing. The bar skips its animation and is already in place when the panel shows.
void UpgradeTooltip::on_before_appeared() {
    if (Tokens::token_nonce != last_token_nonce) {
        last_token_nonce = Tokens::token_nonce;
        update(true);
    }
}

void UpgradeTooltip::on_appeared() {
    static_signals().appeared.emit(this);
    // Key events are not followed while closed, so the old state may be stale; each opening starts
    // from the single-level hints.
    is_shift_pressed = false;
    update_action_labels();
    // Guards against a second connection if the tooltip appears again without having disappeared,
    // which would run on_level_changed() twice per change.
    if (!listening_) {
        if (UpgradeNode* node = upgrade_node.get()) {
            level_connection_ = node->upgrade_level_changed.connect_scoped([this](UpgradeId) { on_level_changed(); }, this);
            listening_ = true;
        }
    }
    set_process_input(true);
}

void UpgradeTooltip::on_disappeared() {
    if (!listening_) return;
    // Assigning an empty connection drops the old one, so a closed tooltip no longer reacts to the
    // tile's level.
    level_connection_ = {};
    listening_ = false;
    set_process_input(false);
}

// The texts are rewritten first, as they can change the panel's size; the stored size is then
// cleared before the tooltip is placed again.
void UpgradeTooltip::on_level_changed() {
    update(false);
    if (Tooltip* tip = engine::object_cast<Tooltip>(get_parent())) {
        tip->content_size = {};
        tip->update_position();
    }
    // The negative push makes the rank shrink briefly before the spring brings it back to scale 1.
    if (rank_spring_) rank_spring_->add_velocity(engine::Vec2{-0.1f, -0.1f});
}

// Key repeats and events that leave the state as it was are dropped, so the labels are rewritten
// only on a real change. Pressing switches both hints to their all-levels texts and hides the key
// hint; releasing reverses that.
void UpgradeTooltip::_input(const engine::InputEvent& event) {
    if (!event.is_action(InputActions::QUICK_MENU) || event.echo) return;
    if (event.pressed == is_shift_pressed) return;
    is_shift_pressed = event.pressed;
    update_action_labels();
}
