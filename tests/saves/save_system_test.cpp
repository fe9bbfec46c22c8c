// Slots, saving, loading, flagged saves, caps, migrations, erasing and the autosaves.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "save_fixture.h"
#include "utilities/save_system/save_file_content.h"

using save_test::SaveFolder;
using save_test::SaveWorld;
using T = Tokens::Types;
using U = UpgradeId;

namespace {

/// Some progress of every kind the file holds.
void play_a_little(SaveWorld& w) {
    // A fresh world already holds 1 BASIC, so the total becomes 301. The three purchases below
    // cost 14 of it, which leaves 287 to spend. Other tests count on the 301.
    w.tokens->gain_tokens(T::BASIC, 300);
    w.tokens->gain_tokens(T::STAR, 4);
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    ASSERT_TRUE(w.upgrades->increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_EQ(w.upgrades->increase_level_times(U::STARTING_GEMS, 2), 2);
    ASSERT_TRUE(w.upgrades->increase_level(U::TOWER_UPGRADE_UNLOCK));
    CampaignProgress& p = w.levels->progress();
    p.first_play = false;
    p.register_completed_level(3);
    p.number_of_defeats = 2;
    p.completed_time_challenges["LEVEL_2"] = true;
    // As text LEVEL_10 sorts before LEVEL_2, by number after it, so the pair helps to show a
    // changed key order when the bytes are compared.
    p.completed_time_challenges["LEVEL_10"] = true;
    p.wave_reached_endless_levels["LEVEL_1"] = 14;
    p.completed_artifact_levels["LEVEL_ARTIFACT_ICE"] = true;
}

/// Replaces one line of a file of the data folder.
void edit_file(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = SaveWorld::bytes(path);
    size_t at = text.find(from);
    // Without this check an edit that matches nothing would leave the file as it was, and the test
    // would go on with the wrong input.
    ASSERT_NE(at, std::string::npos) << from;
    // Just the first match is replaced, so `from` has to be specific enough to hit the intended
    // line.
    text.replace(at, from.size(), to);
    engine::user_files::write_file(path, text);
}

/// A slot-0 file of this edition made from `body` with a correct content hash.
std::string write_signed_slot(SaveWorld& w, const std::string& body, int slot = 0) {
    engine::ConfigText config = engine::ConfigText::parse(body, "test");
    // The hash is made with the world's own suffix, so a load takes the text as a genuine save and
    // the test can look at caps or versions without the edit flag getting in the way.
    config.set_string("metadata", "content_hash", SaveFileContent::content_hash(config, w.hash_suffix));
    std::string path = w.save->get_save_file_path(slot);
    // The file is written around the save system; the live state knows nothing of it until the
    // caller chooses the slot and loads it.
    engine::user_files::write_file(path, SaveFileContent::to_file_text(config));
    return path;
}

} // namespace

TEST(SaveSystem, WriteReadWriteGivesTheSameBytesInTheFileOrder) {
    SaveFolder folder;
    std::string first;
    {
        // The inner block ends the first world before the second one starts on the same folder,
        // like two runs of the game. Just the file carries state from one to the other.
        SaveWorld w(folder.path());
        EXPECT_TRUE(w.save->is_new_save_file());
        play_a_little(w);
        ASSERT_TRUE(w.save->save_game());
        first = SaveWorld::bytes(w.save->save_file_path());
    }
    SaveWorld w(folder.path());
    EXPECT_FALSE(w.save->is_new_save_file());
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    EXPECT_FALSE(w.save->is_cheating());
    EXPECT_EQ(w.upgrades->get_current_level(U::STARTING_GEMS), 2);
    EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 301);
    // The file has a section for totals but none for what is left to spend, so the 14 already
    // spent has to follow from the loaded upgrade levels: 301 - 14 = 287.
    EXPECT_EQ(w.tokens->get_token_value(T::BASIC), 301 - 1 - 3 - 10);
    EXPECT_EQ(w.levels->progress().completed_levels, 3);
    EXPECT_EQ(w.levels->progress().get_best_wave_reached_for_endless_level(LevelType::LEVEL_1), 14);
    ASSERT_TRUE(w.save->save_game());
    // Equal bytes show that the load dropped nothing and that the second save added nothing of its
    // own, such as a new id or the time of writing.
    EXPECT_EQ(SaveWorld::bytes(w.save->save_file_path()), first);

    // Sections in the file's order, the hash last in the metadata, empty sections left out.
    std::vector<std::string> expected = {"metadata", "upgrades", "token_totals", "progress",
                                         "time_challenges_completed", "endless_level_wave_reached",
                                         "artifact_levels_completed", "dev"};
    EXPECT_EQ(w.save->loaded_config()->sections(), expected);
    EXPECT_EQ(w.save->loaded_config()->keys("metadata").back(), "content_hash");
    EXPECT_EQ(w.save->loaded_config()->get_int("metadata", "save_version"), 3);
    EXPECT_EQ(w.save->save_distinct_id().size(), 36u);
}

// One file passes through a chain of worlds, each a new start of the game: keys reordered, a value
// edited, the flagged save loaded again, and last the hash removed. Every step works on what the
// step before left on disk.
TEST(SaveSystem, AnEditedValueFlagsTheSaveForGoodButReorderedKeysDoNot) {
    SaveFolder folder;
    std::string path;
    {
        SaveWorld w(folder.path());
        play_a_little(w);
        ASSERT_TRUE(w.save->save_game());
        path = w.save->save_file_path();
    }
    // Keys moved around by hand: still the same content.
    edit_file(path, "BASIC=301\nADVANCED=0\n", "ADVANCED=0\nBASIC=301\n");
    {
        SaveWorld w(folder.path());
        w.save->set_save_slot(0);
        ASSERT_TRUE(w.save->load_game());
        // This rules out a hash over the raw text of the file: the order of keys within a section
        // must not count.
        EXPECT_FALSE(w.save->is_cheating());
        EXPECT_TRUE(w.save->is_play_time_valid());
    }
    edit_file(path, "BASIC=301", "BASIC=9999");
    {
        SaveWorld w(folder.path());
        w.save->set_save_slot(0);
        // The capture has to exist before the load, or it would miss the message.
        engine::LogCapture log;
        ASSERT_TRUE(w.save->load_game());
        EXPECT_TRUE(log.contains("Content hash validation failed"));
        EXPECT_TRUE(w.save->is_cheating());
        EXPECT_FALSE(w.save->is_play_time_valid());
        // 9999 lies below the cap of 100000, so the edited number comes through uncut.
        EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 9999) << "a flagged save is still used";
        ASSERT_TRUE(w.save->save_game());
        // The marker takes the place of a hash. A fresh, matching hash here would make the next
        // load accept the edited content and lose the flag.
        EXPECT_EQ(w.save->loaded_config()->get_string("metadata", "content_hash"), SaveFileContent::FLAGGED_MARKER);
    }
    {
        SaveWorld w(folder.path());
        w.save->set_save_slot(0);
        ASSERT_TRUE(w.save->load_game());
        EXPECT_TRUE(w.save->is_cheating()) << "once flagged, always flagged";
    }
    // A save without any hash is flagged as well.
    edit_file(path, "content_hash=\"" + std::string(SaveFileContent::FLAGGED_MARKER) + "\"\n", "");
    SaveWorld w(folder.path());
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    // Taking the marker out does not clear the flag, because a missing hash counts like a wrong
    // one.
    EXPECT_TRUE(w.save->is_cheating());
}

TEST(SaveSystem, TotalsAreCutToTheEditionsCapsOnLoad) {
    // In the full game 250000 BASIC is cut to 100000, 60 STAR to 50, 9 ARTIFACT to 5, and -4 TIME
    // is raised to 0. Text in place of a number gives 0, a missing BASIC gives the starting 1, and
    // a number too big for 32 bits ends at the cap instead of wrapping. The demo allows 3 STAR and
    // no ADVANCED.
    struct Case {
        bool demo;
        const char* totals;
        // Types that a case does not list are not checked.
        std::vector<std::pair<T, int>> expected;
    } cases[] = {
        {false, "BASIC=250000\nSTAR=60\nARTIFACT=9\nTIME=-4\nGOLD=5\n",
         {{T::BASIC, 100000}, {T::STAR, 50}, {T::ARTIFACT, 5}, {T::TIME, 0}}},
        {false, "STAR=\"many\"\nADVANCED=99999999999\n", {{T::BASIC, 1}, {T::STAR, 0}, {T::ADVANCED, 100000}}},
        {true, "BASIC=250000\nADVANCED=40\nSTAR=10\nCHALLENGE=3\n",
         {{T::BASIC, 100000}, {T::ADVANCED, 0}, {T::STAR, 3}, {T::CHALLENGE, 3}}},
    };
    for (const Case& c : cases) {
        // A new folder and world for each case keep one case's slot file and live totals out of
        // the next.
        SaveFolder folder;
        SaveWorld w(folder.path(), c.demo ? save_test::demo_flags() : save_test::full_flags());
        write_signed_slot(w, std::string("[metadata]\nsave_version=3\nupgrades_version=6\n[token_totals]\n") + c.totals);
        w.save->set_save_slot(0);
        engine::LogCapture log;
        ASSERT_TRUE(w.save->load_game()) << c.totals;
        for (auto [type, total] : c.expected) {
            EXPECT_EQ(w.tokens->get_token_total(type), total) << c.totals << " " << Tokens::type_name(type);
            // The text has no upgrades section, so value and total must agree. This would fail if
            // the cap reached the total alone and left the value at, say, 250000.
            EXPECT_EQ(w.tokens->get_token_value(type), total) << "nothing spent";
        }
    }
}

TEST(SaveSystem, OldUpgradeNamesAndOlderUpgradeVersionsMigrate) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    // Preset 0 uses an old name; preset 1 (not active) too.
    const std::string body =
        "[metadata]\nsave_version=3\nupgrades_version=6\ncurrent_upgrade_preset_index=0\n"
        "[upgrades]\nARROW_TOWER_UNLOCK=1\nSTARTING_GEMS=1\nCORE_HEALTH=1\nFIRE_TOWER_UNLOCK=1\nBURN_DAMAGE=1\n"
        "BURN_STACKING=1\n"
        "[upgrades_2]\nARROW_TOWER_UNLOCK=1\nBURN_STACKING=1\n"
        "[token_totals]\nBASIC=500\nSTAR=10\nADVANCED=100\n";
    const std::string path = write_signed_slot(w, body);
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    // BURN_STACKING in the file is the old name of BURN_CRIT, and its level moves over with it.
    EXPECT_EQ(w.upgrades->get_current_level(U::BURN_CRIT), 1);
    ASSERT_TRUE(w.save->save_game());
    // This refers to the save system's current config, so it is read here, before the slot is
    // written and loaded again below.
    const engine::ConfigText& written = *w.save->loaded_config();
    EXPECT_TRUE(written.has_key("upgrades", "BURN_CRIT"));
    EXPECT_FALSE(written.has_key("upgrades", "BURN_STACKING"));
    EXPECT_TRUE(written.has_key("upgrades_2", "BURN_CRIT")) << "other presets are migrated on the way back";
    EXPECT_FALSE(written.has_key("upgrades_2", "BURN_STACKING"));

    // An older upgrades version: the active preset comes back at 0 with its tokens,
    // the other presets keep their levels and count once the file is version 6 again.
    std::string old = body;
    // 18 is the length of "upgrades_version=6". The rest of the body stays the same, so any
    // difference in the result comes from the version alone.
    old.replace(old.find("upgrades_version=6"), 18, "upgrades_version=5");
    // Signing again is needed because the version is part of the hashed content; with the old hash
    // this would be a test of an edited save.
    write_signed_slot(w, old);
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    EXPECT_EQ(w.upgrades->get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    // With the levels back at 0 nothing counts as spent, so the whole total of 500 is free again.
    EXPECT_EQ(w.tokens->get_token_value(T::BASIC), 500);
    EXPECT_EQ(w.tokens->get_token_value(T::STAR), 10);
    ASSERT_TRUE(w.save->save_game());
    EXPECT_EQ(w.save->loaded_config()->get_int("metadata", "upgrades_version"), 6);
    // The second preset was not active during the load, so its level is kept, and the rename still
    // reaches it.
    EXPECT_EQ(w.save->loaded_config()->get_int("upgrades_2", "BURN_CRIT"), 1);
    // Presets are counted from 0 in code but from 1 in the file: index 0 is "upgrades", index 1 is
    // "upgrades_2", index 2 is "upgrades_3".
    w.upgrades->change_upgrade_preset(1);
    EXPECT_EQ(w.upgrades->get_current_level(U::ARROW_TOWER_UNLOCK), 1);
}

TEST(SaveSystem, OlderSaveVersionsMigrateNewerOnesAreKeptUntouched) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    // Version 2: read under today's rules and written back as version 3.
    write_signed_slot(w, "[metadata]\nsave_version=2\nupgrades_version=6\n[token_totals]\nBASIC=40\n"
                         "[progress]\ncompleted_levels=2\n");
    // An older version still counts as an existing save, so the slot is not offered as empty
    // before the migration has run.
    EXPECT_TRUE(w.save->get_save_file_info(0).exists);
    w.save->set_save_slot(0);
    EXPECT_FALSE(w.save->is_new_save_file());
    ASSERT_TRUE(w.save->load_game());
    EXPECT_EQ(w.levels->progress().completed_levels, 2);
    ASSERT_TRUE(w.save->save_game());
    EXPECT_EQ(w.save->loaded_config()->get_int("metadata", "save_version"), 3);

    // Version 4, from a newer game: not an empty slot, not loaded, never overwritten.
    const std::string path =
        write_signed_slot(w, "[metadata]\nsave_version=4\n[token_totals]\nBASIC=40\n", 1);
    const std::string before = SaveWorld::bytes(path);
    SaveFileInfo info = w.save->get_save_file_info(1);
    // `exists` alone would make this slot look empty; `refused` and the problem text are what tell
    // the two apart.
    EXPECT_FALSE(info.exists);
    EXPECT_TRUE(info.refused);
    EXPECT_NE(info.problem.find("newer version"), std::string::npos) << info.problem;
    engine::LogCapture log;
    w.save->set_save_slot(1);
    EXPECT_FALSE(w.save->is_new_save_file());
    EXPECT_FALSE(w.save->load_game());
    // The gain would normally set off an autosave. The two seconds below are longer than its
    // one-second wait, so the refusal is tested for the timed save as well as for the direct one.
    w.tokens->gain_tokens(T::BASIC, 5);
    EXPECT_FALSE(w.save->save_game());
    w.run_seconds(2.0);
    EXPECT_EQ(SaveWorld::bytes(path), before);
    // Only an explicit erase frees the slot.
    EXPECT_TRUE(w.save->clear_save_file(1));
    // Slot 1 is still the chosen slot, so the erase also lifts the refusal and the next save
    // starts a new game there.
    EXPECT_TRUE(w.save->is_new_save_file());
    EXPECT_TRUE(w.save->save_game());
}

TEST(SaveSystem, ATruncatedSlotIsReadFromItsBackupNotShownEmpty) {
    SaveFolder folder;
    std::string path;
    {
        SaveWorld w(folder.path());
        play_a_little(w);
        ASSERT_TRUE(w.save->save_game());
        // The backup holds the save before the last one, so two saves are needed. The first has a
        // BASIC total of 301, the second 302, and the number read later tells which of them was
        // used.
        w.tokens->gain_tokens(T::BASIC, 1);
        ASSERT_TRUE(w.save->save_game());
        path = w.save->save_file_path();
    }
    std::string text = SaveWorld::bytes(path);
    // Just a third of the main file is left, as after a broken write, while the backup keeps the
    // complete first save.
    engine::user_files::write_file(path, text.substr(0, text.size() / 3));
    engine::LogCapture log;
    SaveWorld w(folder.path());
    EXPECT_FALSE(w.save->is_new_save_file());
    SaveFileInfo info = w.save->get_save_file_info(0);
    EXPECT_TRUE(info.exists);
    EXPECT_TRUE(info.from_backup);
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    EXPECT_TRUE(log.contains("reading its backup"));
    EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 301) << "the save before the last";
    // The backup is a complete save with its own matching hash, so falling back to it must not
    // flag the player.
    EXPECT_FALSE(w.save->is_cheating());
}

TEST(SaveSystem, AChosenSlotIsNotOverwrittenBeforeItIsLoaded) {
    SaveFolder folder;
    std::string path;
    {
        SaveWorld w(folder.path());
        play_a_little(w);
        ASSERT_TRUE(w.save->save_game());
        path = w.save->save_file_path();
    }
    const std::string before = SaveWorld::bytes(path);
    // This new world holds the starting total of 1, while the file holds 301. A save allowed now
    // would replace the player's progress with an empty game.
    SaveWorld w(folder.path());
    engine::LogCapture log;
    // Straight after start, and after choosing the slot: the live state is not this save.
    EXPECT_FALSE(w.save->save_game());
    w.save->set_save_slot(0);
    // Choosing a slot is not enough. Where a save exists, it takes a load before the live state
    // may be written over it.
    EXPECT_FALSE(w.save->save_game());
    EXPECT_TRUE(log.contains("not overwritten"));
    EXPECT_EQ(SaveWorld::bytes(path), before);
}

TEST(SaveSystem, ChoosingSlotsAssignsTheNewSaveMark) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    EXPECT_TRUE(w.save->is_new_save_file());
    // A slot without a file can be saved without a load first, as there is nothing in it to lose.
    ASSERT_TRUE(w.save->save_game());  // a new game in slot 0
    w.save->set_save_slot(2);
    EXPECT_TRUE(w.save->is_new_save_file());
    w.save->set_save_slot(0);
    EXPECT_FALSE(w.save->is_new_save_file()) << "the mark follows the slot both ways";
    EXPECT_TRUE(w.save->load_game());
}

TEST(SaveSystem, ErasingAnotherSlotKeepsTheCurrentSlotsState) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    write_signed_slot(w, "[metadata]\nsave_version=3\n", 1);
    // The hash "edited" cannot match, so slot 0 loads flagged. The flag and the third preset are
    // the state that erasing slot 1 must leave alone.
    std::string edited = "[metadata]\nsave_version=3\nupgrades_version=6\ncontent_hash=\"edited\"\n"
                         "[upgrades_3]\nARROW_TOWER_UNLOCK=1\n";
    engine::user_files::write_file(w.save->get_save_file_path(0), edited);
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    ASSERT_TRUE(w.save->is_cheating());
    ASSERT_TRUE(w.upgrades->has_preset_on_index(2));

    ASSERT_TRUE(w.save->clear_save_file(1));
    EXPECT_FALSE(w.save->get_save_file_info(1).exists);
    // `has_save_file` asks just whether the file is there; `exists` in the info above asks for a
    // save in it.
    EXPECT_TRUE(w.save->has_save_file(w.save->get_save_file_path(1))) << "an erased slot keeps an empty file";
    EXPECT_TRUE(w.save->is_cheating());
    EXPECT_TRUE(w.upgrades->has_preset_on_index(2));
    EXPECT_FALSE(w.save->is_new_save_file());
    ASSERT_TRUE(w.save->save_game());
    // The preset has to survive in the config too, or this save would drop it from the file.
    EXPECT_TRUE(w.save->loaded_config()->has_key("upgrades_3", "ARROW_TOWER_UNLOCK"));

    // Erasing the current slot resets its state.
    ASSERT_TRUE(w.save->clear_save_file(0));
    EXPECT_FALSE(w.save->is_cheating());
    EXPECT_TRUE(w.save->is_new_save_file());
    EXPECT_FALSE(w.save->loaded_config());
    // Both erased slots left an empty file, so "any file" is still true while "valid save" is not.
    EXPECT_TRUE(w.save->has_any_save_file());
    EXPECT_FALSE(w.save->has_valid_save_file());
}

TEST(SaveSystem, AutosavesComeAQuietSecondAfterChangesAndStopInPause) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    const std::string path = w.save->save_file_path();
    ASSERT_TRUE(w.save->save_game());
    w.tokens->gain_tokens(T::BASIC, 10);
    w.run_seconds(0.5);
    w.tokens->gain_tokens(T::BASIC, 10);  // restarts the wait
    // The first gain alone would have been saved at 1.0 s. The second, at 0.5 s, moves that to 1.5
    // s, so at 1.3 s the save still waits, and at 1.6 s it is written with 1 + 10 + 10 = 21.
    w.run_seconds(0.8);
    EXPECT_TRUE(w.save->has_pending_save());
    // The bytes on disk are parsed directly, since the live total is already 21 and would prove
    // nothing about the file.
    EXPECT_EQ(engine::ConfigText::parse(SaveWorld::bytes(path), "t").get_int("token_totals", "BASIC"), 1);
    w.run_seconds(0.3);
    EXPECT_FALSE(w.save->has_pending_save());
    EXPECT_EQ(engine::ConfigText::parse(SaveWorld::bytes(path), "t").get_int("token_totals", "BASIC"), 21);

    // A purchase raises both signals; the pause holds the waits.
    ASSERT_TRUE(w.upgrades->increase_level(U::ARROW_TOWER_UNLOCK));
    w.tree->set_paused(true);
    // Three paused seconds would be enough for the wait several times over; it has to stand still
    // and finish in the 1.1 seconds after the pause.
    w.run_seconds(3.0);
    EXPECT_TRUE(w.save->has_pending_save());
    w.tree->set_paused(false);
    w.run_seconds(1.1);
    EXPECT_FALSE(w.save->has_pending_save());
    EXPECT_TRUE(w.save->loaded_config()->get_int("upgrades", "ARROW_TOWER_UNLOCK") == 1);
}

TEST(SaveSystem, WaitingAutosavesDieWithASlotChangeOrAnErase) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    ASSERT_TRUE(w.save->save_game());
    const std::string slot0 = w.save->save_file_path();
    const std::string before = SaveWorld::bytes(slot0);
    w.tokens->gain_tokens(T::BASIC, 50);
    // The gain belongs to slot 0. If its wait lived on past the change, the timer would write
    // after the player had left that game, into one slot or the other.
    w.save->set_save_slot(1);
    w.run_seconds(2.0);
    EXPECT_EQ(SaveWorld::bytes(slot0), before);
    EXPECT_FALSE(w.save->has_save_file(w.save->get_save_file_path(1)));

    ASSERT_TRUE(w.save->save_game());
    w.tokens->gain_tokens(T::BASIC, 50);
    // Without an argument the current slot is erased, here slot 1. A save still waiting from the
    // gain above would bring it back a second later.
    ASSERT_TRUE(w.save->clear_save_file());
    w.run_seconds(2.0);
    EXPECT_FALSE(w.save->has_valid_save_file()) << "the erase is not undone";
}

TEST(SaveSystem, PresetsSwitchAndCopyInsideTheSave) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    w.tokens->gain_tokens(T::BASIC, 100);
    ASSERT_TRUE(w.upgrades->increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_EQ(w.upgrades->increase_level_times(U::STARTING_GEMS, 2), 2);
    ASSERT_TRUE(w.save->save_game());

    w.upgrades->change_upgrade_preset(1);  // an empty preset: the build is refunded
    EXPECT_EQ(w.upgrades->get_current_level(U::STARTING_GEMS), 0);
    // The starting 1 plus the 100 gained: everything spent on the first preset is free again.
    EXPECT_EQ(w.tokens->get_token_value(T::BASIC), 101);
    EXPECT_EQ(w.save->loaded_config()->get_int("metadata", "current_upgrade_preset_index"), 1);
    // The switch must keep the build of the preset being left, or there would be nothing to come
    // back to.
    EXPECT_EQ(w.save->loaded_config()->get_int("upgrades", "STARTING_GEMS"), 2);

    // The copy changes the stored preset, not the live levels, so preset 1 is loaded again before
    // its levels are checked.
    w.save->copy_upgrade_preset(0, 1);
    w.save->load_upgrade_preset(1, true);
    EXPECT_EQ(w.upgrades->get_current_level(U::STARTING_GEMS), 2);
    ASSERT_TRUE(w.save->save_game());
    w.upgrades->change_upgrade_preset(0);
    EXPECT_EQ(w.upgrades->get_current_level(U::STARTING_GEMS), 2);
    EXPECT_TRUE(w.upgrades->has_preset_on_index(1));
    EXPECT_FALSE(w.upgrades->has_preset_on_index(3));
    // Copying an empty preset empties the target.
    w.save->copy_upgrade_preset(3, 1);
    EXPECT_FALSE(w.upgrades->has_preset_on_index(1));
}
