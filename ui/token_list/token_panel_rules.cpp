/*
 * Answers layout questions from the values passed in and keeps no state, so the panel rows and the
 * legend agree when given the same input.
 */
#include "ui/token_list/token_panel_rules.h"

#include "utilities/upgrades.h"

float TokenPanelRules::panel_min_width(int basic_total) {
    if (basic_total <= 100) return 460.0f;
    if (basic_total <= 999) return 600.0f;
    return 680.0f;
}

bool TokenPanelRules::is_row_visible(Tokens::Types kind, int total, const Upgrades& upgrades) {
    // The total plays no part here: once unlocked, the row shows even at 0.
    if (kind == Tokens::Types::CHALLENGE) return upgrades.get_value(UpgradeId::LEVEL_CHALLENGE_UNLOCK) > 0;
    if (kind == Tokens::Types::TIME) return upgrades.get_value(UpgradeId::TIME_CHALLENGE_UNLOCK) > 0;
    return total > 0;
}
