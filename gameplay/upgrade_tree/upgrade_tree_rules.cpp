/*
 * Answers the tree screen's questions from the state passed in, keeping none of its own. The
 * result of total_cost is meant to be handed to is_max_tree, with the same list of upgrades, so
 * that price and spending cover the same tiles.
 */
#include "gameplay/upgrade_tree/upgrade_tree_rules.h"

#include "levels/campaign_progress.h"
#include "utilities/upgrades.h"

bool UpgradeTreeRules::can_start(const Upgrades& upgrades) { return upgrades.get_current_level(Upgrades::ROOT) > 0; }

bool UpgradeTreeRules::starts_first_level_directly(const CampaignProgress& progress) {
    return progress.completed_levels == 0;
}

TokenAmounts UpgradeTreeRules::total_cost(const Upgrades& upgrades, const std::vector<UpgradeId>& in_tree) {
    TokenAmounts total;
    // Setting zeros first gives the five kinds an entry even when no upgrade is priced in them.
    for (Tokens::Types kind : TREE_KINDS) total.set(kind, 0);
    for (UpgradeId u : in_tree) {
        if (upgrades.is_milestone(u)) continue;
        total.add(upgrades.get_cost_token(u), upgrades.calculate_cost_total(u));
    }
    return total;
}

bool UpgradeTreeRules::is_max_tree(const Upgrades& upgrades, const CampaignProgress& progress, int level_count,
                                   int unlocked_artifacts, int artifact_kinds, const std::vector<UpgradeId>& in_tree,
                                   const TokenAmounts& total_cost) {
    if (progress.completed_levels < level_count) return false;
    if (unlocked_artifacts < artifact_kinds) return false;
    const TokenAmounts spent = upgrades.calculate_spent_tokens(in_tree);
    // Spending is compared kind by kind, so a surplus in one cannot cover another: 39 spent of 40
    // fails. A kind with no entry in `spent` also fails, even if its cost is 0.
    for (Tokens::Types kind : TREE_KINDS)
        if (!spent.has(kind) || spent.get(kind) < total_cost.get(kind)) return false;
    return true;
}
