#pragma once
// UpgradePurchase: what a click on an upgrade tile buys or refunds. Buying
// pulls in the unbought ancestors first, from the root down, and stops where
// the chain breaks; refunding takes one level (or all of them). The rules of
// cost and levels belong to Upgrades; this decides what to ask of it and
// reports what happened, so the tile can play sounds, open the level select
// and ask for the artifact achievement.

#include <optional>

#include "utilities/upgrade_types.h"

class Upgrades;
class CampaignProgress;

class UpgradePurchase {
public:
    struct BuyResult {
        /// The click was refused before anything was tried (demo, not revealed).
        bool refused = false;
        /// The 1-based level position the level select should open at: the
        /// upgrade needs a level cleared first (and could be afforded). Nothing was bought.
        std::optional<int> open_level_select_at;
        int ancestor_levels_gained = 0;
        /// An ancestor gained no level, so neither it nor anything below it was bought.
        bool chain_broken = false;
        int levels_gained = 0;
        /// GROW: the upgrade or an ancestor gained a level.
        bool play_grow() const { return levels_gained > 0 || ancestor_levels_gained > 0; }
        /// ARTIFACT: an artifact gained a level.
        bool play_artifact = false;
        /// FIRST_ARTIFACT is asked for on every artifact click that passed the first checks.
        bool request_first_artifact = false;
    };

    struct RefundResult {
        int levels_refunded = 0;
        /// SHRINK plays for every refund that was tried (the tile had a level).
        bool play_shrink = false;
    };

    /// A left click: one level (or every missing one with `all_levels`), ancestors first.
    /// `demo_edition` refuses upgrades that the demo leaves out.
    static BuyResult increase_level(Upgrades& upgrades, const CampaignProgress& progress, UpgradeId upgrade,
                                    bool all_levels, bool demo_edition);
    /// A right click: one level (or all of them); Upgrades refunds the dependants at level 0.
    static RefundResult decrease_level(Upgrades& upgrades, UpgradeId upgrade, bool all_levels);
};
