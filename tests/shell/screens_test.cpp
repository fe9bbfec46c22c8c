// The shell's screens and dialogs: what their buttons, holds and timers do.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/content_folder.h"
#include "engine/text/translation.h"
#include "engine/io/user_files.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/button.h"
#include "shell/shell_world.h"
#include "ui/hold_button.h"
#include "ui/level_select_panel/small_token_list_item.h"
#include "ui/shell/credits.h"
#include "ui/shell/end_of_demo_panel.h"
#include "ui/shell/endgame_unlocked_panel.h"
#include "ui/shell/import_export_web_save_panel.h"
#include "ui/shell/intro.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/save_slot.h"
#include "ui/shell/save_slot_picker.h"
#include "ui/shell/settings_menu.h"
#include "utilities/console_commands/console_commands.h"
#include "utilities/dev_console.h"
#include "utilities/save_system/save_system.h"
#include "utilities/settings.h"
#include "utilities/tokens.h"

using shell_test::ShellWorld;
using Route = RouterService::Route;
using Type = ModalService::ModalType;

namespace {
// Steers a whole game on a virtual clock through router routes, modal panels and injected clicks
// or keys, then reads visibility, label texts, preferences and save files back. A test that needs
// a running game builds its own ShellWorld, whose build flags are fixed at construction.
// Navigation and dialogs take time on that clock, so settle() or run_seconds() has to come before
// a new screen is fetched or clicked, and a screen pointer must be fetched again after navigating.
// Nodes are looked up by name and cast without a type check, so a name has to belong to a control
// of the type the test casts to.
engine::Control* control(engine::Node* root, const char* name) {
    return root ? static_cast<engine::Control*>(root->find_child(name)) : nullptr;
}
}  // namespace

// Builds a fresh world for each row, because the flags go into the ShellWorld constructor and the
// menu decides its visibility from them. Web is the one row that offers export, and full desktop
// the one that offers import.
TEST(MainMenuTest, VisibilityByEditionAndPlatform) {
    struct Case {
        const char* what;
        BuildFlags flags;
        // The rows fill these by position. The web row's false, false, true, false, true reads as
        // no demo label, no exit, analytics shown, no import, export shown.
        bool demo_label, exit, analytics, import_button, export_button;
    };
    BuildFlags demo, web, mobile;
    demo.demo_build = true;
    web.web = true;
    mobile.mobile = true;
    const std::vector<Case> cases = {
        {"full desktop", {}, false, true, true, true, false},
        {"demo", demo, true, true, true, false, false},
        {"web", web, false, false, true, false, true},
        {"mobile", mobile, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The rows share the same expectation lines, so a failure message names its row only
        // through this trace.
        SCOPED_TRACE(c.what);
        ShellWorld w(c.flags);
        auto* menu = w.screen<MainMenu>();
        // A failed ASSERT returns from the whole test, so the rows after it would not run. The
        // EXPECT lines below let the loop go on.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(control(menu, "DemoLabel")->is_visible(), c.demo_label);
        EXPECT_EQ(control(menu, "ExitButton")->is_visible(), c.exit);
        EXPECT_EQ(control(menu, "AnalyticsContainer")->is_visible(), c.analytics);
        EXPECT_EQ(control(menu, "ImportWebSaveButton")->is_visible(), c.import_button);
        EXPECT_EQ(control(menu, "ExportWebSaveButton")->is_visible(), c.export_button);
    }
}

TEST(MainMenuTest, PlaytestBuildsKeepAnalyticsOnAndTheBoxLocked) {
    BuildFlags playtest;
    playtest.playtest_build = true;
    ShellWorld w(playtest);
    // The constructor has already brought up a main menu by now, so the preference can only get
    // back to true through the menu built after the detour to the credits.
    w.service<Settings>().user_prefs->enable_analytics = false;
    w.router().navigate_to_route(Route::CREDITS);  // leave and come back: the menu is built afresh
    w.settle();
    w.router().navigate_to_route(Route::MAIN_MENU);
    w.settle();
    auto* box = static_cast<engine::CheckBox*>(control(w.screen<MainMenu>(), "AnalyticsOptInCheckbox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_pressed());
    EXPECT_TRUE(box->is_disabled());
    EXPECT_TRUE(w.service<Settings>().user_prefs->enable_analytics);
    auto* label = static_cast<engine::RichTextLabel*>(control(w.screen<MainMenu>(), "AnalyticsOptInLabel"));
    EXPECT_NE(label->get_text().find("can't opt out"), std::string::npos);
    // Only the signal is sent, without switch_language(), so the label has to react to the signal
    // itself. The vanished English phrase shows that its text was replaced.
    w.service<Settings>().language_changed.emit("de");
    EXPECT_EQ(label->get_text().find("can't opt out"), std::string::npos);
}

TEST(MainMenuTest, ItsButtonsFollowALanguageSwitch) {
    ShellWorld w;
    w.run_seconds(1.0);
    auto* play = static_cast<engine::Button*>(control(w.screen<MainMenu>(), "PlayButton"));
    ASSERT_NE(play, nullptr);
    const std::string english = play->get_text();
    w.service<Settings>().switch_language("de");
    // Without this check an empty text would pass as different from the English one.
    EXPECT_FALSE(play->get_text().empty());
    EXPECT_NE(play->get_text(), english);  // the German table's text, not the one built with
    // The same button is read throughout, so the menu has to rewrite its texts in place and not
    // merely build them in the right language.
    w.service<Settings>().switch_language("en");
    EXPECT_EQ(play->get_text(), english);
}

TEST(MainMenuTest, SettingsOpensTheDialogAndCreditsLeadBackToTheMenu) {
    ShellWorld w;
    w.run_seconds(1.0);
    w.click(w.screen<MainMenu>(), "SettingsButton");
    EXPECT_EQ(w.modal().current_modal_type(), Type::SETTINGS_MENU);
    // Opening and closing both take time on the clock: the half second here lets the panel come up
    // before the click, and the one after the click lets it go before is_open() is asked.
    w.run_seconds(0.5);
    w.click(w.modal().active_panel(), "SettingsBackButton");
    w.run_seconds(0.5);
    EXPECT_FALSE(w.modal().is_open());
    w.click(w.screen<MainMenu>(), "CreditsButton");
    // The route already reads CREDITS right after the click, but the Credits screen can only be
    // fetched once settle() has seen the navigation through.
    EXPECT_EQ(w.router().active_route(), Route::CREDITS);
    w.settle();
    auto* credits = w.screen<Credits>();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->closable);
    w.click(credits, "CloseButton");
    EXPECT_EQ(w.router().active_route(), Route::MAIN_MENU);
}

TEST(SaveSlotPickerTest, NewSlotGoesThroughTheIntroAnExistingOneIsLoadedAndErasingEmptiesIt) {
    ShellWorld w({}, false);
    SaveSystem& save = w.service<SaveSystem>();
    // The slot has to be chosen before save_game(), since the test expects the file in slot 1 and
    // later reads that slot's card and info.
    save.set_save_slot(1);
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5, hence "01:02:05" on the card below.
    w.play_time().load_time(3725);
    w.service<Tokens>().gain_tokens(Tokens::Types::BASIC, 7);
    w.service<Tokens>().gain_tokens(Tokens::Types::ARTIFACT, 2);
    // An ASSERT, because everything up to the erase step relies on slot 1 having a file.
    ASSERT_TRUE(save.save_game());
    w.router().navigate_to_route(Route::SAVE_SLOT_PICKER);
    w.settle();
    auto* picker = w.screen<SaveSlotPicker>();
    ASSERT_NE(picker, nullptr);
    SaveSlot* filled = picker->slot_card(1);
    EXPECT_EQ(static_cast<engine::Label*>(control(filled, "TimePlayedLabel"))->get_text(), "01:02:05");
    EXPECT_TRUE(control(filled, "TokenListVBox")->is_visible());
    // The token totals as icons with their counts: only kinds above 0, never the artifacts.
    std::vector<std::string> shown;
    engine::Node* grid = filled->find_child("TokenGrid");
    // The cast gives null for children that are not token items, and hidden items are skipped, so
    // the list holds just what a player would see, in grid order.
    for (int i = 0; i < grid->get_child_count(); ++i)
        if (auto* item = engine::object_cast<SmallTokenListItem>(grid->get_child(i)); item && item->is_visible())
            shown.push_back(std::string(Tokens::type_name(item->token_type)) + " " + item->text());
    // The expected count comes from the file's own totals and is only required to be at least the
    // 7 gained here, so the test holds if the game started with some BASIC tokens.
    const std::int64_t basic = save.get_save_file_info(1).token_totals[Tokens::Types::BASIC];
    EXPECT_GE(basic, 7);
    // Comparing the whole list also proves that the 2 ARTIFACT tokens gained above get no entry.
    EXPECT_EQ(shown, std::vector<std::string>{"BASIC " + std::to_string(basic)});
    EXPECT_FALSE(control(picker->slot_card(0), "TimePlayedLabel")->is_visible());  // empty
    EXPECT_TRUE(control(picker->slot_card(0), "NoDataContainer")->is_visible());

    // Choosing the filled slot loads it (the clock takes the file's time).
    picker->choose_slot(1);
    EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    // Compared before settle() runs more ticks, so the clock still shows the file's value and not
    // the file's value plus play time.
    EXPECT_NEAR(w.play_time().time(), 3725.0, 1e-9);
    w.settle();
    w.router().navigate_to_route(Route::SAVE_SLOT_PICKER);
    w.settle();
    // Two navigations have replaced the screen since the first fetch, so the old picker pointer
    // and the cards reached through it must not be used any more.
    picker = w.screen<SaveSlotPicker>();

    // Holding erase empties the slot; the card shows it empty once it has shrunk away.
    auto* erase = static_cast<HoldButton*>(control(picker->slot_card(1), "EraseSlotButton"));
    // Emitting the signal stands for a completed hold, which spares the test the hold time. The
    // file is gone at once, while the card needs the time run below to catch up.
    erase->hold_pressed.emit();
    EXPECT_FALSE(save.get_save_file_info(1).exists);
    w.run_seconds(2.0);
    EXPECT_TRUE(control(picker->slot_card(1), "NoDataContainer")->is_visible());

    // An empty slot starts a new game: the intro, and the slot written at once.
    picker->choose_slot(2);
    EXPECT_EQ(w.router().active_route(), Route::INTRO);
    EXPECT_TRUE(save.get_save_file_info(2).exists);
}

TEST(SaveSlotPickerTest, StartGameChoosesTheFirstSlot) {
    ShellWorld w({}, false);
    w.router().navigate_to_route(Route::SAVE_SLOT_PICKER);
    w.settle();
    // key() sends press and release and then runs one tick, which is enough for the new route to
    // show, so no settle() is needed before the checks.
    w.key(engine::Key::ENTER);
    EXPECT_EQ(w.router().active_route(), Route::INTRO);  // slot 0 was empty
    EXPECT_EQ(w.service<SaveSystem>().current_save_slot_index(), 0);
}

TEST(IntroTest, LeavesAfterElevenSecondsOrAtOnceWhenSkipped) {
    {
        ShellWorld w({}, false);
        w.router().navigate_to_route(Route::INTRO);
        w.settle();
        // settle() ends 0.2 s after the screen came, so the intro is about 10.2 s old at the first
        // check and 11.2 s at the second, on either side of the eleven seconds.
        w.run_seconds(10.0);
        EXPECT_EQ(w.router().active_route(), Route::INTRO);
        w.run_seconds(1.0);
        EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    }
    {
        ShellWorld w({}, false);
        w.router().navigate_to_route(Route::INTRO);
        w.settle();
        w.run_seconds(2.0);
        w.key(engine::Key::ESCAPE);
        EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
        // key() has already run one tick, so this wait ends near 0.57 s, with the cover up but the
        // intro still the active scene. The next 0.1 s passes the swap at 0.6 s.
        w.run_seconds(0.55);  // the short cover: up at 0.5 s, swapped at 0.6 s
        EXPECT_NE(w.screen<Intro>(), nullptr);
        w.run_seconds(0.1);
        EXPECT_EQ(w.screen<Intro>(), nullptr);
        // Twelve seconds is longer than the intro's full eleven, so a timer that outlived the
        // screen would have fired by now.
        w.run_seconds(12.0);  // the intro's own timers went with it
        EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
    }
}

TEST(CreditsTest, SortsThePlaytestersBySmallLetters) {
    // The input covers each parsing rule: the # line and the empty line are dropped and the spaces
    // around Bea are trimmed. A plain byte sort would put "Bea" first, as capitals come before
    // small letters; ignoring case puts "amy" ahead of it.
    const std::vector<std::string> names = Credits::sorted_playtesters("# a comment\nzed\n  Bea  \namy\n\n");
    EXPECT_EQ(names, (std::vector<std::string>{"amy", "Bea", "zed"}));
    // The game's own list reads and is not empty.
    std::optional<std::string> text =
        engine::user_files::read_file_at(engine::ContentFolder::path() / Credits::PLAYTESTERS_PATH);
    // The text is dereferenced below, so a file that cannot be read has to stop the test here.
    ASSERT_TRUE(text);
    EXPECT_FALSE(Credits::sorted_playtesters(*text).empty());
}

TEST(CreditsTest, SpeedUpLastsTwoSecondsAndASecondPressWithinOneDoesNothing) {
    ShellWorld w({}, false);
    // Route parameters carry the route as a 64-bit integer, so the enum value is converted
    // explicitly.
    w.router().navigate_to_route(Route::CREDITS, {{"next_route", std::int64_t(Route::MAIN_MENU)}});
    w.settle();
    auto* credits = w.screen<Credits>();
    ASSERT_NE(credits, nullptr);
    // The handle tells later whether the screen still exists, which the raw pointer cannot. It is
    // checked before the last read of the multiplier, since the credits could have ended during
    // the waits.
    engine::Handle<Credits> alive(credits);
    credits->accelerate();
    w.run_seconds(0.5);
    EXPECT_NEAR(credits->scroll_speed_multiplier, 3.0, 1e-6);
    // The multiplier stays at 3 whether a press is taken or ignored, so the nonce is what tells
    // the two apart: it goes up by one for a press that counts.
    const std::int64_t nonce = credits->speedup_nonce;
    credits->accelerate();  // within the first second: ignored
    EXPECT_EQ(credits->speedup_nonce, nonce);
    w.run_seconds(0.6);
    credits->accelerate();  // between one and two seconds: extends it
    EXPECT_EQ(credits->speedup_nonce, nonce + 1);
    // Counted from the first press, the second accepted one came at 1.1 s, so the speed-up now
    // lasts until 3.1 s. This wait ends at 2.6 s, when the first press alone would have run out,
    // and the next one at 3.6 s, when the speed is back to 1.
    w.run_seconds(1.5);
    EXPECT_NEAR(credits->scroll_speed_multiplier, 3.0, 1e-6);  // still fast
    w.run_seconds(1.0);
    ASSERT_TRUE(alive);  // the credits still roll
    EXPECT_NEAR(credits->scroll_speed_multiplier, 1.0, 1e-6);
}

TEST(CreditsTest, TheOutroVersionCannotBeClosedAndEndsOnItsNextRoute) {
    ShellWorld w({}, false);
    w.router().navigate_to_route(Route::CREDITS, {{"closable", false},
                                                   {"show_outro", true},
                                                   {"next_route", std::int64_t(Route::UPGRADE_TREE)}},
                                 {{"show_screen_transition", false}});
    w.settle();
    auto* credits = w.screen<Credits>();
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(control(credits, "CloseButton")->is_visible());
    // Both calls have to be without effect here: close() because the screen was opened with
    // closable false, and accelerate() because scrolling has not begun.
    credits->close();
    credits->accelerate();  // nothing before the credits begin
    EXPECT_FALSE(credits->should_scroll);
    EXPECT_EQ(w.router().active_route(), Route::CREDITS);
    w.run_seconds(14.0);
    EXPECT_TRUE(credits->should_scroll);
    // Steps until the route changes, but for at most 600 x 0.5 = 300 seconds of game time, so
    // credits that never end fail the check below instead of hanging the test.
    for (int i = 0; i < 600 && w.router().active_route() == Route::CREDITS; ++i) w.run_seconds(0.5);
    EXPECT_EQ(w.router().active_route(), Route::UPGRADE_TREE);
}

TEST(SettingsMenuTest, ChangesApplyAtOnceAndReachTheFileWhenThePanelCloses) {
    ShellWorld w({}, false);
    // A missing file counts as empty text, so the comparisons below also work when no preferences
    // have been written yet.
    const std::string before = engine::user_files::read_file("user_prefs.cfg").value_or("");
    w.modal().open_panel(Type::SETTINGS_MENU);
    w.run_seconds(0.5);
    auto* menu = static_cast<SettingsMenu*>(w.modal().active_panel()->find_child("SettingsMenu"));
    ASSERT_NE(menu, nullptr);
    menu->slider("MusicVolumeSlider")->set_value(20);
    EXPECT_EQ(w.service<Settings>().user_prefs->music_audio_level, 20);  // applied at once
    EXPECT_EQ(engine::user_files::read_file("user_prefs.cfg").value_or(""), before);  // not yet written
    w.modal().close(false);
    // One tick after close() is all the write gets, so it has to follow the closing directly and
    // not wait for some later save.
    w.run_ticks(1);
    const std::string after = engine::user_files::read_file("user_prefs.cfg").value_or("");
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("20"), std::string::npos);
}

TEST(SettingsMenuTest, ALanguageChosenHereRedrawsItsOwnTextsAtOnce) {
    ShellWorld w({}, false);
    w.modal().open_panel(Type::SETTINGS_MENU);
    w.run_seconds(0.5);
    engine::Node* panel = w.modal().active_panel();
    auto* menu = static_cast<SettingsMenu*>(panel->find_child("SettingsMenu"));
    ASSERT_NE(menu, nullptr);
    auto* row_label = static_cast<engine::Label*>(menu->find_child("LanguageContainer")->find_child("Label"));
    auto* back = static_cast<engine::Button*>(panel->find_child("SettingsBackButton"));
    engine::OptionButton* fps = menu->dropdown("MaxFPSDropdown");
    ASSERT_TRUE(row_label && back && fps);
    // The choice without a cap is the last item. Its index is kept across the language switches,
    // so redrawing the list has to preserve the order and number of its items.
    const int uncapped = fps->get_item_count() - 1;
    const std::string label_before = row_label->get_text(), back_before = back->get_text(),
                      fps_before = fps->get_item_text(uncapped);
    // The label, button and list pointers were taken before the switch, so the open panel has to
    // change its texts in place. Rebuilding its controls would leave these pointers stale.
    w.service<Settings>().switch_language("de");
    EXPECT_NE(row_label->get_text(), label_before);
    EXPECT_NE(back->get_text(), back_before);
    EXPECT_NE(fps->get_item_text(uncapped), fps_before);
    w.service<Settings>().switch_language("en");
    EXPECT_EQ(row_label->get_text(), label_before);
    EXPECT_EQ(fps->get_item_text(uncapped), fps_before);
}

TEST(SettingsMenuTest, PresetListFollowsTheThreeBoxes) {
    ShellWorld w({}, false);
    // A reference to the live preferences, so the checks further down see what the panel writes.
    UserPreferences& p = *w.service<Settings>().user_prefs;
    // Set before the panel opens, as nothing tells an open panel of a direct write. Two boxes on
    // and one off match neither HIGH, which has all three on, nor LOW, which has all three off, so
    // the list has to show Custom.
    p.shadows = true;
    p.bloom = false;
    p.antialiasing = true;
    w.modal().open_panel(Type::SETTINGS_MENU);
    auto* menu = static_cast<SettingsMenu*>(w.modal().active_panel()->find_child("SettingsMenu"));
    ASSERT_NE(menu, nullptr);
    engine::OptionButton* presets = menu->dropdown("GraphicsPresetDropdown");
    ASSERT_EQ(presets->get_item_count(), 3);
    EXPECT_EQ(presets->get_item_text(2), "Custom");
    EXPECT_EQ(presets->get_selected(), 2);
    menu->check_box("BloomCheckbox")->set_pressed(true);
    // Bloom was the last box missing for HIGH. The Custom item exists only while the boxes match
    // no preset, so the count drops from 3 to 2 with it.
    EXPECT_EQ(presets->get_item_count(), 2);
    EXPECT_EQ(presets->get_selected(), int(UserPreferences::GraphicsPreset::HIGH));
    // Calls the handler directly, as if LOW had been picked. It has to clear the three
    // preferences, untick the boxes and still end up with LOW selected.
    menu->on_graphics_preset_selected(int(UserPreferences::GraphicsPreset::LOW));
    EXPECT_FALSE(p.shadows || p.bloom || p.antialiasing);
    EXPECT_FALSE(menu->check_box("ShadowsCheckbox")->is_pressed());
    EXPECT_EQ(presets->get_selected(), int(UserPreferences::GraphicsPreset::LOW));
}

TEST(SettingsMenuTest, ListsOfWindowSizesAndFrameCaps) {
    std::vector<engine::Vec2> sizes = SettingsMenu::window_size_options({1000, 700});
    // Fifteen sizes are built in and the given size joins them when it is not among them, which
    // makes 16. 1280x720 is already listed, so below it adds nothing and the count stays 15.
    ASSERT_EQ(sizes.size(), 16u);
    // 1000x700 sorts between 960x540 and 1280x720.
    auto at = std::find(sizes.begin(), sizes.end(), engine::Vec2{1000, 700});
    // The neighbours on both sides are read next, which is only valid once the size has been
    // found.
    ASSERT_NE(at, sizes.end());
    EXPECT_EQ(*(at - 1), (engine::Vec2{960, 540}));
    EXPECT_EQ(*(at + 1), (engine::Vec2{1280, 720}));
    EXPECT_EQ(SettingsMenu::window_size_options({1280, 720}).size(), 15u);

    ShellWorld w({}, false);
    w.service<Settings>().user_prefs->max_fps = 75;  // not an option: the no-cap item
    w.modal().open_panel(Type::SETTINGS_MENU);
    auto* menu = static_cast<SettingsMenu*>(w.modal().active_panel()->find_child("SettingsMenu"));
    EXPECT_EQ(menu->dropdown("MaxFPSDropdown")->get_selected(), 6);
    // Emitting the signal takes the place of a click on the item. Index 1 stands for 60 frames per
    // second, so the list position must be turned into a frame rate before it is stored.
    menu->dropdown("MaxFPSDropdown")->item_selected.emit(1);
    EXPECT_EQ(w.service<Settings>().user_prefs->max_fps, 60);
}

TEST(NoticeTest, EndgameNoticeSuggestsTheSpeedrunTimerOnlyWithSteamAndTheTimerOff) {
    ShellWorld w({}, false);  // no Steam here
    w.modal().open_panel(Type::ENDGAME_UNLOCKED);
    EXPECT_FALSE(control(w.modal().active_panel(), "DescriptionLabelSuggestSpeedrun")->is_visible());
    auto* text = static_cast<engine::Label*>(control(w.modal().active_panel(), "DescriptionLabel"));
    // A text that was not translated would show its key, which begins with this prefix.
    EXPECT_EQ(text->get_text().find("ENDGAME_"), std::string::npos);  // the key was expanded
    w.click(w.modal().active_panel(), "CloseButton");
    w.run_seconds(0.4);
    EXPECT_FALSE(w.modal().is_open());
}

TEST(NoticeTest, EndOfDemoOnTheWebUsesTheWebCarryOverText) {
    // Both flags are needed: demo_build for the end-of-demo notice and web for the wording that
    // tells the player to export the save.
    BuildFlags web_demo;
    web_demo.web = true;
    web_demo.demo_build = true;
    ShellWorld w(web_demo, false);
    w.modal().open_panel(Type::END_OF_DEMO);
    auto* transfer = static_cast<engine::Label*>(control(w.modal().active_panel(), "TransferProgressLabel"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_TRUE(transfer->is_visible());
    EXPECT_NE(transfer->get_text().find("Export your save"), std::string::npos);
}

TEST(ShellTextsTest, EveryTextTheShellShowsHasAnEnglishText) {
    // Reads the translation files straight from the content folder, so no game has to be started
    // for this test.
    engine::Translation english(std::filesystem::path(COREHOLD_CONTENT_DIR) / "translations");
    // The list is kept by hand, so a key newly used by the shell is only checked once it is added
    // here or to the loops below.
    std::vector<std::string> keys = {
        "ANALYTICS_OPT_IN", "BACK", "CANCEL", "CLOSE", "CONFIRM_NEW_GAME_DESCRIPTION", "CONFIRM_NEW_GAME_HOLD",
        "CONFIRM_NEW_GAME_TITLE", "CONTINUE", "CREDITS_ENDGAME", "CREDITS_PLAYTESTERS", "CREDITS_SPEED_UP",
        "CREDITS_MADE_BY", "CREDITS_DESIGN", "CREDITS_PROGRAMMING", "CREDITS_ART", "CREDITS_MUSIC", "CREDITS_TOOLS",
        "CREDITS_THANKS", "DEMO_FILE_CONVERTED_DESCRIPTION", "ENDGAME_UNLOCKED_DESCRIPTION",
        "ENDGAME_UNLOCKED_SUGGEST_SPEEDRUN", "ENDGAME_UNLOCKED_PLAYTEST", "ENDGAME_UNLOCKED_TITLE", "END_OF_DEMO_TITLE",
        "END_OF_DEMO_DESCRIPTION", "END_OF_DEMO_DESCRIPTION_POST_RELEASE", "END_OF_DEMO_PROGRESS_TRANSFER",
        "END_OF_DEMO_PROGRESS_TRANSFER_WEB", "EXPORT_WEB_SAVE", "EXPORT_WEB_SAVE_DESCRIPTION", "IMPORT", "IMPORT_WEB_SAVE",
        "IMPORT_WEB_SAVE_DESCRIPTION", "IMPORT_WEB_SAVE_FAILED", "IN_GAME_MENU_CONSOLE", "IN_GAME_MENU_END_RUN",
        "IN_GAME_MENU_MAIN_MENU", "IN_GAME_MENU_TITLE", "INTRO_CAPTION_1", "INTRO_CAPTION_2", "MAIN_MENU_CREDITS",
        "MAIN_MENU_DEMO", "MAIN_MENU_EXPORT_WEB_SAVE", "MAIN_MENU_IMPORT_WEB_SAVE", "MAIN_MENU_PLAY", "QUIT",
        "RESPEC_ONBOARDING_DESCRIPTION", "SAVE_COMPLETED_PERCENTAGE", "SAVE_NUMBER", "SAVE_SLOT_EMPTY", "SAVE_SLOT_ERASE",
        "SETTINGS", "SETTINGS_GRAPHICS_HIGH", "SETTINGS_GRAPHICS_LOW", "SETTINGS_GRAPHICS_SELECT_CUSTOM",
        "SETTINGS_MAX_FPS_UNCAPPED", "SETTINGS_WINDOW_SIZE_INFO", "SPEEDRUN_TIME_INVALID"};
    for (int i = 1; i <= 4; ++i) keys.push_back("CREDITS_OUTRO_" + std::to_string(i));
    for (const char* mode : {"NONE", "STACKING", "ALL"}) keys.push_back(std::string("DAMAGE_NUMBER_DISPLAY_MODE_") + mode);
    // Each row name gets the common prefix, so "VSYNC" is checked as "SETTINGS_VSYNC".
    for (const char* row : {"LANGUAGE", "DAMAGE_NUMBERS", "MASTER_VOLUME", "MUSIC_VOLUME", "SFX_VOLUME", "VSYNC",
                            "FULL_SCREEN", "WINDOW_SIZE", "MAX_FPS", "SYSTEM_CURSOR", "SPEEDRUN_TIMER", "CAMERA_SHAKE",
                            "CAST_BAR", "MARKED_ENEMY_STATS", "GRAPHICS_PRESET", "ANTIALIASING", "SHADOWS", "BLOOM"})
        keys.push_back(std::string("SETTINGS_") + row);
    // An EXPECT with the key as its message, so one run names each missing text instead of
    // stopping at the first.
    for (const std::string& key : keys) EXPECT_TRUE(english.has_text(key)) << key;
    // The two placeholders the slot cards fill.
    EXPECT_NE(english.tr("SAVE_NUMBER").find("{save_slot_number}"), std::string::npos);
    EXPECT_NE(english.tr("SAVE_COMPLETED_PERCENTAGE").find("{percentage_completed}"), std::string::npos);
}

TEST(SpeedrunTimerTest, ShowsTheClockOnlyWithThePreferenceAndWarnsOfAnUntrustedTime) {
    ShellWorld w({}, false);
    Settings& settings = w.service<Settings>();
    // Has to come before the navigation, because the display decides on its warning once, when it
    // becomes ready.
    w.play_time().invalidate_time();
    w.router().navigate_to_route(Route::UPGRADE_TREE);
    w.settle();
    auto* timer = static_cast<engine::Control*>(w.router().active_scene()->find_child("SpeedrunTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->is_visible());
    // is_visible() tells a control's own setting: the warning counts as visible although the timer
    // around it is hidden.
    EXPECT_TRUE(control(timer, "InvalidTimeWarning")->is_visible());
    settings.user_prefs->speedrun_mode = true;
    // Writing the preference does not announce itself, so the signal is sent by hand for the timer
    // to learn of the change.
    settings.speedrun_mode_changed.emit(true);
    w.play_time().load_time(3725);
    // The label needs a tick to pick up the loaded time. That adds only a fraction of a second, so
    // it still reads "01:02:05".
    w.run_ticks(1);
    EXPECT_TRUE(timer->is_visible());
    EXPECT_EQ(static_cast<engine::Label*>(control(timer, "TimeLabel"))->get_text(), "01:02:05");
    w.play_time().uninvalidate_time();
    w.run_ticks(1);
    EXPECT_TRUE(control(timer, "InvalidTimeWarning")->is_visible());  // as it stood when the display became ready
}

TEST(SaveSlotPickerTest, HandheldCardsAreWideAndStackedVertically) {
    BuildFlags mobile;
    mobile.mobile = true;
    ShellWorld w(mobile, false);
    w.router().navigate_to_route(Route::SAVE_SLOT_PICKER);
    w.settle();
    auto* picker = w.screen<SaveSlotPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->slot_card(0)->get_custom_minimum_size(), SaveSlot::PORTRAIT_CARD_MIN_SIZE);
    // The rectangles below are only current after a layout pass. click() runs one itself, but this
    // test does not click.
    w.gui->update_layout();
    // A larger y together with an equal x means the second card stands straight below the first
    // and not beside it.
    EXPECT_GT(picker->slot_card(1)->get_global_rect().position.y, picker->slot_card(0)->get_global_rect().position.y);
    EXPECT_EQ(picker->slot_card(1)->get_global_rect().position.x, picker->slot_card(0)->get_global_rect().position.x);
}

TEST(InGameMenuTest, TheConsoleButtonShowsOnlyInHandheldDevelopmentBuildsAndTogglesTheConsole) {
    BuildFlags handheld;
    handheld.mobile = true;
    BuildFlags handheld_release = handheld;
    handheld_release.release = true;
    struct Case {
        const char* what;
        BuildFlags flags;
        bool shown;
    };
    // The button needs mobile set and release not set; the first and last rows each fail one of
    // the two conditions.
    for (const Case& c : {Case{"desktop development", {}, false}, Case{"handheld development", handheld, true},
                          Case{"handheld release", handheld_release, false}}) {
        SCOPED_TRACE(c.what);
        ShellWorld w(c.flags, false);
        engine::Handle<engine::Control> menu = w.modal().open_panel(Type::IN_GAME_MENU);
        w.run_ticks(1);
        EXPECT_EQ(control(menu.get(), "DebugConsoleButton")->is_visible(), c.shown);
    }

    ShellWorld w(handheld, false);
    ConsoleCommands::install(w.tree(), *w.world.services, false);
    DevConsole* console = ConsoleCommands::console();
    ASSERT_NE(console, nullptr);
    // The console is reached through a static accessor and not through the world, so its state is
    // recorded and compared instead of assuming that it starts closed.
    const bool was_open = console->is_open();
    engine::Handle<engine::Control> menu = w.modal().open_panel(Type::IN_GAME_MENU);
    w.run_seconds(0.5);
    w.click(menu.get(), "DebugConsoleButton");
    EXPECT_NE(console->is_open(), was_open);
    w.run_seconds(0.5);
    EXPECT_FALSE(w.modal().is_open());  // the dialog closed after the toggle
    // Puts the console back as it was found, so that its state does not carry over into a later
    // use.
    if (console->is_open() != was_open) console->toggle();
}

TEST(ImportWebSaveTest, TheBoxTakesSeveralLinesAndAStringBrokenOverThemStillImports) {
    ShellWorld w({}, false);
    SaveSystem& save = w.service<SaveSystem>();
    save.save_game();
    const std::string exported = save.generate_web_export_string();
    // Makes sure that cutting the string in half further down leaves two real pieces.
    ASSERT_GT(exported.size(), 8u);
    engine::Handle<engine::Control> opened = w.modal().open_panel(Type::IMPORT_EXPORT_WEB_SAVE);
    w.run_seconds(0.5);
    auto* panel = engine::object_cast<ImportExportWebSavePanel>(opened.get());
    ASSERT_NE(panel, nullptr);
    engine::TextEdit* box = panel->text_edit();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(panel->is_failure_shown());
    int imported = 0;
    // Counts successful imports only, so a refused text that still sent the signal would be caught
    // by the failure notice and not by this count.
    panel->import_save.connect([&](const WebSaveImport& s) { imported += s.ok ? 1 : 0; });

    // Focus selects what is there, so that a paste replaces it.
    box->set_text("old text");
    w.click(box);
    EXPECT_EQ(box->get_selected_text(), "old text");

    box->set_text("not a save\nat all");
    panel->on_import_pressed();
    EXPECT_TRUE(panel->is_failure_shown());
    EXPECT_EQ(imported, 0);

    const size_t half = exported.size() / 2;
    // The break falls in the middle of the string and another follows its end, which gives three
    // lines, the last one empty. The import has to ignore both breaks.
    box->set_text(exported.substr(0, half) + "\n" + exported.substr(half) + "\n");
    EXPECT_EQ(box->get_line_count(), 3);
    panel->on_import_pressed();
    // The notice from the refused text was still showing, so a successful import also has to take
    // it down.
    EXPECT_FALSE(panel->is_failure_shown());
    EXPECT_EQ(imported, 1);
    EXPECT_TRUE(w.modal().is_open());  // the main menu closes it, not the panel
}

TEST(CreditsTest, OutroLinesRiseIntoTheirPlacesAsTheyFadeIn) {
    ShellWorld w({}, false);
    w.router().navigate_to_route(Route::CREDITS, {{"closable", false}, {"show_outro", true}},
                                 {{"show_screen_transition", false}});
    w.settle();
    auto* credits = w.screen<Credits>();
    ASSERT_NE(credits, nullptr);
    auto* first = control(credits, "OutroLabel1");
    auto* second = control(credits, "OutroLabel2");
    ASSERT_TRUE(first && second);
    // Each line has its own resting place: the first at offset 0, the second one pitch below.
    // While waiting, both sit OUTRO_RISE lower than that.
    const float first_rest = 0.0f, second_rest = Credits::OUTRO_LINE_PITCH;
    // Before its time a line is invisible and lowered.
    EXPECT_EQ(first->get_modulate().a, 0.0f);
    EXPECT_NEAR(first->get_offset(engine::Control::SIDE_TOP), first_rest + Credits::OUTRO_RISE, 0.01);
    // Half a second after its start (1.5 s after the screen came) it is on its way up and fading in.
    w.run_seconds(1.8);  // the screen came 0.2 s before the settle ended
    // The screen is 0.2 + 1.8 = 2.0 s old and the line started at 1.5 s, so the fade is half a
    // second in. The wide bounds only require it to be under way.
    EXPECT_GT(first->get_modulate().a, 0.2f);
    EXPECT_LT(first->get_modulate().a, 0.9f);
    // What is left of the rise. The bounds below rule out a line that has already arrived as well
    // as one that has hardly left its start.
    const float rising = first->get_offset(engine::Control::SIDE_TOP) - first_rest;
    EXPECT_GT(rising, 0.5f);
    EXPECT_LT(rising, Credits::OUTRO_RISE - 1.0f);
    // Two seconds on it stands in its place, fully shown; the second line still waits below.
    w.run_seconds(2.0);
    EXPECT_EQ(first->get_modulate().a, 1.0f);
    EXPECT_NEAR(first->get_offset(engine::Control::SIDE_TOP), first_rest, 0.5);
    // At about 4.0 s the second line has not begun, which shows that the lines start one after
    // another and not together.
    EXPECT_EQ(second->get_modulate().a, 0.0f);
    EXPECT_NEAR(second->get_offset(engine::Control::SIDE_TOP), second_rest + Credits::OUTRO_RISE, 0.01);
}
