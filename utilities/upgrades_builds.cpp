// Whole-build operations of Upgrades: respec, clearing, presets, build
// export and import, and the model's side of saved presets.
#include "utilities/upgrades.h"

#include "engine/core/log.h"

#include <algorithm>
#include <sstream>

// Takes one level off the root. Its fall to 0 is what starts the branch refund in
// reset_dependents, and the result is kept so that the sound stays silent when there was nothing
// to refund.
void Upgrades::reset() {
    bool root_refunded = decrease_level(ROOT);
    // Artifacts hang below a milestone, so the root refund never reaches them.
    for (Upgrade artifact : BASE_ARTIFACT_UPGRADES) decrease_level(artifact);
    if (root_refunded && hooks_.play_sound) hooks_.play_sound("SHRINK", 5.0);
}

// Called at the end of each successful decrease_level, so a root refund made outside reset counts
// as well.
void Upgrades::check_respec_achievement(Upgrade upgrade) {
    if (upgrade != ROOT) return;
    if (tokens_.get_token_total(Tokens::Types::STAR) > 1 && hooks_.complete_achievement)
        hooks_.complete_achievement("RESPEC");
}

// Writes the rows directly: nothing is refunded, level_changed stays silent and claimed milestones
// are cleared too. All rows must be hidden before the root update, because it computes the
// children's states from what is recorded.
void Upgrades::clear_progress() {
    for (UpgradeDefinition& r : rows_) {
        r.current_level = 0;
        r.activation_level = ActivationLevel::HIDDEN;
    }
    update_activation_level(ROOT, true);
}

void Upgrades::change_upgrade_preset(int index) {
    if (index < 0 || index >= NUM_UPGRADE_PRESETS) {
        engine::log_warning("Upgrades: no build preset " + std::to_string(index));
        return;
    }
    // A buy still waiting in the save debounce belongs to the build being left.
    if (save_hooks_.flush_pending_save) save_hooks_.flush_pending_save();
    // The index changes after the flush and before the load, so a hook that reads it sees the old
    // preset while flushing and the new one while loading and saving. Without a load hook the
    // switch is a plain respec.
    current_upgrade_preset_index = index;
    if (save_hooks_.load_upgrade_preset) save_hooks_.load_upgrade_preset(index, true);
    else reset();
    if (save_hooks_.save_game) save_hooks_.save_game();
    upgrade_preset_changed.emit(index);
    tokens_.emit_tokens_changed();
}

bool Upgrades::has_preset_on_index(int index) const {
    if (!save_hooks_.loaded_preset_level) return false;
    return save_hooks_.loaded_preset_level(index, upgrade_name(ROOT)) == 1;
}

std::vector<std::pair<Upgrades::Upgrade, int>> Upgrades::get_active_upgrades() const {
    std::vector<std::pair<Upgrade, int>> active;
    for (const UpgradeDefinition& r : rows_) {
        int level = capped_level(r);
        if (level > 0) active.emplace_back(r.id, level);
    }
    return active;
}

UpgradeBuild Upgrades::get_readable_active_upgrades() const {
    UpgradeBuild build;
    for (const auto& [id, level] : get_active_upgrades()) build.set(upgrade_name(id), level);
    return build;
}

UpgradeBuild Upgrades::get_readable_star_upgrades() const {
    UpgradeBuild build;
    for (const auto& [id, level] : get_active_upgrades())
        if (get_cost_token(id) == Tokens::Types::STAR) build.set(upgrade_name(id), level);
    return build;
}

void Upgrades::import_build(const UpgradeBuild& build) {
    reset();
    for (const auto& [name, levels] : build) {
        // Names are taken exactly as written; old names are not migrated here.
        std::optional<Upgrade> id = upgrade_from_name(name);
        UpgradeDefinition* r = id ? definition(*id) : nullptr;
        if (!r) {
            engine::log_warning("Upgrades: import skips '" + name + "', which names no upgrade");
            continue;
        }
        // Read after the respec, so this is normally the price of the first level. The whole price
        // is earned, not the gap: a total of 3 against a price of 10 gains 10, not 7. Further
        // levels are forced without another top-up.
        int price = get_cost(*id);
        if (tokens_.get_token_total(r->cost_token) < price) tokens_.gain_tokens(r->cost_token, price);
        for (int i = 0; i < levels; ++i) {
            if (increase_level(*id, true)) continue;
            // Forced raises fail only at max level, so every later one fails too.
            int refused = levels - i;
            // The repeated message is capped so that a huge level count cannot flood the log. With
            // max level 3 and 1000000 levels asked, 999997 are refused, but only 4 lines and one
            // warning are written.
            for (int k = 0; k < std::min(refused, r->max_level + 1); ++k)
                engine::log_info("Failed to increase level for upgrade: " + name);
            if (refused > r->max_level + 1)
                engine::log_warning("Upgrades: import asked " + std::to_string(levels) + " levels of " + name);
            break;
        }
    }
}

void Upgrades::import_build_from_json_string(std::string_view text) {
    UpgradeBuild build;
    std::vector<std::string> skipped;
    // The first character is dropped unchecked, as the opening brace. An empty text is kept as it
    // is because substr(1) on it would throw.
    std::string_view rest = text.empty() ? text : text.substr(1);
    size_t start = 0;
    while (!text.empty() && start <= rest.size()) {
        size_t comma = rest.find(',', start);
        std::string_view piece =
            rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Setting the position past the end stops the loop after the last piece. For "{A:2,B:x}"
        // the pieces are "A:2", which sets level 2, and "B:x}", which has no digit and is skipped.
        start = comma == std::string_view::npos ? rest.size() + 1 : comma + 1;
        size_t colon = piece.find(':');
        if (colon == std::string_view::npos) {
            skipped.emplace_back(piece);
            continue;
        }
        std::string_view name = piece.substr(0, colon);
        std::string_view level_text = piece.substr(colon + 1);
        // The level is the digits of the second part: the closing brace drops out.
        long long level = 0;
        bool digits = false, negative = false;
        for (char c : level_text) {
            if (c >= '0' && c <= '9') {
                digits = true;
                // The cap keeps a long run of digits from overflowing and lets the result fit an
                // int. Other characters between digits are ignored, so "1x2" reads as 12.
                level = std::min(level * 10 + (c - '0'), 1000000LL);
            } else if (c == '-' && !digits) {
                negative = true;
            }
        }
        if (!digits) {
            skipped.emplace_back(piece);
            continue;
        }
        build.set(name, static_cast<int>(negative ? -level : level));
    }

    bool names_any = false;
    // The names are checked before import_build is called, because that starts with a respec. One
    // name found in this catalogue is enough to go on.
    for (const auto& [name, level] : build) {
        std::optional<Upgrade> id = upgrade_from_name(name);
        if (id && has_upgrade(*id)) names_any = true;
        else skipped.push_back(name);
    }
    if (!names_any) {
        // A broken text must not cost the player the build they have.
        std::ostringstream m;
        m << "Upgrades: build text names no upgrade; build left as it was";
        for (const std::string& s : skipped) m << " [skipped '" << s << "']";
        engine::log_warning(m.str());
        return;
    }
    import_build(build);
}

// Lifetime totals become exactly the cost of the paid levels and nothing stays unspent: a build
// worth 30 STAR leaves total 30 and value 0. Milestones add nothing, since calculate_spent_tokens
// skips them.
void Upgrades::reset_tokens_to_build() {
    TokenAmounts spent = calculate_spent_tokens();
    for (Tokens::Types type : Tokens::ALL_TYPES) {
        TokenEntry& e = tokens_.entry(type);
        e.total = spent.get(type);
        e.value = 0;
    }
    tokens_.emit_tokens_changed();
}

std::string Upgrades::get_migrated_upgrade_string(std::string_view name) {
    for (const auto& [old_name, new_name] : RENAMED_UPGRADES)
        if (old_name == name) return std::string(new_name);
    return std::string(name);
}

void Upgrades::save_build() const {
    for (const auto& [id, level] : get_active_upgrades()) engine::log_info(std::to_string(static_cast<int>(id)));
    engine::log_info("saved!");
}

// --- Save side of presets ---------------------------------------------------------------

UpgradeBuild Upgrades::get_preset_section() const {
    // Revealed rows at level 0 are written too, because load_preset_section marks such rows
    // REVEALED again. Leaving them out would lose the fact that they had been reached.
    UpgradeBuild section;
    for (const UpgradeDefinition& r : rows_)
        if (r.activation_level >= ActivationLevel::REVEALED) section.set(upgrade_name(r.id), r.current_level);
    return section;
}

void Upgrades::load_preset_section(const UpgradeBuild* section, int upgrades_version) {
    if (section) {
        for (const auto& [saved_name, saved_level] : *section) {
            std::string name = get_migrated_upgrade_string(saved_name);
            std::optional<Upgrade> id = upgrade_from_name(name);
            UpgradeDefinition* r = id ? definition(*id) : nullptr;
            if (!r) {
                engine::log_warning("Upgrades: saved preset names no upgrade '" + saved_name + "'; skipped");
                continue;
            }
            if (edition_.demo && !r->available_in_demo) continue;
            // A section from an older upgrades version still reveals its rows, but their levels
            // are dropped.
            int level = upgrades_version >= UPGRADES_SAVE_VERSION ? std::max(0, saved_level) : 0;
            // A claimed milestone survives a preset that saved it lower: saved 0 against current 1
            // stays 1.
            if (r->is_milestone && !r->is_artifact) level = std::max(level, r->current_level);
            r->current_level = level;
            // Set before the update, which falls back on the recorded state when the parent does
            // not decide.
            if (level == 0) r->activation_level = ActivationLevel::REVEALED;
            // Forced so that the children are recomputed even if this state stays the same. A
            // child listed before its parent is thereby corrected when the parent's turn comes.
            update_activation_level(*id, true);
        }
    } else {
        // No section for this preset: it starts empty, milestones aside.
        for (UpgradeDefinition& r : rows_) {
            if (r.is_milestone && !r.is_artifact) continue;
            // Rows at level 0 that were never revealed are left alone, so an empty preset does not
            // uncover them.
            if (r.current_level == 0 && r.activation_level < ActivationLevel::REVEALED) continue;
            r.current_level = 0;
            r.activation_level = ActivationLevel::REVEALED;
            update_activation_level(r.id, true);
        }
    }

    TokenAmounts spent = calculate_spent_tokens();
    bool overspent = false;
    for (Tokens::Types type : Tokens::ALL_TYPES) {
        TokenEntry& e = tokens_.entry(type);
        // Levels were written above without touching the wallet, so the unspent value is derived
        // afresh. A total of 100 with 30 spent leaves 70, while a total of 20 gives -10 and
        // triggers the reset below.
        e.value = e.total - spent.get(type);
        overspent = overspent || e.value < 0;
    }
    tokens_.emit_tokens_changed();
    if (!overspent) return;

    engine::log_warning("SaveSystem: Overspent tokens, resetting upgrades");
    if (section) {
        for (const auto& [saved_name, saved_level] : *section) {
            std::optional<Upgrade> id = upgrade_from_name(get_migrated_upgrade_string(saved_name));
            UpgradeDefinition* r = id ? definition(*id) : nullptr;
            if (!r) continue;
            r->current_level = 0;
            r->activation_level = ActivationLevel::REVEALED;
            update_activation_level(*id, true);
        }
    }
    // Each type gets its full lifetime total back as unspent, including types that were not
    // overspent.
    for (Tokens::Types type : Tokens::ALL_TYPES) tokens_.entry(type).value = tokens_.entry(type).total;
    tokens_.emit_tokens_changed();
}
