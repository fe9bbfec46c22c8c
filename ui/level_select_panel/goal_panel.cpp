/*
 * Draws one goal from its public fields. The constructor builds all the parts for every status,
 * and update() then decides which of them show and in what colours. Owners may write several
 * fields and call update() once, or use a setter, which redraws at once. Because update() also
 * sets the panel's opacity, an owner that dims a goal must do so after the redraw.
 */
#include "ui/level_select_panel/goal_panel.h"

#include "engine/text/translation.h"
#include "ui/color_utils.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"
#include "ui/token_glyph.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(GoalPanel)

namespace {
constexpr engine::Color BASE_COLOR = ColorUtils::lightened(ProjectColors::BACKGROUND, 0.08);
constexpr engine::Color RED{1, 0, 0, 1};
constexpr float ICON = 36.0f;
} // namespace

GoalPanel::GoalPanel() {
    set_name("GoalPanel");
    set_mouse_filter(MouseFilter::IGNORE);
    auto* margin = DialogWidgets::margins(this, "Margin", 18);
    auto* column = DialogWidgets::box(margin, "Column", true, 10);
    auto* head = DialogWidgets::box(column, "Head", false, 10);
    title_label_ = DialogWidgets::label(head, "TitleLabel", "", 34, ProjectColors::FOREGROUND);
    title_label_->set_h_size_flags(SIZE_EXPAND_FILL);
    token_icons_ = DialogWidgets::box(head, "TokenIconContainer", false, 4);
    // This glyph is permanent. update() relies on child 0 of the container being a TokenGlyph and
    // reuses it for the first reward.
    auto* first = DialogWidgets::named<TokenGlyph>(token_icons_.get(), "TokenIcon");
    first->set_custom_minimum_size({ICON, ICON});
    auto* check = DialogWidgets::named<engine::Control>(head, "CompletedIconContainer");
    DialogWidgets::label(check, "CheckMark", "\u2714", 36, ProjectColors::SUCCESS_FOREGROUND);
    check->set_custom_minimum_size({ICON, ICON});
    check->set_mouse_filter(MouseFilter::IGNORE);
    completed_icon_ = check;
    description_label_ = DialogWidgets::named<engine::RichTextLabel>(column, "DescriptionLabel");
    description_label_->set_fit_content(true);
    description_label_->set_autowrap(true);
    description_label_->set_mouse_filter(MouseFilter::IGNORE);
    // Needs both labels to exist already, so it cannot move further up.
    set_text_size(30);
    content_ = DialogWidgets::box(column, "ContentContainer", true, 8);
    locked_ = DialogWidgets::box(column, "LockedContainer", false, 8);
    DialogWidgets::label(locked_.get(), "LockedLabel", engine::tr("GOAL_LOCKED"), 28, ProjectColors::SUBTLE_FOREGROUND_2);
}

// The title stays 4 larger than the description: the portrait size 46 gives a title of 50.
void GoalPanel::set_text_size(int size) {
    description_label_->add_theme_font_size_override("normal_font_size", size);
    description_label_->add_theme_font_size_override("font_size", size);
    title_label_->add_theme_font_size_override("font_size", size + 4);
}

// Moves the optional child into the content area, then draws whatever was written to the fields
// before the goal was ready.
void GoalPanel::_ready() {
    if (engine::Control* child = child_scene.get()) child->reparent(content_.get());
    update();
}

void GoalPanel::set_title(std::string text) {
    title = std::move(text);
    update();
}
void GoalPanel::set_description(std::string text) {
    description = std::move(text);
    update();
}
void GoalPanel::set_status(StatusType new_status) {
    status = new_status;
    update();
}
void GoalPanel::set_reward_tokens(std::vector<Tokens::Types> kinds) {
    reward_tokens = std::move(kinds);
    update();
}

// NORMAL and LOCKED share the base colour; a locked goal is told apart by its opacity and notice,
// which update() sets. INVALID is an even mix of the base and red.
engine::Color GoalPanel::panel_color() const {
    switch (status) {
        case StatusType::INVALID: return ColorUtils::mix_colors(BASE_COLOR, RED, 0.5);
        case StatusType::COMPLETED: return ProjectColors::SUCCESS_BACKGROUND;
        default: return BASE_COLOR;
    }
}

std::vector<Tokens::Types> GoalPanel::shown_reward_icons() const {
    std::vector<Tokens::Types> out;
    // The permanent first glyph keeps its last kind while the container is hidden, so reading it
    // then would report a reward that is not shown.
    if (!token_icons_->is_visible()) return out;
    for (const auto& child : token_icons_->children())
        if (auto* glyph = dynamic_cast<const TokenGlyph*>(child.get()); glyph && !glyph->is_queued_for_deletion())
            out.push_back(glyph->get_token_type());
    return out;
}

void GoalPanel::update() {
    title_label_->set_text(title);
    title_label_->set_visible(!title.empty());
    description_label_->set_text(description.empty() ? "" : StringUtils::format_bbcode(engine::tr(description)));
    description_label_->set_visible(!description.empty());

    // The first icon slot stays; the copies of the last redraw go.
    std::vector<engine::Node*> copies;
    // Collected before removal, because taking children out while counting upwards would shift the
    // later ones and skip some.
    for (int i = 1; i < token_icons_->get_child_count(); ++i) copies.push_back(token_icons_->get_child(i));
    for (engine::Node* copy : copies) token_icons_->remove_child(copy);
    const bool icons = !reward_tokens.empty() && status != StatusType::COMPLETED;
    token_icons_->set_visible(icons);
    if (icons) {
        static_cast<TokenGlyph*>(token_icons_->get_child(0))->set_token_type(reward_tokens.front());
        // The front reward went into the permanent slot, so three rewards need two new glyphs, for
        // indices 1 and 2.
        for (size_t i = 1; i < reward_tokens.size(); ++i) {
            auto* glyph = DialogWidgets::named<TokenGlyph>(token_icons_.get(), "TokenIcon", reward_tokens[i]);
            glyph->set_custom_minimum_size({ICON, ICON});
        }
    }
    completed_icon_->set_visible(status == StatusType::COMPLETED);
    // Content and locked notice exclude each other: exactly one of the two is set visible.
    content_->set_visible(status != StatusType::LOCKED);
    locked_->set_visible(status == StatusType::LOCKED);
    add_theme_stylebox_override("panel", DialogWidgets::flat(panel_color(), 16, 0));
    title_label_->add_theme_color_override(
        "font_color", status == StatusType::COMPLETED ? ProjectColors::SUCCESS_FOREGROUND : ProjectColors::FOREGROUND);
    // Set on every redraw, not just for LOCKED, so a goal that is unlocked returns to full
    // opacity.
    set_modulate(engine::Color(1, 1, 1, status == StatusType::LOCKED ? 0.75f : 1.0f));
}
