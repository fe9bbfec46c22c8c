#pragma once
// The upgrade tree: 194 upgrades with their levels and activation states,
// the rules that price, buy, claim and refund levels, the queries gameplay
// reads effects through, description texts, respec, build presets and build
// exchange. A plain service: tests build a fresh one, with any catalogue.
//
// Sections: construction | catalogue access | levels, costs, buying,
// refunding (upgrades.cpp) | activation states (upgrades.cpp) | queries and
// texts (upgrades_queries.cpp) | respec, presets, builds, save side
// (upgrades_builds.cpp).

#include "engine/core/signal.h"
#include "utilities/token_amounts.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_build.h"
#include "utilities/upgrade_definition.h"
#include "utilities/upgrade_edition.h"
#include "utilities/upgrade_hooks.h"
#include "utilities/upgrade_save_hooks.h"
#include "utilities/upgrade_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Upgrades {
public:
    using Upgrade = UpgradeId;
    /// Placeholder name -> text, in the order the entries were added.
    using PlaceholderMap = std::vector<std::pair<std::string, std::string>>;

    static constexpr Upgrade ROOT = UpgradeId::ARROW_TOWER_UNLOCK;
    static constexpr int NUM_UPGRADE_PRESETS = 5;
    /// Saves of this upgrades version or newer keep their levels on load.
    static constexpr int UPGRADES_SAVE_VERSION = 6;
    /// The five base artifact unlocks, in the order the respec releases them.
    static constexpr std::array<Upgrade, 5> BASE_ARTIFACT_UPGRADES = {
        UpgradeId::FIRE_ARTIFACT_UNLOCK, UpgradeId::LIGHT_ARTIFACT_UNLOCK, UpgradeId::EARTH_ARTIFACT_UNLOCK,
        UpgradeId::WIND_ARTIFACT_UNLOCK, UpgradeId::ICE_ARTIFACT_UNLOCK,
    };
    /// The second unlock of each base artifact, same order.
    static constexpr std::array<Upgrade, 5> SECOND_ARTIFACT_UPGRADES = {
        UpgradeId::FIRE_ARTIFACT_2_UNLOCK, UpgradeId::LIGHT_ARTIFACT_2_UNLOCK, UpgradeId::EARTH_ARTIFACT_2_UNLOCK,
        UpgradeId::WIND_ARTIFACT_2_UNLOCK, UpgradeId::ICE_ARTIFACT_2_UNLOCK,
    };
    /// Price of a base artifact in lifetime ADVANCED tokens, by base artifacts unlocked.
    static constexpr std::array<int, 5> ARTIFACT_PRICES = {50, 500, 2500, 6500, 12500};
    /// Old upgrade names found in saves -> current names.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> RENAMED_UPGRADES = {{
        {"BURN_STACKING", "BURN_CRIT"},
        {"ARROW_TOWER_TARGET_HIGHEST_HEALTH", "ARROW_TOWER_UNHARMED_CRIT_CHANCE"},
    }};

    // --- Construction ---------------------------------------------------------
    /// Takes the catalogue rows in catalogue order and runs `initialize_upgrades`.
    /// `tokens` must outlive this service; it is told how to count unlocked artifacts.
    Upgrades(Tokens& tokens, std::vector<UpgradeDefinition> catalogue, UpgradeEdition edition = UpgradeEdition::from_build(),
             UpgradeHooks hooks = {});
    ~Upgrades();
    Upgrades(const Upgrades&) = delete;
    Upgrades& operator=(const Upgrades&) = delete;

    void set_hooks(UpgradeHooks hooks) { hooks_ = std::move(hooks); }
    void set_save_hooks(UpgradeSaveHooks hooks) { save_hooks_ = std::move(hooks); }
    const UpgradeEdition& edition() const { return edition_; }

    /// Levels to 0, start states, children lists, the demo spread, then a
    /// forced activation update of the root.
    void initialize_upgrades();

    // --- Catalogue access -----------------------------------------------------
    /// Every row, in catalogue order.
    const std::vector<UpgradeDefinition>& upgrades() const { return rows_; }
    /// The row of `upgrade`, or null when this catalogue lacks it.
    const UpgradeDefinition* definition(Upgrade upgrade) const;
    /// Mutable row for the save loader, which writes levels and states
    /// directly. Use it at once; do not keep the pointer.
    UpgradeDefinition* definition(Upgrade upgrade);
    bool has_upgrade(Upgrade upgrade) const { return definition(upgrade) != nullptr; }

    // --- Levels, costs, buying and refunding ------------------------------------
    /// Price of the next level: at `for_level` when 0 or more, else at the
    /// current level. 0 at or above max level.
    int get_cost(Upgrade upgrade, int for_level = -1) const;
    Tokens::Types get_cost_token(Upgrade upgrade) const;
    /// Sum of the prices of every level.
    int calculate_cost_total(Upgrade upgrade) const;
    /// Price of a base artifact now; none once all five are unlocked.
    std::optional<int> artifact_cost() const;
    /// Milestones compare the lifetime total, others the unspent value.
    bool can_afford(Upgrade upgrade) const;
    /// Buys (or claims) one level. Checks neither parent, demo flag nor
    /// required level: the tree screen does. `force_increase` adds the level
    /// even when the wallet cannot pay (a wallet that can, still pays).
    bool increase_level(Upgrade upgrade, bool force_increase = false);
    /// Up to `times` unforced buys; stops at the first refusal.
    int increase_level_times(Upgrade upgrade, int times);
    /// Refunds `decrease_by` levels (at most the current level), and every
    /// paid descendant when the level reaches 0. Refuses non-artifact milestones.
    bool decrease_level(Upgrade upgrade, int decrease_by = 1);
    /// Refunds every child wholly, depth-first in catalogue order.
    void reset_dependents(Upgrade upgrade);
    /// Tokens paid for the bought levels of non-milestone rows.
    TokenAmounts calculate_spent_tokens() const;
    TokenAmounts calculate_spent_tokens(const std::vector<Upgrade>& upgrades) const;
    /// Non-milestone rows paid in `type`, and the price of all their levels.
    int get_number_of_upgrades_of_type(Tokens::Types type) const;
    int get_number_of_max_spendable_tokens(Tokens::Types type) const;
    /// Base artifacts unlocked (0-5) and all artifacts unlocked (0-10).
    int count_unlocked_base_artifacts() const;
    int count_unlocked_artifacts() const;

    // --- Activation states ------------------------------------------------------
    /// Recomputes the state; on a change or when forced, announces it and
    /// updates the children (without force).
    void update_activation_level(Upgrade upgrade, bool force_update = false);
    ActivationLevel get_activation_level(Upgrade upgrade) const;
    bool is_max_level(Upgrade upgrade) const;

    // --- Queries (cheap lookups; gameplay calls these everywhere) ---------------
    /// Levels bought, capped at max level; 0 when not bought.
    int get_current_level(Upgrade upgrade) const;
    int get_max_level(Upgrade upgrade) const;
    /// The effect value at the current level plus `level_offset`; on mobile,
    /// rows unlocked there answer their max-level value. 0 for rows without a value.
    double get_value(Upgrade upgrade, int level_offset = 0) const;
    /// The row's data entries (empty when it has none).
    const std::vector<UpgradeDataEntry>& get_data(Upgrade upgrade) const;
    /// A data entry's number at the current level plus `level_offset`;
    /// `default_value` when the key is missing or holds a text.
    double get_data_value(Upgrade upgrade, std::string_view key, int level_offset = 0, double default_value = 0.0) const;
    /// A text entry's text, or an enum entry's member name ("FIRE"); "" otherwise.
    std::string get_data_text(Upgrade upgrade, std::string_view key) const;
    bool get_default_unlocked_on_mobile(Upgrade upgrade) const;
    bool is_milestone(Upgrade upgrade) const;
    bool is_artifact(Upgrade upgrade) const;
    bool is_dynamic_cost(Upgrade upgrade) const;
    bool get_available_in_demo(Upgrade upgrade) const;
    std::optional<LevelType> get_required_completed_level(Upgrade upgrade) const;
    std::optional<Upgrade> get_dependency(Upgrade upgrade) const;
    /// No row has a single dependent: always none.
    std::optional<Upgrade> get_dependent(Upgrade upgrade) const;
    /// Parent first, up to the root; empty for the root.
    std::vector<Upgrade> get_dependency_chain(Upgrade upgrade) const;

    // --- Texts --------------------------------------------------------------------
    static std::string get_formatted_value(ValueFormat format, UpgradeNumber value);
    std::string get_formatted_value_by_upgrade(Upgrade upgrade, int level_offset = 0) const;
    std::string get_formatted_data_value(Upgrade upgrade, std::string_view key, int level_offset = 0) const;
    /// The translation key of the title; the caller translates it.
    static std::string get_tooltip_title(Upgrade upgrade);
    /// The row's keywords, plus REQUIRED_COMPLETED_LEVEL while its level is not completed.
    std::vector<UpgradeKeyword> get_keywords(Upgrade upgrade) const;
    /// The finished rich text: template, values before -> after, glossary paragraphs.
    std::string get_tooltip_description(Upgrade upgrade) const;
    /// Adds the placeholder of the value (empty key) or of a data key.
    void add_formatted_value(PlaceholderMap& map, Upgrade upgrade, std::string_view data_key = {}) const;

    // --- Respec, presets and builds ----------------------------------------------
    /// The respec: refunds the root (and so the paid tree), releases the base artifacts.
    void reset();
    /// RESPEC achievement after a refund of the root with lifetime STAR above 1.
    void check_respec_achievement(Upgrade upgrade);
    /// Every row to level 0 and HIDDEN, then a forced update of the root.
    void clear_progress();
    /// Switches the active preset through the save system.
    void change_upgrade_preset(int index);
    /// True when the loaded save's preset `index` holds the root at level 1.
    bool has_preset_on_index(int index) const;
    /// Every upgrade above level 0, in catalogue order.
    std::vector<std::pair<Upgrade, int>> get_active_upgrades() const;
    UpgradeBuild get_readable_active_upgrades() const;
    UpgradeBuild get_readable_star_upgrades() const;
    /// Respec, then each named upgrade with forced levels (earning its first
    /// price when the lifetime total is below it). Unknown names are skipped.
    void import_build(const UpgradeBuild& build);
    /// The text form "{NAME:level,NAME:level}". A text naming no upgrade
    /// leaves the build as it is.
    void import_build_from_json_string(std::string_view text);
    /// Wallets as if exactly the paid levels had been earned and spent.
    void reset_tokens_to_build();
    /// The current name of a name read from a save.
    static std::string get_migrated_upgrade_string(std::string_view name);
    /// Developer aids: prints the numeric ids of the bought upgrades; does nothing.
    void save_build() const;
    void load_build() {}

    // --- Save side of presets (called by the save system) ---------------------------
    /// What the save writes for the active preset: every upgrade at REVEALED
    /// or above with its level, in catalogue order.
    UpgradeBuild get_preset_section() const;
    /// Applies a loaded preset section (null: the section is missing) and
    /// recomputes the unspent values from the lifetime totals.
    void load_preset_section(const UpgradeBuild* section, int upgrades_version);

    // --- State and signals ------------------------------------------------------------
    int current_upgrade_preset_index = 0;

    engine::Signal<Upgrade> level_changed;            ///< after each level bought, once per refund call
    engine::Signal<Upgrade> activation_level_changed; ///< state recomputed and different, or forced
    engine::Signal<int> upgrade_preset_changed;       ///< after a preset switch

private:
    int capped_level(const UpgradeDefinition& r) const;
    /// Price of going from `level` to `level + 1`; none past the list or when
    /// a base artifact has no price left.
    std::optional<int> price_at(const UpgradeDefinition& r, int level) const;
    /// The value as gameplay sees it (mobile rule included), with its kind of number.
    UpgradeNumber effect_number(const UpgradeDefinition& r, int level_offset) const;
    std::string translate(std::string_view key) const;
    std::string expand_markup(std::string_view text, const StringUtils::BbcodeOverrides& overrides) const;
    double keyword_value(UpgradeKeyword keyword, bool& has_value) const;

    Tokens& tokens_;
    std::vector<UpgradeDefinition> rows_;
    std::array<int, UPGRADE_COUNT> index_{};
    UpgradeEdition edition_;
    UpgradeHooks hooks_;
    UpgradeSaveHooks save_hooks_;
};
