/*
 * Derives artifact counts from the unlock upgrades and keeps the level's stock as a separate list
 * that use and refund change through stock_of. The per-kind counts come from the upgrade values,
 * while the totals come from Upgrades when one was given and are summed here otherwise. Spending
 * stock therefore does not alter the unlocked totals that Tokens asks for.
 */
#include "entities/artifact/artifacts.h"

#include <string>

#include "engine/core/log.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_values.h"
#include "utilities/upgrades.h"

namespace {
// Any value above 0 counts as one unlock, however large it is.
int unlocked(const UpgradeValues& upgrades, UpgradeId id) { return upgrades.get_value(id) > 0.0 ? 1 : 0; }
} // namespace

Artifacts::Artifacts(Tokens* tokens, const Upgrades* upgrades) : tokens_(tokens), upgrades_(upgrades) {
    if (tokens_) tokens_->set_unlocked_artifacts_counter([this] { return get_num_unlocked_artifacts(); });
}

// The counter set in the constructor captures this, so it must be replaced before the object goes;
// the replacement captures only the Upgrades pointer.
Artifacts::~Artifacts() {
    if (!tokens_) return;
    // Hand the count back to the upgrade tree, which counts the same unlocks.
    if (const Upgrades* u = upgrades_) tokens_->set_unlocked_artifacts_counter([u] { return u->count_unlocked_artifacts(); });
    else tokens_->set_unlocked_artifacts_counter({});
}

Artifacts::Counts Artifacts::get_artifacts() const {
    const UpgradeValues& upgrades = upgrade_values();
    Counts counts;
    for (const KindUnlocks& k : KINDS)
        counts.emplace_back(k.kind, unlocked(upgrades, k.first) + unlocked(upgrades, k.second));
    return counts;
}

int Artifacts::get_num_unlocked_artifacts() const {
    if (upgrades_) return upgrades_->count_unlocked_artifacts();
    int n = 0;
    for (const auto& [kind, count] : get_artifacts()) n += count;
    return n;
}

int Artifacts::get_num_unlocked_base_artifacts() const {
    if (upgrades_) return upgrades_->count_unlocked_base_artifacts();
    const UpgradeValues& upgrades = upgrade_values();
    int n = 0;
    for (UpgradeId id : artifact_upgrades) n += unlocked(upgrades, id);
    return n;
}

bool Artifacts::has_available_temporary_artifacts() const {
    for (const auto& [kind, count] : temporary_artifacts_)
        if (count > 0) return true;
    return false;
}

int Artifacts::get_temporary_artifact_count(Enchants::Type kind) const {
    for (const auto& [k, count] : temporary_artifacts_)
        if (k == kind) return count;
    return 0;
}

// Replaces the stock rather than adding to it: with 2 unlocked and 1 left over, the kind ends at
// 2, not 3.
void Artifacts::reset_temporary_artifacts() { temporary_artifacts_ = get_artifacts(); }

int* Artifacts::stock_of(Enchants::Type kind) {
    for (auto& [k, count] : temporary_artifacts_)
        if (k == kind) return &count;
    return nullptr;
}

// The signal is emitted even when the stock had nothing to take, so listeners hear of each call.
void Artifacts::use_temporary_artifact(Enchants::Type kind) {
    int* count = stock_of(kind);
    if (!count || *count <= 0) {
        engine::log_warning("Artifacts: no " + std::string(Enchants::get_enchant_string_id(kind)) +
                            " artifact left to use");
    } else {
        --*count;
    }
    artifact_used.emit(kind);
}

// A refund before the first refill creates the five kinds at 0 first, so refunding FIRE then
// leaves FIRE at 1 and the others at 0.
void Artifacts::refund_temporary_artifact(Enchants::Type kind) {
    if (kind == Enchants::Type::NONE) return;
    if (temporary_artifacts_.empty())
        for (const KindUnlocks& k : KINDS) temporary_artifacts_.emplace_back(k.kind, 0);
    if (int* count = stock_of(kind)) ++*count;
    artifact_refunded.emit(kind);
}
