// Respec, clearing, build export and import, presets, and a save and reload
// through the in-memory save.
#include "progression_fixture.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

using progression_test::FakeSave;
using progression_test::fixture_catalogue;
using progression_test::game_catalogue;
using U = UpgradeId;
using T = Tokens::Types;
using A = ActivationLevel;

namespace {
// Records sounds and achievements so tests can compare them in order. The hooks capture `this`, so
// each test declares its Effects before the Upgrades that use them, and it is destroyed after
// them.
struct Effects {
    UpgradeHooks hooks() {
        UpgradeHooks h;
        // The volume is cut to a whole number and joined to the name, giving entries such as
        // "SHRINK@5".
        h.play_sound = [this](std::string_view sound, double db) { sounds.push_back(std::string(sound) + "@" + std::to_string(int(db))); };
        h.complete_achievement = [this](std::string_view a) { achievements.emplace_back(a); };
        return h;
    }
    std::vector<std::string> sounds, achievements;
};
} // namespace

TEST(UpgradeRespec, TheAchievementNeedsMoreThanOneLifetimeStar) {
    // Stars start at 0, so the gain is also the lifetime total. The sound plays in both rounds;
    // the achievement comes only with 2.
    for (int stars : {1, 2}) {
        Tokens tokens(false);
        Effects fx;
        Upgrades upgrades(tokens, game_catalogue(), {}, fx.hooks());
        tokens.gain_tokens(T::STAR, stars);
        ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
        upgrades.reset();
        EXPECT_EQ(fx.sounds, std::vector<std::string>{"SHRINK@5"});
        EXPECT_EQ(fx.achievements.size(), stars == 2 ? 1u : 0u) << stars;
        if (stars == 2) {
            EXPECT_EQ(fx.achievements[0], "RESPEC");
        }
    }
}

TEST(UpgradeRespec, KeepsMilestonesAndTotalsAndReleasesArtifacts) {
    Tokens tokens(false);
    Effects fx;
    Upgrades upgrades(tokens, game_catalogue(), {}, fx.hooks());
    // Together with the starting token this makes 100 BASIC, the amount the reset has to give back
    // in full.
    tokens.gain_tokens(T::BASIC, 99);
    tokens.gain_tokens(T::ADVANCED, 600);
    tokens.gain_tokens(T::STAR, 14);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_DEMOLISH_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::STARTING_GEMS));
    ASSERT_TRUE(upgrades.increase_level(U::ARTIFACTS_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::EARTH_ARTIFACT_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::EARTH_ARTIFACT_2_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::WIND_ARTIFACT_UNLOCK)); // 500 now
    // Three kinds of row behave differently here: ordinary ones fall to 0 and are refunded,
    // milestones stay at 1, and unlocked artifacts are released while the row that opens them
    // stays.
    upgrades.reset();
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 0);
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_DEMOLISH_UNLOCK), 1);
    EXPECT_EQ(upgrades.get_current_level(U::ARTIFACTS_UNLOCK), 1);
    EXPECT_EQ(upgrades.count_unlocked_artifacts(), 0);
    // The full 100 is spendable again even though two milestones are still held, so a milestone
    // ties up no BASIC. The lifetime totals do not move.
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 100);
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 100);
    EXPECT_EQ(tokens.get_token_total(T::STAR), 14);
    EXPECT_EQ(fx.achievements, std::vector<std::string>{"RESPEC"});
}

TEST(UpgradeRespec, RefundsARowAnImportBoughtWithoutItsParent) {
    // A scenario's build may raise core health without the starting gems
    // above it; the next import must start from an empty tree all the same.
    Tokens tokens(false);
    Effects fx;
    Upgrades upgrades(tokens, game_catalogue(), {}, fx.hooks());
    auto build = [](std::initializer_list<UpgradeBuild::Entry> entries) {
        UpgradeBuild b;
        for (const auto& [name, level] : entries) b.set(name, level);
        return b;
    };
    // Leaves a child bought under a parent at level 0, a state that ordinary play down the tree
    // would not reach.
    upgrades.import_build(build({{"ARROW_TOWER_UNLOCK", 1}, {"CORE_HEALTH", 1}}));
    ASSERT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 0);
    ASSERT_EQ(upgrades.get_current_level(U::CORE_HEALTH), 1);
    upgrades.import_build(build({{"ARROW_TOWER_UNLOCK", 1}, {"STARTING_GEMS", 1}, {"CORE_HEALTH", 3}}));
    // Import adds levels to what is there, so a level left from the first build would distort this
    // one; the result must be exactly the 3 asked for.
    EXPECT_EQ(upgrades.get_current_level(U::CORE_HEALTH), 3);
    upgrades.reset();
    EXPECT_EQ(upgrades.get_current_level(U::CORE_HEALTH), 0);
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 0);
}

TEST(UpgradeRespec, WithTheRootUnboughtOnlyArtifactsAreReleased) {
    Tokens tokens(false);
    Effects fx;
    Upgrades upgrades(tokens, game_catalogue(), {}, fx.hooks());
    tokens.gain_tokens(T::ADVANCED, 50);
    tokens.gain_tokens(T::STAR, 5);
    // An artifact can be bought while the root is still at level 0, so the reset has something to
    // release without an actual build to undo.
    ASSERT_TRUE(upgrades.increase_level(U::ICE_ARTIFACT_UNLOCK));
    upgrades.reset();
    EXPECT_EQ(upgrades.get_current_level(U::ICE_ARTIFACT_UNLOCK), 0);
    // Five lifetime stars would be enough for the achievement, but with the root unbought neither
    // it nor the sound is triggered.
    EXPECT_TRUE(fx.sounds.empty());
    EXPECT_TRUE(fx.achievements.empty());
}

TEST(UpgradeRespec, ClearProgressHidesEverythingButTheStart) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 50);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::STARTING_GEMS));
    int level_changes = 0;
    // Connected after the purchases, so the count covers the clearing alone.
    upgrades.level_changed.connect([&](U) { ++level_changes; });
    upgrades.current_upgrade_preset_index = 3;
    upgrades.clear_progress();
    EXPECT_EQ(level_changes, 0);
    EXPECT_EQ(upgrades.current_upgrade_preset_index, 3);
    // Unlike a respec, clearing also takes the milestone bought above. The active preset index is
    // left alone, so a caller that wants another preset has to set it.
    EXPECT_TRUE(upgrades.get_active_upgrades().empty());
    // The three states fall off with distance from the start: the root can be bought, its child is
    // known but not open, and the grandchild is hidden.
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_UNLOCK), A::AVAILABLE);
    EXPECT_EQ(upgrades.get_activation_level(U::STARTING_GEMS), A::DISCOVERED);
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_HEALTH), A::HIDDEN);
}

TEST(UpgradeBuilds, ExportsListBoughtUpgradesInCatalogueOrder) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    EXPECT_TRUE(upgrades.get_readable_star_upgrades().empty());
    tokens.gain_tokens(T::BASIC, 100);
    tokens.gain_tokens(T::STAR, 2);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    // Bought before the starting gems but listed after them below: the export follows the
    // catalogue, not the order of purchase.
    ASSERT_TRUE(upgrades.increase_level(U::SLOW_TOWER_UNLOCK));
    ASSERT_EQ(upgrades.increase_level_times(U::STARTING_GEMS, 2), 2);
    ASSERT_TRUE(upgrades.increase_level(U::GEM_CANNON));
    UpgradeBuild active = upgrades.get_readable_active_upgrades();
    EXPECT_EQ(active.entries(), (std::vector<UpgradeBuild::Entry>{
                                    {"ARROW_TOWER_UNLOCK", 1}, {"STARTING_GEMS", 2}, {"SLOW_TOWER_UNLOCK", 1}, {"GEM_CANNON", 1}}));
    // Rows paid in other tokens are left out, so the root and the starting gems do not appear
    // here.
    EXPECT_EQ(upgrades.get_readable_star_upgrades().entries(),
              (std::vector<UpgradeBuild::Entry>{{"SLOW_TOWER_UNLOCK", 1}, {"GEM_CANNON", 1}}));
    EXPECT_EQ(upgrades.get_active_upgrades().front(), std::make_pair(U::ARROW_TOWER_UNLOCK, 1));
}

TEST(UpgradeBuilds, ImportEarnsTheFirstPriceAndForcesTheRest) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    UpgradeBuild build;
    // The root is deliberately missing from the build; the import neither adds it nor refuses the
    // child.
    build.set("STARTING_GEMS", 2);
    upgrades.import_build(build);
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 2);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    // A new wallet holds 1, too little for the first price of 3. Three are earned and spent, which
    // gives a total of 4 with 1 left. The second level costs 10 in play, but is forced and changes
    // neither figure.
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 4);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 1);
}

TEST(UpgradeBuilds, TextFormImportsNamesAndLevels) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    // An unknown name is skipped without stopping the import. A name given twice ends at its last
    // level, 2, and the two are not added up to 3.
    upgrades.import_build_from_json_string("{STARTING_GEMS:1,NOPE:3,STARTING_GEMS:2,ARROW_TOWER_UNLOCK:1}");
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 2);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 1);
    // Three tokens are earned for the first gem level and the starting one pays for the root, so 4
    // were earned and none is left.
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 4);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 0);
}

TEST(UpgradeBuilds, ATextNamingNoUpgradeLeavesTheBuildAlone) {
    // Each text fails in its own way: quoted names, a space after the brace, no text, no pairs, a
    // name without a level, and a level that is not a number.
    for (std::string_view text : {std::string_view("{\"STARTING_GEMS\":2}"), std::string_view("{ STARTING_GEMS:2}"),
                                  std::string_view(""), std::string_view("{}"), std::string_view("{STARTING_GEMS}"),
                                  std::string_view("{STARTING_GEMS:x}")}) {
        SCOPED_TRACE(std::string(text));
        Tokens tokens(false);
        Upgrades upgrades(tokens, game_catalogue(), {});
        // Makes 4 in all, exactly the price of the two purchases below (1 + 3). A wallet still at
        // 0 afterwards shows that no refund took place.
        tokens.gain_tokens(T::BASIC, 3);
        ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
        ASSERT_TRUE(upgrades.increase_level(U::STARTING_GEMS));
        engine::LogCapture log;
        // The text has to be rejected before the import clears the tree, or a bad paste would cost
        // the player the current build.
        upgrades.import_build_from_json_string(text);
        EXPECT_TRUE(log.contains("build text names no upgrade"));
        EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 1);
        EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 1);
        EXPECT_EQ(tokens.get_token_value(T::BASIC), 0);
    }
}

TEST(UpgradeBuilds, ARefusedLevelIsReportedPerLevel) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 9);
    // The milestone is bought beforehand because it survives the reset at the start of the import,
    // so the level requested for it below has nowhere to go.
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    engine::LogCapture log;
    upgrades.import_build_from_json_string("{TOWER_UPGRADE_UNLOCK:1,ARROW_TOWER_UNLOCK:3}");
    int failures = 0;
    for (const auto& line : log.lines()) failures += line.text.rfind("Failed to increase level for upgrade: ", 0) == 0;
    // One refusal for the milestone already held, plus two for the root, which takes one of its
    // three requested levels.
    EXPECT_EQ(failures, 3);
    EXPECT_TRUE(log.contains("Failed to increase level for upgrade: TOWER_UPGRADE_UNLOCK", engine::LogLevel::INFO));
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 1);

    // An absurd level does not flood the log.
    log.clear();
    upgrades.import_build_from_json_string("{STARTING_GEMS:999999999}");
    // The level stops at 5 and the import gives up soon after; a line for each refused level would
    // run to nearly a billion.
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 5);
    EXPECT_LT(log.lines().size(), 20u);
}

TEST(UpgradeBuilds, WalletsCanBeSetToWhatABuildCost) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    upgrades.import_build_from_json_string("{ARROW_TOWER_UNLOCK:1,STARTING_GEMS:2,TOWER_UPGRADE_UNLOCK:1}");
    int emitted = 0;
    tokens.tokens_changed.connect([&] { ++emitted; });
    // Read after the import, which may move the counter itself.
    std::int64_t nonce = Tokens::token_nonce;
    upgrades.reset_tokens_to_build();
    EXPECT_EQ(emitted, 1);
    // Unlike a gain or a spend, this emits the signal without moving the counter.
    EXPECT_EQ(Tokens::token_nonce, nonce);
    // One for the root, then 3 and 10 for the two gem levels. The milestone adds nothing. The
    // import had earned less than this because it forced the second level. With totals equal to
    // cost, every value is 0.
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 1 + 3 + 10);
    for (T type : Tokens::ALL_TYPES) EXPECT_EQ(tokens.get_token_value(type), 0);
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
}

TEST(UpgradeBuilds, OldNamesMigrate) {
    EXPECT_EQ(Upgrades::get_migrated_upgrade_string("BURN_STACKING"), "BURN_CRIT");
    EXPECT_EQ(Upgrades::get_migrated_upgrade_string("ARROW_TOWER_TARGET_HIGHEST_HEALTH"), "ARROW_TOWER_UNHARMED_CRIT_CHANCE");
    // A current name passes through unchanged, so the save can run each name through the
    // migration, however often it is written.
    EXPECT_EQ(Upgrades::get_migrated_upgrade_string("BURN_CRIT"), "BURN_CRIT");
}

TEST(UpgradePresets, ASavedPresetIsPresentAndSwitchingKeepsEachBuild) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    FakeSave save;
    save.attach(upgrades, tokens);
    // With the starting token that makes 34, exactly what the root and three gem levels cost, so
    // the wallet is empty after the purchases.
    tokens.gain_tokens(T::BASIC, 33);
    // Nothing has been saved yet, so even the active preset counts as absent.
    EXPECT_FALSE(upgrades.has_preset_on_index(0));
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    ASSERT_EQ(upgrades.increase_level_times(U::STARTING_GEMS, 3), 3); // 1 + 3 + 10 + 20
    ASSERT_TRUE(save.save_game());
    EXPECT_TRUE(upgrades.has_preset_on_index(0));
    EXPECT_FALSE(upgrades.has_preset_on_index(1));

    std::vector<int> switched;
    int tokens_changed = 0;
    upgrades.upgrade_preset_changed.connect([&](int i) { switched.push_back(i); });
    tokens.tokens_changed.connect([&] { ++tokens_changed; });
    // Preset 1 has no section at this point, so the switch has to cope with a missing one and
    // leave an empty tree.
    upgrades.change_upgrade_preset(1);
    EXPECT_EQ(switched, std::vector<int>{1});
    // Only a lower bound: how often the wallets announce themselves during a switch is not fixed.
    EXPECT_GE(tokens_changed, 1);
    EXPECT_EQ(upgrades.current_upgrade_preset_index, 1);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    // Milestones belong to the whole slot rather than to one preset, so this one stays while the
    // build changes. All 34 tokens are free again.
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 34);
    EXPECT_FALSE(upgrades.has_preset_on_index(1)); // saved, but without the root

    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_DAMAGE));
    // Going back must restore the gems and their cost, leaving 0 to spend, without carrying over
    // the damage level bought in preset 1.
    upgrades.change_upgrade_preset(0);
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 3);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_DAMAGE), 0);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 0);
    // The purchases made in preset 1 were never saved by hand; they come back because switching
    // away wrote them.
    upgrades.change_upgrade_preset(1);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_DAMAGE), 1);
    EXPECT_TRUE(upgrades.has_preset_on_index(1));
}

TEST(UpgradePresets, ABuyWaitingInTheSaveDebounceIsNotLost) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    FakeSave save;
    save.attach(upgrades, tokens);
    // Stores preset 0 without the root, so a stale copy exists that would come back if the later
    // purchase were not written.
    ASSERT_TRUE(save.save_game());
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(save.pending);
    // The switch must write the old build while its index is still active. A save made after the
    // index moves takes preset 0 from the loaded text, where the root is at 0.
    upgrades.change_upgrade_preset(2);
    upgrades.change_upgrade_preset(0);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 1);
}

TEST(UpgradePresets, ABadIndexChangesNothing) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    FakeSave save;
    save.attach(upgrades, tokens);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    engine::LogCapture log;
    // An index past the end and a negative one are both refused before anything is reset, so the
    // level and the active index remain.
    upgrades.change_upgrade_preset(5);
    upgrades.change_upgrade_preset(-1);
    EXPECT_TRUE(log.contains("no build preset 5"));
    EXPECT_EQ(upgrades.current_upgrade_preset_index, 0);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 1);
}

TEST(UpgradeSave, SaveAndReloadGiveTheSameLevelsAndWallets) {
    // Declared outside the block so that the slot outlives the first pair of services; it is later
    // attached to the second pair.
    FakeSave save;
    std::vector<std::pair<U, int>> levels;
    std::vector<std::pair<int, int>> wallets;
    std::vector<A> states;
    {
        Tokens tokens(false);
        Upgrades upgrades(tokens, game_catalogue(), {});
        save.attach(upgrades, tokens);
        // The wallets are filled before the import so that the totals cover the build. Levels
        // forced beyond the totals would count as overspent on load, and the section would be
        // dropped.
        tokens.gain_tokens(T::BASIC, 400);
        tokens.gain_tokens(T::ADVANCED, 120);
        tokens.gain_tokens(T::STAR, 6);
        tokens.gain_tokens(T::TIME, 2);
        upgrades.import_build_from_json_string(
            "{ARROW_TOWER_UNLOCK:1,STARTING_GEMS:3,CORE_HEALTH:2,CORE_HEALTH_2:1,TOWER_UPGRADE_UNLOCK:1,GEM_CANNON:1,"
            "ARTIFACTS_UNLOCK:1,FIRE_ARTIFACT_UNLOCK:1}");
        ASSERT_TRUE(save.save_game());
        EXPECT_NE(save.text.find("[upgrades]"), std::string::npos);
        EXPECT_NE(save.text.find("STARTING_GEMS=3"), std::string::npos);
        EXPECT_NE(save.text.find("STAR=6"), std::string::npos);
        levels = upgrades.get_active_upgrades();
        // Keeps values as well as totals. Only totals are written, so matching values after the
        // reload show that the costs were worked out again from the levels.
        for (T type : Tokens::ALL_TYPES) wallets.emplace_back(tokens.get_token_value(type), tokens.get_token_total(type));
        for (const UpgradeDefinition& r : upgrades.upgrades()) states.push_back(r.activation_level);
    }
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    save.load_slot(upgrades, tokens);
    EXPECT_EQ(upgrades.get_active_upgrades(), levels);
    std::vector<std::pair<int, int>> reloaded;
    for (T type : Tokens::ALL_TYPES) reloaded.emplace_back(tokens.get_token_value(type), tokens.get_token_total(type));
    EXPECT_EQ(reloaded, wallets);
    // Both trees come from the same catalogue, so index i is the same row in each.
    for (size_t i = 0; i < upgrades.upgrades().size(); ++i) {
        const UpgradeDefinition& r = upgrades.upgrades()[i];
        // Rows never seen are not saved; they come back as the tree shows them.
        if (states[i] >= A::REVEALED) {
            EXPECT_EQ(r.activation_level, states[i]) << upgrade_name(r.id);
        }
    }
}

TEST(UpgradeSave, LoadingMigratesNamesKeepsMilestonesAndGuardsAgainstOverspending) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {true, false});
    // Written straight into the entry: the total is 300 while the value is still at its start, so
    // the 299 below can only come from the load refilling the wallet.
    tokens.entry(T::BASIC).total = 300;
    tokens.entry(T::STAR).total = 5;
    // The second argument forces the level, whatever its conditions.
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK, true));
    UpgradeBuild section;
    section.set("ARROW_TOWER_UNLOCK", 1);
    section.set("BURN_STACKING", 1);          // old name of BURN_CRIT
    section.set("TOWER_UPGRADE_UNLOCK", 0);   // a milestone never drops on load
    section.set("ARTIFACTS_UNLOCK", 1);       // not in the demo: skipped
    section.set("MADE_UP", 4);
    // A negative level counts as not bought.
    section.set("STARTING_GEMS", -3);
    engine::LogCapture log;
    upgrades.load_preset_section(&section, Upgrades::UPGRADES_SAVE_VERSION);
    EXPECT_TRUE(log.contains("MADE_UP"));
    EXPECT_EQ(upgrades.get_current_level(U::BURN_CRIT), 1);
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
    EXPECT_EQ(upgrades.get_current_level(U::ARTIFACTS_UNLOCK), 0);
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 0);
    EXPECT_EQ(upgrades.get_activation_level(U::STARTING_GEMS), A::AVAILABLE); // the root is loaded bought
    // The wallet is refilled to 300 and the root takes 1; the milestone that was kept takes
    // nothing. BURN_CRIT takes 1 of the 5 stars.
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 299);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 4);

    // Totals below what the section cost: the section is dropped, wallets refilled.
    tokens.entry(T::STAR).total = 0;
    // BURN_CRIT costs 1 star against a total of 0. One overspent kind drops the entire section, so
    // the root goes too, although BASIC could pay for it, and BASIC returns to 300.
    upgrades.load_preset_section(&section, Upgrades::UPGRADES_SAVE_VERSION);
    EXPECT_TRUE(log.contains("SaveSystem: Overspent tokens, resetting upgrades"));
    EXPECT_EQ(upgrades.get_current_level(U::BURN_CRIT), 0);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 300);

    // A save of an older upgrades version keeps names but not levels.
    upgrades.load_preset_section(&section, Upgrades::UPGRADES_SAVE_VERSION - 1);
    EXPECT_EQ(upgrades.get_current_level(U::ARROW_TOWER_UNLOCK), 0);
}
