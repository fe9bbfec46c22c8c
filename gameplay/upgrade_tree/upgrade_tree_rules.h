#pragma once
// UpgradeTreeRules: the tree screen's decisions that need no screen: when
// the start button works, where it leads, what the whole tree costs and
// whether the tree is complete (the MAX_TREE achievement).

#include <vector>

#include "utilities/token_amounts.h"
#include "utilities/upgrade_types.h"

class Upgrades;
class CampaignProgress;

class UpgradeTreeRules {
public:
    /// The five kinds the tree is paid in.
    static constexpr std::array<Tokens::Types, 5> TREE_KINDS = {
        Tokens::Types::BASIC, Tokens::Types::ADVANCED, Tokens::Types::STAR, Tokens::Types::TIME, Tokens::Types::CHALLENGE,
    };

    /// The start button works once the root upgrade is bought.
    static bool can_start(const Upgrades& upgrades);
    /// With no level cleared the first level starts at once; otherwise the level select opens.
    static bool starts_first_level_directly(const CampaignProgress& progress);
    /// The price of every level of the tree's non-milestone upgrades, by kind (each of the five has an entry).
    static TokenAmounts total_cost(const Upgrades& upgrades, const std::vector<UpgradeId>& in_tree);
    /// Every campaign level cleared in NORMAL, every artifact kind unlocked and every
    /// level of every non-milestone upgrade of the tree bought.
    static bool is_max_tree(const Upgrades& upgrades, const CampaignProgress& progress, int level_count,
                            int unlocked_artifacts, int artifact_kinds, const std::vector<UpgradeId>& in_tree,
                            const TokenAmounts& total_cost);
};
