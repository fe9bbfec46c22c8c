/*
 * Keeps the upgrade rows in catalogue order and finds them through a table of positions indexed by
 * id. Buying and refunding change a row's level and the wallet, then recompute its activation
 * state, which spreads to the children through the dependents lists built by initialize_upgrades.
 * A level that falls to 0 refunds the branch below it, so refunds and state updates recurse
 * through the tree. Signals are emitted in the middle of these steps: a level_changed handler
 * called from a refund sees the new level but still the old activation state.
 */
#include "utilities/upgrades.h"

#include "engine/core/log.h"

#include <algorithm>
#include <deque>

Upgrades::Upgrades(Tokens& tokens, std::vector<UpgradeDefinition> catalogue, UpgradeEdition edition, UpgradeHooks hooks)
    : tokens_(tokens), rows_(std::move(catalogue)), edition_(edition), hooks_(std::move(hooks)) {
    index_.fill(-1);
    for (size_t i = 0; i < rows_.size(); ++i) {
        int id = static_cast<int>(rows_[i].id);
        // The first row with an id wins. A later one, or one whose id is out of range, gets no
        // index entry, so definition never returns it.
        if (id < 0 || id >= UPGRADE_COUNT || index_[id] >= 0) {
            engine::log_warning("Upgrades: catalogue row " + std::to_string(i) + " repeats an upgrade; ignored");
            continue;
        }
        index_[id] = static_cast<int>(i);
    }
    tokens_.set_unlocked_artifacts_counter([this] { return count_unlocked_artifacts(); });
    initialize_upgrades();
}

// The counter installed by the constructor captures this object, and the tokens outlive it, so it
// is replaced by an empty one here.
Upgrades::~Upgrades() { tokens_.set_unlocked_artifacts_counter({}); }

const UpgradeDefinition* Upgrades::definition(Upgrade upgrade) const {
    int id = static_cast<int>(upgrade);
    if (id < 0 || id >= UPGRADE_COUNT || index_[id] < 0) return nullptr;
    return &rows_[static_cast<size_t>(index_[id])];
}

UpgradeDefinition* Upgrades::definition(Upgrade upgrade) {
    // The cast is legal because this overload needs a non-const object, whose rows are not const
    // either.
    return const_cast<UpgradeDefinition*>(std::as_const(*this).definition(upgrade));
}

void Upgrades::initialize_upgrades() {
    // Clearing takes its own pass because a child may stand before its parent in the catalogue.
    // Clearing each row inside the next loop would drop children already registered with it.
    for (UpgradeDefinition& r : rows_) r.dependents.clear();
    for (UpgradeDefinition& r : rows_) {
        r.current_level = 0;
        r.activation_level = r.start_activation_level.value_or(ActivationLevel::HIDDEN);
        if (r.dependency) {
            if (UpgradeDefinition* parent = definition(*r.dependency)) parent->dependents.push_back(r.id);
        }
    }
    // Rows kept out of the demo take their whole subtree with them.
    for (const UpgradeDefinition& r : rows_) {
        // The walk keeps no record of visited rows, so the dependency links must not form a cycle.
        // A row flagged here may start its own walk later in the loop, which only sets the same
        // flags again.
        if (r.available_in_demo) continue;
        std::deque<Upgrade> queue(r.dependents.begin(), r.dependents.end());
        while (!queue.empty()) {
            UpgradeDefinition* d = definition(queue.front());
            queue.pop_front();
            if (!d) continue;
            d->available_in_demo = false;
            queue.insert(queue.end(), d->dependents.begin(), d->dependents.end());
        }
    }
    // Without force, a root whose start state already equals the computed one would return early
    // and its children would never be evaluated.
    update_activation_level(ROOT, true);
}

// --- Levels, costs, buying and refunding ------------------------------------------

int Upgrades::capped_level(const UpgradeDefinition& r) const { return std::clamp(r.current_level, 0, r.max_level); }

std::optional<int> Upgrades::price_at(const UpgradeDefinition& r, int level) const {
    if (level < 0 || level >= r.max_level) return std::nullopt;
    if (r.cost.kind == UpgradeCost::Kind::ARTIFACT_PRICE) return artifact_cost();
    if (static_cast<size_t>(level) >= r.cost.prices.size()) return std::nullopt;
    return r.cost.prices[static_cast<size_t>(level)];
}

// A missing price and a maxed row both read as 0 here, so buying asks price_at instead, where "no
// price" stays distinct from "free".
int Upgrades::get_cost(Upgrade upgrade, int for_level) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return 0;
    int level = for_level >= 0 ? for_level : capped_level(*r);
    if (level >= r->max_level) return 0;
    return price_at(*r, level).value_or(0);
}

Tokens::Types Upgrades::get_cost_token(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->cost_token : Tokens::Types::BASIC;
}

int Upgrades::calculate_cost_total(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return 0;
    int sum = 0;
    for (int level = 0; level < r->max_level; ++level) sum += get_cost(upgrade, level);
    return sum;
}

std::optional<int> Upgrades::artifact_cost() const {
    // The price depends on how many base artifacts are unlocked, not on which one is bought: with
    // none it is 50, with two it is 2500.
    int unlocked = count_unlocked_base_artifacts();
    // With all five unlocked there is no next price; never read past the list.
    if (unlocked < 0 || unlocked >= static_cast<int>(ARTIFACT_PRICES.size())) return std::nullopt;
    return ARTIFACT_PRICES[static_cast<size_t>(unlocked)];
}

bool Upgrades::can_afford(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return false;
    int level = capped_level(*r);
    if (level >= r->max_level) return true;
    std::optional<int> price = price_at(*r, level);
    if (!price) return false;
    int have = r->is_milestone ? tokens_.get_token_total(r->cost_token) : tokens_.get_token_value(r->cost_token);
    return have >= *price;
}

bool Upgrades::increase_level(Upgrade upgrade, bool force_increase) {
    UpgradeDefinition* r = definition(upgrade);
    if (!r || r->current_level >= r->max_level) return false;
    std::optional<int> price = price_at(*r, capped_level(*r));
    if (!price) return false; // a base artifact with no price left cannot be bought
    // Claiming a milestone spends nothing. For other rows the spend must stay left of the force
    // test, since the reverse order would short-circuit and a forced raise would never pay.
    if (r->is_milestone) {
        if (!can_afford(upgrade) && !force_increase) return false;
    } else if (!tokens_.spend_tokens(r->cost_token, *price) && !force_increase) {
        return false;
    }
    ++r->current_level;
    update_activation_level(upgrade);
    level_changed.emit(upgrade);
    // Buying takes one level from each exclusive row, and a row at level 0 simply refuses. The
    // loop uses a copy, so handlers triggered by these refunds cannot disturb the iteration.
    std::vector<Upgrade> exclusive = r->exclusive_with;
    for (Upgrade other : exclusive)
        if (other != upgrade) decrease_level(other, 1);
    // A claim made no wallet call above, so the nonce and the token signal are raised by hand.
    if (r->is_milestone) {
        ++Tokens::token_nonce;
        tokens_.emit_tokens_changed();
    }
    return true;
}

int Upgrades::increase_level_times(Upgrade upgrade, int times) {
    int added = 0;
    while (added < times && increase_level(upgrade)) ++added;
    return added;
}

bool Upgrades::decrease_level(Upgrade upgrade, int decrease_by) {
    UpgradeDefinition* r = definition(upgrade);
    if (!r || r->current_level <= 0 || (r->is_milestone && !r->is_artifact) || decrease_by <= 0) return false;
    // Never below 0, so no price is ever asked for a negative level.
    decrease_by = std::min(decrease_by, r->current_level);
    for (int i = 0; i < decrease_by; ++i) {
        // The level drops before the price is looked up, because prices are indexed by the level a
        // purchase starts from. With prices 1, 2, 4 a refund of two levels from 3 returns 4 (index
        // 2), then 2 (index 1).
        --r->current_level;
        if (r->is_milestone) {
            ++Tokens::token_nonce;
            tokens_.emit_tokens_changed();
        } else {
            // Levels above max (an older save) were never paid: price_at gives none.
            int refund = price_at(*r, r->current_level).value_or(0);
            tokens_.gain_tokens(r->cost_token, refund, false, true);
        }
    }
    level_changed.emit(upgrade);
    tokens_.emit_tokens_changed();
    // This row's state must be settled before its children are refunded, since each child derives
    // its own state from the one recorded here.
    update_activation_level(upgrade);
    if (r->current_level == 0) reset_dependents(upgrade);
    check_respec_achievement(upgrade);
    return true;
}

void Upgrades::reset_dependents(Upgrade upgrade) {
    const UpgradeDefinition* r = definition(upgrade);
    if (!r) return;
    std::vector<Upgrade> children = r->dependents;
    for (Upgrade child : children) {
        const UpgradeDefinition* c = definition(child);
        if (!c) continue;
        // A non-artifact milestone ends the walk either way: claimed, decrease_level refuses it;
        // unclaimed, the second condition skips it. Rows beneath it keep their levels. For other
        // bought children, decrease_level reaches 0 and calls back here for the next generation.
        if (c->current_level > 0) {
            decrease_level(child, c->current_level);
        } else if (!c->is_milestone || c->is_artifact) {
            // A forced import (a scenario's build, the console) can buy a row
            // without its parent; it is refunded with the rest of the branch
            // all the same, so a respec leaves nothing paid below the root.
            reset_dependents(child);
        }
    }
}

TokenAmounts Upgrades::calculate_spent_tokens() const {
    std::vector<Upgrade> all;
    all.reserve(rows_.size());
    for (const UpgradeDefinition& r : rows_) all.push_back(r.id);
    return calculate_spent_tokens(all);
}

TokenAmounts Upgrades::calculate_spent_tokens(const std::vector<Upgrade>& upgrades) const {
    TokenAmounts spent;
    for (Upgrade u : upgrades) {
        const UpgradeDefinition* r = definition(u);
        if (!r || r->is_milestone) continue;
        // Capping leaves out levels above max, which were never paid. With prices 3, 5, 9 a row at
        // level 2 adds 3 + 5 = 8.
        for (int level = 0; level < capped_level(*r); ++level) spent.add(r->cost_token, get_cost(u, level));
    }
    return spent;
}

int Upgrades::get_number_of_upgrades_of_type(Tokens::Types type) const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [type](const UpgradeDefinition& r) {
        return !r.is_milestone && r.cost_token == type;
    }));
}

int Upgrades::get_number_of_max_spendable_tokens(Tokens::Types type) const {
    int sum = 0;
    for (const UpgradeDefinition& r : rows_)
        if (!r.is_milestone && r.cost_token == type) sum += calculate_cost_total(r.id);
    return sum;
}

int Upgrades::count_unlocked_base_artifacts() const {
    int n = 0;
    for (Upgrade u : BASE_ARTIFACT_UPGRADES) n += get_current_level(u) > 0 ? 1 : 0;
    return n;
}

int Upgrades::count_unlocked_artifacts() const {
    int n = count_unlocked_base_artifacts();
    for (Upgrade u : SECOND_ARTIFACT_UPGRADES) n += get_current_level(u) > 0 ? 1 : 0;
    return n;
}

// --- Activation states ---------------------------------------------------------------

void Upgrades::update_activation_level(Upgrade upgrade, bool force_update) {
    UpgradeDefinition* r = definition(upgrade);
    if (!r) return;
    int level = capped_level(*r);
    ActivationLevel recorded = r->activation_level;
    std::optional<ActivationLevel> parent;
    if (r->dependency) parent = get_activation_level(*r->dependency);

    ActivationLevel next;
    // The row's own level decides first, and only a row at 0 looks at its parent. A row without a
    // dependency is available at once, which also makes the later dereferences of parent valid. A
    // milestone can become available through the lifetime total alone, before its parent is
    // bought. Under a parent that is revealed but not bought, a row once past DISCOVERED shows as
    // REVEALED, so a refund does not hide it again.
    if (level == r->max_level) next = ActivationLevel::MAXED;
    else if (level > 0) next = ActivationLevel::LEVELED;
    else if (!parent || *parent >= ActivationLevel::LEVELED) next = ActivationLevel::AVAILABLE;
    else if (r->is_milestone && !r->is_artifact && can_afford(upgrade)) next = ActivationLevel::AVAILABLE;
    else if (*parent >= ActivationLevel::REVEALED)
        next = recorded > ActivationLevel::DISCOVERED ? ActivationLevel::REVEALED : ActivationLevel::DISCOVERED;
    else next = recorded;

    if (next == recorded && !force_update) return;
    // The state is stored before the recursion because the children read it through
    // get_activation_level. The early return above ends the cascade wherever a state stays the
    // same.
    r->activation_level = next;
    activation_level_changed.emit(upgrade);
    std::vector<Upgrade> children = r->dependents;
    for (Upgrade child : children) update_activation_level(child);
}

ActivationLevel Upgrades::get_activation_level(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    return r ? r->activation_level : ActivationLevel::HIDDEN;
}

bool Upgrades::is_max_level(Upgrade upgrade) const {
    const UpgradeDefinition* r = definition(upgrade);
    // Comparing the capped level makes a row loaded above its max count as maxed.
    return r && capped_level(*r) == r->max_level;
}
