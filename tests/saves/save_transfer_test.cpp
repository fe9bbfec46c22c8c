// The demo carry-over and the web save export and import.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "save_fixture.h"
#include "utilities/save_system/save_file_content.h"
#include "utilities/save_system/web_save_codec.h"

using save_test::SaveFolder;
using save_test::SaveWorld;
using T = Tokens::Types;
using U = UpgradeId;

namespace {

/// A demo run that ends with a save in the demo's slot 0.
void save_a_demo_game(const std::filesystem::path& root, int basic, int upgrades_version = 6) {
    // The demo world ends with this function, so the test can then start the full game on the same
    // folder as a later run.
    SaveWorld demo(root, save_test::demo_flags());
    // A new game starts with 1 BASIC, so gaining one less makes the total exactly `basic`.
    demo.tokens->gain_tokens(T::BASIC, basic - 1);
    demo.tokens->gain_tokens(T::STAR, 3);
    demo.tokens->gain_tokens(T::TIME, 3);
    ASSERT_TRUE(demo.upgrades->increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(demo.upgrades->increase_level(U::STARTING_GEMS));
    demo.levels->progress().register_completed_level(3);
    demo.levels->progress().completed_time_challenges["LEVEL_1"] = true;
    // Two time challenges against the 3 TIME tokens gained above: the carry-over can grant just 2,
    // which makes its rule visible in the test.
    demo.levels->progress().completed_time_challenges["LEVEL_3"] = true;
    ASSERT_TRUE(demo.save->save_game());
    if (upgrades_version != 6) {
        // An older demo: its upgrades version, with the hash made to match.
        engine::ConfigText config = *demo.save->loaded_config();
        config.set_int("metadata", "upgrades_version", upgrades_version);
        // The version is part of the hashed content, so the hash is made again after the change;
        // otherwise the load would see an edited save.
        config.set_string("metadata", "content_hash", SaveFileContent::content_hash(config, demo.hash_suffix));
        engine::user_files::write_file(demo.save->save_file_path(), SaveFileContent::to_file_text(config));
    }
}

} // namespace

TEST(DemoCarryOver, CopiesTheDemoSaveOnceAndLoadsItUnderTheCarryOverCaps) {
    SaveFolder folder;
    save_a_demo_game(folder.path(), 20000);
    // The copy is made while the full game's world starts up, before any slot is chosen. The
    // checks below see its result without a call of their own.
    SaveWorld w(folder.path());
    EXPECT_TRUE(w.save->has_checked_demo_save_file_in_full_game());
    EXPECT_TRUE(w.save->is_converted_save_from_demo());
    EXPECT_FALSE(w.save->is_new_save_file());
    EXPECT_NE(w.save->get_save_file_path(0), w.save->get_demo_save_file_path(0)) << "the editions never share a file";

    // Through the slot picker: the slot is chosen, then loaded.
    w.save->set_save_slot(0);
    EXPECT_TRUE(w.save->is_converted_save_from_demo()) << "choosing slot 0 keeps the mark";
    ASSERT_TRUE(w.save->load_game());
    EXPECT_FALSE(w.save->is_cheating()) << "the copy keeps the demo's hash";
    // The demo total of 20000 is cut to 10000, a tighter limit than the 100000 of an ordinary
    // load.
    EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 10000);
    EXPECT_EQ(w.tokens->get_token_total(T::TIME), 2) << "two of the demo's time challenges are done";
    EXPECT_EQ(w.tokens->get_token_total(T::STAR), 3);
    EXPECT_EQ(w.upgrades->get_current_level(U::STARTING_GEMS), 1);
    // The load uses up the mark, so later loads of this slot fall under the normal caps.
    EXPECT_FALSE(w.save->is_converted_save_from_demo());
    EXPECT_EQ(w.levels->progress().completed_levels, 3);

    // The rules apply to one load only.
    w.tokens->gain_tokens(T::BASIC, 5000);
    ASSERT_TRUE(w.save->save_game());
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->load_game());
    // 10000 + 5000 lies above the carry-over limit, so a second use of that rule would show up
    // here as 10000.
    EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 15000);
}

TEST(DemoCarryOver, AnOlderDemoLosesItsUpgradesButKeepsItsTokens) {
    SaveFolder folder;
    save_a_demo_game(folder.path(), 500, 5);
    SaveWorld w(folder.path());
    EXPECT_EQ(w.save->demo_save_file_upgrades_version(), 5);
    w.save->set_save_slot(0);
    engine::LogCapture log;
    ASSERT_TRUE(w.save->load_game());
    EXPECT_TRUE(log.contains("Demo save file upgrades version mismatch"));
    EXPECT_EQ(w.upgrades->get_current_level(U::ARROW_TOWER_UNLOCK), 0);
    // The demo's purchases are dropped with its levels, so all 500 are free to spend.
    EXPECT_EQ(w.tokens->get_token_value(T::BASIC), 500);
}

TEST(DemoCarryOver, NeverOverAFullSaveButAgainOverAnErasedSlot) {
    SaveFolder folder;
    save_a_demo_game(folder.path(), 300);
    {
        SaveWorld w(folder.path());
        w.save->set_save_slot(0);
        ASSERT_TRUE(w.save->load_game());
        w.tokens->gain_tokens(T::BASIC, 5);
        ASSERT_TRUE(w.save->save_game());
    }
    {
        SaveWorld w(folder.path());  // slot 0 holds a full save now
        EXPECT_FALSE(w.save->is_converted_save_from_demo());
        w.save->set_save_slot(0);
        ASSERT_TRUE(w.save->load_game());
        // 300 from the demo plus the 5 gained in the full game; another copy of the demo save
        // would bring back 300.
        EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 305);
        // The erase leaves an empty file in slot 0. The next start must treat that as a free slot
        // and copy the demo save again.
        ASSERT_TRUE(w.save->clear_save_file(0));
    }
    SaveWorld w(folder.path());
    EXPECT_TRUE(w.save->is_converted_save_from_demo());
    EXPECT_TRUE(w.save->get_save_file_info(0).exists);
    // The demo edition and the playtest edition never copy.
    for (BuildFlags flags : {save_test::demo_flags(), BuildFlags{.playtest_build = true}}) {
        // Each edition gets a folder with a demo save ready to copy, so a missing mark is due to
        // the edition and not to a missing file.
        SaveFolder other;
        save_a_demo_game(other.path(), 300);
        SaveWorld x(other.path(), flags);
        EXPECT_FALSE(x.save->is_converted_save_from_demo());
    }
}

TEST(WebSave, ExportAndImportCarryTheSaveWithNonAsciiText) {
    SaveFolder web_folder;
    std::string exported;
    engine::ConfigText original;
    {
        BuildFlags web;
        web.web = true;
        web.release = true;
        SaveWorld w(web_folder.path(), web);
        w.tokens->gain_tokens(T::BASIC, 70);
        ASSERT_TRUE(w.upgrades->increase_level(U::ARROW_TOWER_UNLOCK));
        w.levels->progress().register_completed_level(2);
        ASSERT_TRUE(w.save->save_game());
        // A text value outside ASCII, signed like a save of the game.
        engine::ConfigText config = *w.save->loaded_config();
        config.set_string("metadata", "distinct_id", "Zoë — 日本語 ✓ and more than nineteen bytes");
        // The config still carries the hash of the first save. The import below loads unflagged,
        // so the new hash must not depend on the old one.
        config.set_string("metadata", "content_hash", SaveFileContent::content_hash(config, w.hash_suffix));
        engine::user_files::write_file(w.save->save_file_path(), SaveFileContent::to_file_text(config));
        original = config;
        // The new id was written to the file alone, not to the live game, and it has to arrive on
        // the other side. The export therefore has to be made from the file.
        exported = w.save->generate_web_export_string();
    }
    ASSERT_FALSE(exported.empty());
    // The export has to stay on one line, whatever the text inside it holds.
    EXPECT_EQ(exported.find_first_of("\r\n"), std::string::npos);

    SaveFolder desktop;
    SaveWorld w(desktop.path());
    WebSaveImport decoded = w.save->decode_web_save(exported);
    ASSERT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_EQ(decoded.completed_levels, 2);
    // Comparing the whole text covers the order of sections and keys as well as the values.
    EXPECT_EQ(decoded.config.to_text(), original.to_text());
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->is_new_save_file()) << "no confirmation is needed over an empty slot";
    // The import also loads the save: the checks below read the live levels and upgrades without a
    // call to `load_game`.
    ASSERT_TRUE(w.save->import_web_save(decoded));
    EXPECT_FALSE(w.save->is_cheating());
    EXPECT_EQ(w.save->save_distinct_id(), "Zoë — 日本語 ✓ and more than nineteen bytes");
    EXPECT_EQ(w.levels->progress().completed_levels, 2);
    EXPECT_EQ(w.upgrades->get_current_level(U::ARROW_TOWER_UNLOCK), 1);
    EXPECT_TRUE(w.save->has_valid_save_file(w.save->get_full_save_file_path(0)));
}

TEST(WebSave, ABadStringChangesNothingAndSaysWhy) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    w.tokens->gain_tokens(T::BASIC, 9);
    ASSERT_TRUE(w.save->save_game());
    // With slot 1 chosen, a failed import that had already moved to slot 0 would be noticed at the
    // end.
    w.save->set_save_slot(1);
    const std::string slot0 = SaveWorld::bytes(w.save->get_save_file_path(0));

    // Encoding with the game's own key gets these texts past the decryption, so they are turned
    // down for their content.
    auto encode = [&](const std::string& text) { return w.save->encrypt_data(text); };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "this is not an export string"},
        {"another key", WebSaveCodec::encrypt("[metadata]\nsave_version=3\n", "not the key of this game")},
        {"not a save", encode("[progress]\ncompleted_levels=3\n")},
        {"a line that does not read", encode("[metadata]\nsave_version=3\nBASIC=lots\n")},
        {"a newer version", encode("[metadata]\nsave_version=9\n")},
        {"a version that is text", encode("[metadata]\nsave_version=\"3\"\n")},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        WebSaveImport decoded = w.save->decode_web_save(c.text);
        EXPECT_FALSE(decoded.ok) << c.what;
        EXPECT_FALSE(decoded.problem.empty()) << c.what;
        // The failed result is passed on as it is: the import must refuse it by itself and not
        // count on the caller to look at `ok`.
        EXPECT_FALSE(w.save->import_web_save(decoded)) << c.what;
    }
    EXPECT_EQ(w.save->current_save_slot_index(), 1);
    EXPECT_EQ(SaveWorld::bytes(w.save->get_save_file_path(0)), slot0);
}

TEST(WebSave, ARefusedConfirmationLeavesSlotZeroUntouched) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    {
        w.tokens->gain_tokens(T::BASIC, 40);
        ASSERT_TRUE(w.save->save_game());
        const std::string exported = w.save->generate_web_export_string();
        // Another game in slot 1 with a change still waiting to be saved.
        w.save->set_save_slot(1);
        ASSERT_TRUE(w.save->save_game());
        const std::string slot0 = SaveWorld::bytes(w.save->get_save_file_path(0));
        w.tokens->gain_tokens(T::BASIC, 5);
        // The waiting save belongs to slot 1. It must not land in slot 0 once that slot is chosen
        // for the import.
        ASSERT_TRUE(w.save->has_pending_save());

        // The import: decoded, slot 0 chosen, slot 0 holds a save, the player says no.
        WebSaveImport decoded = w.save->decode_web_save(exported);
        ASSERT_TRUE(decoded.ok);
        w.save->set_save_slot(0);
        ASSERT_FALSE(w.save->is_new_save_file());
        // Three seconds are well past the autosave's wait, so a save left over from slot 1 would
        // have been written by now.
        w.run_seconds(3.0);
        EXPECT_FALSE(w.save->save_game()) << "slot 0 is chosen but not loaded";
        EXPECT_EQ(SaveWorld::bytes(w.save->get_save_file_path(0)), slot0);
    }
}

TEST(WebSave, AnEditedExportStringLoadsFlagged) {
    SaveFolder folder;
    SaveWorld w(folder.path());
    w.tokens->gain_tokens(T::BASIC, 40);
    ASSERT_TRUE(w.save->save_game());
    std::string text = w.save->decrypt_data(w.save->generate_web_export_string());
    // The 40 gained plus the starting 1 give 41, and the 8 below is the length of "BASIC=41".
    size_t at = text.find("BASIC=41");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "BASIC=99999");
    WebSaveImport decoded = w.save->decode_web_save(w.save->encrypt_data(text));
    // A wrong hash is no reason to refuse the string; it is judged on import, which flags the save
    // but still uses it.
    ASSERT_TRUE(decoded.ok);
    w.save->set_save_slot(0);
    ASSERT_TRUE(w.save->import_web_save(decoded));  // the player confirmed
    EXPECT_TRUE(w.save->is_cheating());
    // 99999 stays just below the cap of 100000, so the edited number arrives uncut.
    EXPECT_EQ(w.tokens->get_token_total(T::BASIC), 99999);
    EXPECT_EQ(w.save->loaded_config()->get_string("metadata", "content_hash"), SaveFileContent::FLAGGED_MARKER);
}
