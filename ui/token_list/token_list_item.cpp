/*
 * Builds a row of icon, count and total and keeps it in step with the player's tokens. _ready
 * makes the children, listens to tokens_changed and ends with refresh, which looks the services up
 * again and rewrites both texts and the visibility. Hovering goes the other way: the row tints its
 * own count through a transition and announces its kind on signals shared by all rows, so a
 * listener needs no pointer to a row.
 */
#include "ui/token_list/token_list_item.h"

#include "engine/widgets/label.h"
#include "ui/project_colors.h"
#include "ui/token_list/token_icon.h"
#include "ui/token_list/token_panel_rules.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/upgrades.h"
#include "utilities/user_preferences.h"

ENGINE_REGISTER_CLASS(TokenListItem)

namespace {
// Callers must test the result, which is null while no Services is current.
template <class T>
T* service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}
} // namespace

// Made on the first call and shared by all rows, so a listener can connect before a row exists.
TokenListItem::StaticSignals& TokenListItem::static_signals() {
    static StaticSignals signals;
    return signals;
}

TokenListItem::TokenListItem(Tokens::Types kind) : token_type(kind) {
    set_name(std::string(Tokens::type_name(kind)) + "Row");
    set_mouse_filter(MouseFilter::PASS);
}

void TokenListItem::_ready() {
    add_theme_constant_override("separation", 12);
    auto* icon = make_child<TokenIcon>();
    icon->set_name("Icon");
    icon->set_kind(token_type);
    icon_ = icon;
    auto* value = make_child<engine::Label>();
    value->set_name("ValueLabel");
    value->add_theme_font_size_override("font_size", 34);
    value_ = value;
    auto* total = make_child<engine::Label>();
    total->set_name("TotalLabel");
    total->add_theme_font_size_override("font_size", 24);
    total->add_theme_color_override("font_color", ProjectColors::SUBTLE_FOREGROUND_2);
    total_ = total;
    // Start and target are both white, so the count rests in its normal colour until set_highlight
    // gives a new target.
    highlight_ = Transition::create({.add_to = this,
                                     .animated_callback =
                                         [this](const AnimatedValue& v) {
                                             if (value_) value_->add_theme_color_override("font_color", v.as_color());
                                         },
                                     .start = engine::Color{1, 1, 1, 1},
                                     .target = engine::Color{1, 1, 1, 1},
                                     .duration = 0.15});
    // Without a Build service the row counts as not mobile and still reacts to hovering.
    Build* b = service<Build>();
    if (!b || !b->is_mobile) {
        mouse_entered.connect([this] {
            set_highlight(true);
            static_signals().token_list_hovered.emit(token_type);
        }, this);
        mouse_exited.connect([this] {
            set_highlight(false);
            static_signals().token_list_unhovered.emit(token_type);
        }, this);
    }
    if (Tokens* tokens = service<Tokens>()) tokens->tokens_changed.connect([this] { refresh(); }, this);
    refresh();
}

void TokenListItem::set_highlight(bool on) {
    if (Transition* t = highlight_.get())
        t->set_target(on ? ProjectColors::HIGHLIGHTED_FOREGROUND_2 : engine::Color{1, 1, 1, 1});
}

void TokenListItem::refresh() {
    Tokens* tokens = service<Tokens>();
    Upgrades* upgrades = service<Upgrades>();
    Settings* settings = service<Settings>();
    // value_ is empty until _ready has run. total_ needs no test of its own, because _ready makes
    // both before it first calls refresh.
    if (!tokens || !upgrades || !value_) return;
    // Without settings or preferences the row falls back to the unspent count.
    const bool spent = settings && settings->user_prefs &&
                       settings->user_prefs->token_panel_state == TokenPanelState::SPENT;
    const int value = spent ? tokens->get_spent_tokens(token_type) : tokens->get_token_value(token_type);
    const int total = tokens->get_token_total(token_type);
    // Visibility goes by the total, not the count shown: a BASIC row with 5 earned and all spent
    // stays and reads "0 / 5".
    set_visible(TokenPanelRules::is_row_visible(token_type, total, *upgrades));
    value_->set_text(std::to_string(value));
    total_->set_text("/ " + std::to_string(total));
}

engine::Label* TokenListItem::value_label() const { return value_.get(); }
std::string TokenListItem::value_text() const { return value_ ? value_->get_text() : ""; }
std::string TokenListItem::total_text() const { return total_ ? total_->get_text() : ""; }
