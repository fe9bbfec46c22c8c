/*
 * Exercises loading, checking and saving of the user preferences against real files in a temporary
 * data folder. A test first redirects the global user data root, optionally writes a preferences
 * file, then loads it and looks at the values and the flag that tells whether they are fresh.
 * Saving is followed through the preferences_saved signal and by loading the file again. The
 * redirection must be in place before any file is touched.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "fakes.h"
#include "support/temp_dir.h"
#include "test_world.h"
#include "utilities/settings.h"
#include "utilities/user_preferences.h"

namespace {

// Points the global data root at a temporary folder for one test. The destructor body runs before
// the member dir is destroyed, so the root is reset while the folder still exists.
struct DataFolder {
    test_support::TempDir dir;
    DataFolder() { engine::user_files::set_user_data_root(dir.path()); }
    ~DataFolder() { engine::user_files::set_user_data_root({}); }
};

// Adds the section header, so callers pass only key=value lines. A failed ASSERT here returns from
// this helper only; the calling test goes on.
void write_prefs(const std::string& body) {
    ASSERT_TRUE(engine::user_files::write_file("user_prefs.cfg", "[user_prefs]\n" + body));
}

}  // namespace

TEST(UserPreferences, MissingFileGivesFreshDefaults) {
    DataFolder folder;
    auto [p, fresh] = UserPreferences::load_or_create("user_prefs.cfg", false);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(p->language, "");
    EXPECT_EQ(p->music_audio_level, 50);
    EXPECT_EQ(p->sfx_audio_level, 100);
    EXPECT_EQ(p->master_audio_level, 100);
    EXPECT_TRUE(p->vsync);
    EXPECT_EQ(p->window_size, (engine::Vec2{960, 540}));
    EXPECT_EQ(p->window_mode, UserPreferences::WindowMode::FULLSCREEN);
    EXPECT_EQ(p->max_fps, -1);
    EXPECT_EQ(p->window_orientation, UserPreferences::WindowOrientation::UNSET);
    EXPECT_FALSE(p->system_cursor);
    EXPECT_TRUE(p->antialiasing && p->bloom && p->shadows && p->camera_shake && p->enable_analytics);
    EXPECT_FALSE(p->speedrun_mode || p->always_show_cast_bar || p->show_marked_enemy_stats);
    EXPECT_EQ(p->damage_number_mode, DamageNumberMode::ALL);
    EXPECT_EQ(p->token_panel_state, TokenPanelState::UNSPENT);
    EXPECT_EQ(p->upgrade_tree_camera_position, (engine::Vec2{0, 0}));
    EXPECT_EQ(p->upgrade_tree_camera_zoom, (engine::Vec2{1, 1}));
    // The id is random, so only its form can be checked.
    EXPECT_TRUE(UserPreferences::is_uuid_v4(p->user_distinct_id)) << p->user_distinct_id;
    EXPECT_FALSE(engine::user_files::exists("user_prefs.cfg"));  // loading writes nothing
}

TEST(UserPreferences, DistinctIdsAreRandomVersion4) {
    std::string a = UserPreferences::new_distinct_id(), b = UserPreferences::new_distinct_id();
    EXPECT_NE(a, b);
    EXPECT_TRUE(UserPreferences::is_uuid_v4(a));
    // In the 8-4-4-4-12 layout the version digit comes after 8 + 1 + 4 + 1 = 14 characters, hence
    // index 14.
    EXPECT_EQ(a[14], '4');
}

TEST(UserPreferences, SaveAndLoadRoundTrip) {
    DataFolder folder;
    // Loaded with true, because with false speedrun_mode would come back off and the maps compared
    // at the end would differ.
    auto [p, fresh] = UserPreferences::load_or_create("user_prefs.cfg", true);
    p->language = "de";
    p->music_audio_level = 37;
    p->window_size = {1280, 720};
    p->window_mode = UserPreferences::WindowMode::MAXIMIZED;
    p->max_fps = 144;
    p->speedrun_mode = true;
    p->damage_number_mode = DamageNumberMode::STACKING;
    p->upgrade_tree_camera_position = {-150.5f, 20};
    int saved = 0;
    p->preferences_saved.connect([&] { ++saved; });
    ASSERT_TRUE(p->save());
    EXPECT_EQ(saved, 1);
    auto [q, fresh2] = UserPreferences::load_or_create("user_prefs.cfg", true);
    EXPECT_FALSE(fresh2);
    // Comparing whole maps also covers the entries this test never changed.
    EXPECT_EQ(q->to_variant_map(), p->to_variant_map());
}

TEST(UserPreferences, PartialFileKeepsDefaultsForTheRest) {
    DataFolder folder;
    // The level is written as a float, 20.0, and must still load as 20.
    write_prefs("language=\"fr\"\nmusic_audio_level=20.0\n");
    engine::LogCapture capture;
    auto [p, fresh] = UserPreferences::load_or_create("user_prefs.cfg", false);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(p->language, "fr");
    EXPECT_EQ(p->music_audio_level, 20);
    EXPECT_EQ(p->sfx_audio_level, 100);
    EXPECT_EQ(p->window_size, (engine::Vec2{960, 540}));
    EXPECT_FALSE(p->user_distinct_id.empty());
    // A key that is simply absent takes its default silently; warnings are for values that are
    // present but bad.
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
}

TEST(UserPreferences, BadValuesAreCheckedOneByOne) {
    // One bad line of preferences text and the value that must result from it.
    struct Case {
        const char* line;
        std::function<bool(const UserPreferences&)> check;
    };
    // Numbers out of range move to the nearest limit: music 250 becomes 100, not its default 50,
    // and a window of (100000, 5) becomes (16384, 64). Wrong types, unknown choices and malformed
    // ids fall back to a default or a new id instead.
    const Case cases[] = {
        {"music_audio_level=250.0", [](auto& p) { return p.music_audio_level == 100; }},
        {"sfx_audio_level=-5", [](auto& p) { return p.sfx_audio_level == 0; }},
        {"master_audio_level=\"loud\"", [](auto& p) { return p.master_audio_level == 100; }},
        {"max_fps=100000", [](auto& p) { return p.max_fps == 1000; }},
        {"max_fps=-7", [](auto& p) { return p.max_fps == -1; }},
        {"window_mode=9", [](auto& p) { return p.window_mode == UserPreferences::WindowMode::FULLSCREEN; }},
        {"damage_number_mode=-1", [](auto& p) { return p.damage_number_mode == DamageNumberMode::ALL; }},
        {"window_size=\"(100000, 5)\"", [](auto& p) { return p.window_size == engine::Vec2{16384, 64}; }},
        {"window_size=\"wide\"", [](auto& p) { return p.window_size == engine::Vec2{960, 540}; }},
        {"upgrade_tree_camera_zoom=\"(0, 1)\"", [](auto& p) { return p.upgrade_tree_camera_zoom == engine::Vec2{0.01f, 1}; }},
        {"vsync=3", [](auto& p) { return p.vsync; }},
        {"language=\"../../etc/passwd\"", [](auto& p) { return p.language.empty(); }},
        {"language=\"nl\"", [](auto& p) { return p.language.empty(); }},
        {"user_distinct_id=\"not-a-uuid\"", [](auto& p) { return UserPreferences::is_uuid_v4(p.user_distinct_id); }},
    };
    for (const Case& c : cases) {
        // A new folder per case, so no case can read the file of the one before.
        DataFolder folder;
        // Shadows default to on, so reading false proves this line was really loaded.
        write_prefs(std::string(c.line) + "\nshadows=false\n");
        engine::LogCapture capture;
        auto [p, fresh] = UserPreferences::load_or_create("user_prefs.cfg", false);
        EXPECT_FALSE(fresh) << c.line;
        EXPECT_TRUE(c.check(*p)) << c.line;
        EXPECT_FALSE(p->shadows) << c.line;  // the good line beside it still loads
        EXPECT_GE(capture.count(engine::LogLevel::WARNING), 1) << c.line;
    }
}

TEST(UserPreferences, UnreadableFileIsFresh) {
    DataFolder folder;
    ASSERT_TRUE(engine::user_files::write_file("user_prefs.cfg", "\x01\x02 garbage without a section"));
    engine::LogCapture capture;
    auto [p, fresh] = UserPreferences::load_or_create("user_prefs.cfg", false);
    // Content without the expected section counts the same as a missing file.
    EXPECT_TRUE(fresh);
    EXPECT_EQ(p->music_audio_level, 50);
}

TEST(UserPreferences, SpeedrunModeNeedsSteam) {
    DataFolder folder;
    write_prefs("speedrun_mode=true\n");
    // The same file is loaded twice and only the flag differs. The second result also shows that
    // the first load did not write the disabled value back.
    EXPECT_FALSE(UserPreferences::load_or_create("user_prefs.cfg", false).first->speedrun_mode);
    EXPECT_TRUE(UserPreferences::load_or_create("user_prefs.cfg", true).first->speedrun_mode);
}

TEST(UserPreferences, FailedSaveIsNotAnnounced) {
    DataFolder folder;
    // Built directly rather than loaded, so the path can be set to one that escapes the data
    // folder.
    auto p = std::make_shared<UserPreferences>();
    p->path = "../outside.cfg";  // refused by the data folder
    int saved = 0;
    p->preferences_saved.connect([&] { ++saved; });
    engine::LogCapture capture;
    EXPECT_FALSE(p->save());
    // Listeners hear about successful writes only.
    EXPECT_EQ(saved, 0);
}
