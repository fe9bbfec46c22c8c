/*
 * Turns one click into calls on Upgrades and records the outcome in a result struct, without
 * playing or opening anything itself. A purchase passes the refusal checks, then the required
 * level, then the ancestors, and reaches the clicked upgrade only if no ancestor failed. A refund
 * needs just a leveled upgrade.
 */
#include "gameplay/upgrade_tree/upgrade_purchase.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "levels/campaign_progress.h"
#include "levels/levels.h"
#include "utilities/upgrades.h"

UpgradePurchase::BuyResult UpgradePurchase::increase_level(Upgrades& upgrades, const CampaignProgress& progress,
                                                           UpgradeId upgrade, bool all_levels, bool demo_edition) {
    BuyResult result;
    if ((demo_edition && !upgrades.get_available_in_demo(upgrade)) ||
        upgrades.get_activation_level(upgrade) < ActivationLevel::REVEALED) {
        result.refused = true;
        return result;
    }
    if (std::optional<LevelType> needed = upgrades.get_required_completed_level(upgrade);
        needed && !progress.has_completed_level(*needed, Mode::NORMAL)) {
        // Only an affordable upgrade is diverted to the level select; otherwise the click goes on,
        // and ancestors can still be bought below.
        if (upgrades.can_afford(upgrade)) {
            result.open_level_select_at = Levels::get_level_order(*needed);
            return result;
        }
    }
    const bool artifact = upgrades.is_artifact(upgrade);
    result.request_first_artifact = artifact;

    // A milestone (not an artifact) is claimed by the lifetime total alone: no ancestors.
    if (!upgrades.is_milestone(upgrade) || artifact) {
        std::vector<UpgradeId> chain = upgrades.get_dependency_chain(upgrade);
        // The chain starts at the nearest ancestor. For C depending on B depending on A, it turns
        // from B, A into A, B, so each parent is leveled before its child.
        std::reverse(chain.begin(), chain.end());
        for (UpgradeId ancestor : chain) {
            if (upgrades.get_activation_level(ancestor) >= ActivationLevel::LEVELED) {
                if (upgrades.get_current_level(ancestor) <= 0)
                    engine::log_warning("Activation level mismatch, " + std::string(upgrade_name(ancestor)) +
                                        " is not leveled");
                continue;
            }
            const int wanted =
                all_levels ? upgrades.get_max_level(ancestor) - upgrades.get_current_level(ancestor) : 1;
            // Asks for at least one level, so an ancestor with none left to gain reports 0 and
            // breaks the chain. A partial gain, say 2 of 5 wanted, does not break it.
            const int gained = upgrades.increase_level_times(ancestor, std::max(1, wanted));
            result.ancestor_levels_gained += gained;
            if (gained == 0) {
                result.chain_broken = true;
                break;
            }
        }
    }
    if (!result.chain_broken) {
        const int wanted = all_levels ? upgrades.get_max_level(upgrade) - upgrades.get_current_level(upgrade) : 1;
        // With all_levels, a level 2 of 5 asks for 3; an upgrade already at its maximum gives 0
        // and skips the call.
        if (wanted > 0) result.levels_gained = upgrades.increase_level_times(upgrade, wanted);
    }
    result.play_artifact = artifact && result.levels_gained > 0;
    return result;
}

UpgradePurchase::RefundResult UpgradePurchase::decrease_level(Upgrades& upgrades, UpgradeId upgrade, bool all_levels) {
    RefundResult result;
    if (upgrades.get_activation_level(upgrade) < ActivationLevel::LEVELED) return result;
    // The count is taken before the loop because each refund lowers the current level.
    const int calls = all_levels ? upgrades.get_current_level(upgrade) : 1;
    for (int i = 0; i < calls; ++i)
        if (upgrades.decrease_level(upgrade, 1)) ++result.levels_refunded;
    result.play_shrink = true;
    return result;
}
