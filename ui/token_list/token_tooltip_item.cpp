/*
 * Shows a kind's icon beside a translated line on where it is earned. _ready builds the children
 * and calls refresh, which runs again on tokens_changed because a new total can make the row
 * appear.
 */
#include "ui/token_list/token_tooltip_item.h"

#include "engine/text/translation.h"
#include "engine/widgets/label.h"
#include "ui/token_list/token_icon.h"
#include "ui/token_list/token_panel_rules.h"
#include "utilities/services.h"
#include "utilities/upgrades.h"

ENGINE_REGISTER_CLASS(TokenTooltipItem)

TokenTooltipItem::TokenTooltipItem(Tokens::Types kind) : token_type(kind) {
    set_name(std::string(Tokens::type_name(kind)) + "LegendRow");
}

// The key is built from type_name, so changing that name also changes the translation entry the
// legend looks for.
std::string TokenTooltipItem::description_key(Tokens::Types kind) {
    return std::string(Tokens::type_name(kind)) + "_TOKEN_EARNED_FROM";
}

void TokenTooltipItem::_ready() {
    add_theme_constant_override("separation", 12);
    auto* icon = make_child<TokenIcon>();
    icon->set_name("Icon");
    icon->set_kind(token_type);
    auto* description = make_child<engine::Label>();
    description->set_name("DescriptionLabel");
    description->add_theme_font_size_override("font_size", 22);
    description_ = description;
    if (Services* s = Services::current())
        if (Tokens* tokens = s->find<Tokens>()) tokens->tokens_changed.connect([this] { refresh(); }, this);
    refresh();
}

void TokenTooltipItem::refresh() {
    if (!description_) return;
    description_->set_text(engine::tr(description_key(token_type)));
    Services* s = Services::current();
    Tokens* tokens = s ? s->find<Tokens>() : nullptr;
    Upgrades* upgrades = s ? s->find<Upgrades>() : nullptr;
    // The text is set even when a service is absent; only the visibility then stays as it was.
    if (tokens && upgrades)
        set_visible(TokenPanelRules::is_row_visible(token_type, tokens->get_token_total(token_type), *upgrades));
}
