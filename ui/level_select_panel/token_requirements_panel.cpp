/*
 * Builds a titled grid with one item per token kind and marks each item valid or invalid against a
 * limit. The constructor makes all the widgets, so `set_tokens` only refreshes items that are
 * already there, and it can be called again whenever the limits or the spending change. Each call
 * also recomputes `any_invalid`, which `is_invalid` then reports.
 */
#include "ui/level_select_panel/token_requirements_panel.h"

#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "ui/dialog_widgets.h"
#include "ui/level_select_panel/small_token_list_item.h"
#include "ui/project_colors.h"
#include "utilities/tokens.h"

ENGINE_REGISTER_CLASS(TokenRequirementsPanel)

TokenRequirementsPanel::TokenRequirementsPanel(Tokens* tokens) : engine::BoxContainer(true), tokens_(tokens) {
    set_name("TokenRequirementsPanel");
    add_theme_constant_override("separation", 8);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* heads = DialogWidgets::box(this, "Headings", false, 0);
    DialogWidgets::label(heads, "UnspentSpentTotalTitleLabel", engine::tr("SPENT_TOKENS"), 26,
                         ProjectColors::SUBTLE_FOREGROUND);
    total_title_ = DialogWidgets::label(heads, "TotalTitleLabel", "", 26, ProjectColors::SUBTLE_FOREGROUND);
    grid_ = DialogWidgets::named<engine::GridContainer>(this, "TokenListItemContainer");
    // One column for each token kind keeps the items in a single row.
    grid_->set_columns(TOKEN_KIND_COUNT);
    grid_->add_theme_constant_override("h_separation", 26);
    grid_->add_theme_constant_override("v_separation", 10);
    grid_->set_mouse_filter(MouseFilter::IGNORE);
    for (Tokens::Types kind : Tokens::ALL_TYPES) grid_->add_child(std::make_unique<SmallTokenListItem>(kind));
}

// The constructor leaves this title empty; the text starts with a slash because it follows the
// spent heading.
void TokenRequirementsPanel::_ready() { total_title_->set_text(" / " + engine::tr("MAX_TOKENS")); }

std::vector<SmallTokenListItem*> TokenRequirementsPanel::get_items() const {
    std::vector<SmallTokenListItem*> out;
    for (const auto& child : grid_->children())
        if (auto* item = dynamic_cast<SmallTokenListItem*>(child.get())) out.push_back(item);
    return out;
}

void TokenRequirementsPanel::set_tokens(const TokenAmountList& limits) {
    any_invalid = false;
    for (SmallTokenListItem* item : get_items()) {
        const std::int64_t spent = tokens_ ? tokens_->get_spent_tokens(item->token_type) : 0;
        const TokenAmountList::value_type* limit = nullptr;
        // The search doesn't stop at a match, so with duplicate entries the last one wins.
        for (const auto& entry : limits)
            if (entry.first == item->token_type) limit = &entry;
        if (!limit) {
            engine::log_warning("Token " + std::string(Tokens::type_name(item->token_type)) +
                                " not found in tokens dictionary");
            // A kind without a limit keeps whatever its item showed before and doesn't make the
            // panel invalid.
            continue;
        }
        item->set_value(spent);
        item->set_total(limit->second);
        // With a limit of 5, spending 5 is valid and spending 6 is not.
        const bool over = spent > limit->second;
        item->set_status(over ? SmallTokenListItem::StatusType::INVALID : SmallTokenListItem::StatusType::VALID);
        if (over) any_invalid = true;
    }
}
