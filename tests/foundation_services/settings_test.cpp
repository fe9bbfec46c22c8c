/*
 * Follows preferences from their source to their effect: language, frame cap, audio, window and
 * rendering settings. Most tests prepare a fake display, Steam binding or audio output and perhaps
 * a preferences text, build a TestWorld, and check what start-up applied. Others change a field of
 * user_prefs and call the matching apply method, since assigning the field alone has no effect
 * outside it. The window manager tests go the other way, from the display back into the
 * preferences. Whatever start-up reads has to be set on the fakes before the world is built.
 */
#include <gtest/gtest.h>

#include "effects/audio.h"
#include "fakes.h"
#include "test_world.h"
#include "utilities/settings.h"
#include "utilities/window_manager.h"

namespace {

// The caller keeps its own shared pointer to the same output, so it can inspect the buses after
// the world has set them.
ServicesConfig with_audio(std::shared_ptr<FakeAudioOutput> audio) {
    ServicesConfig c;
    c.audio_output = std::move(audio);
    return c;
}

}  // namespace

TEST(Settings, LanguageFromSteam) {
    // The two languages the fake Steam reports, for its interface and for the game, and the code
    // the settings must choose.
    struct Case {
        const char* ui;
        const char* game;
        const char* expected;
    };
    // The interface language wins if it is known: latam gives es although german is known too.
    // Otherwise the game language decides, and if both are unknown the result is en.
    const Case cases[] = {
        {"latam", "german", "es"},
        {"klingon", "german", "de"},
        {"klingon", "vulcan", "en"},
        {"schinese", "german", "zh_CN"},
    };
    for (const Case& c : cases) {
        ServicesConfig config;
        config.steam_binding = [&] { return std::make_unique<FakeSteam>(c.ui, c.game); };
        TestWorld world(BuildFlags{}, std::move(config));
        EXPECT_EQ(world.services->settings().user_prefs->language, c.expected) << c.ui << "/" << c.game;
        // The choice must reach the translation as well as the preferences.
        EXPECT_EQ(world.translation.language(), c.expected);
    }
}

TEST(Settings, LanguageFromTheSystemLocale) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // An exact match is not needed: pt_PT takes the Brazilian text, zh_SG the simplified and zh_HK
    // the traditional Chinese. Languages without a translation and an empty locale give en.
    const Case cases[] = {{"pt_PT", "pt_BR"}, {"zh_SG", "zh_CN"}, {"nl_NL", "en"}, {"zh_HK", "zh_TW"},
                          {"de_AT", "de"},    {"ja_JP", "ja"},    {"pt_BR", "pt_BR"}, {"", "en"}};
    for (const Case& c : cases) EXPECT_EQ(Settings::get_default_language_from_os(c.locale), c.expected) << c.locale;

    // A web build still takes "ja" from the locale, though web does not offer it.
    auto display = std::make_shared<HeadlessDisplay>();
    display->locale = "ja_JP";
    ServicesConfig config;
    config.display = display;
    BuildFlags web;
    web.web = true;
    TestWorld world(web, std::move(config));
    Settings& s = world.services->settings();
    EXPECT_EQ(s.user_prefs->language, "ja");
    // A current language missing from the offered list reports index 0 instead of an invalid
    // index.
    EXPECT_EQ(s.get_current_language_index(), 0);
    EXPECT_EQ(s.get_available_languages().size(), 8u);
}

TEST(Settings, ChosenLanguageIsAnnouncedAtStart) {
    // The third argument is the text of the saved preferences, so the stored language is used
    // rather than one picked from Steam or the locale.
    TestWorld pw(BuildFlags{}, ServicesConfig{}, "language=\"fr\"\n");
    Settings& s = pw.services->settings();
    EXPECT_EQ(s.user_prefs->language, "fr");
    EXPECT_EQ(s.get_current_language_index(), 7);
    std::string heard;
    // Connected after the world has started, so only the apply_language call below can fill heard.
    s.language_changed.connect([&](const std::string& l) { heard = l; });
    s.user_prefs->language = "ru";
    s.apply_language();
    EXPECT_EQ(heard, "ru");
}

TEST(Settings, FrameCapRules) {
    struct Case {
        // Empty when the screen's refresh rate is unknown.
        std::optional<double> refresh;
        int expected_cap;
    };
    // The cap is the highest step that does not exceed the refresh rate, without rounding: 165
    // gives 144, and 59.94 just misses 60 and gives 30. A rate below the lowest step, such as 24,
    // gives 0, while an unknown rate gives 60.
    const Case cases[] = {{144, 144}, {165, 144}, {75, 60}, {59.94, 30}, {360, 240}, {24, 0}, {std::nullopt, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(Settings::max_fps_for_refresh_rate(c.refresh), c.expected_cap)
            << (c.refresh ? *c.refresh : -1.0);

    struct Interp {
        int max_fps;
        bool interpolation;
        int option_index;
    };
    // Caps of 30 and 60 draw without interpolation; the others here, 0 included, turn it on. 75 is
    // not one of the offered steps, so it shares index 6 with 0.
    const Interp interps[] = {{60, false, 1}, {30, false, 0}, {90, true, 2}, {144, true, 4}, {0, true, 6}, {75, true, 6}};
    for (const Interp& c : interps) {
        TestWorld world;
        Settings& s = world.services->settings();
        s.user_prefs->max_fps = c.max_fps;
        // The preference was changed after start-up, so it has to be applied by hand.
        s.apply_max_fps();
        EXPECT_EQ(world.display->max_fps, c.max_fps);
        EXPECT_EQ(world.display->physics_interpolation, c.interpolation) << c.max_fps;
        EXPECT_EQ(s.get_selected_max_fps_option(), c.option_index) << c.max_fps;
    }

    // Chosen at start from the screen, then kept in the preferences.
    auto display = std::make_shared<HeadlessDisplay>();
    display->refresh_rate = 165;
    ServicesConfig config;
    config.display = display;
    TestWorld world(BuildFlags{}, std::move(config));
    // The preference starts out as -1, meaning not chosen yet; start-up replaces it with the cap
    // for 165 Hz.
    EXPECT_EQ(world.services->settings().user_prefs->max_fps, 144);
    EXPECT_EQ(display->max_fps, 144);
}

TEST(Settings, AudioLevelsBecomeBusDecibels) {
    auto audio = std::make_shared<FakeAudioOutput>();
    TestWorld pw(BuildFlags{}, with_audio(audio), "music_audio_level=0.0\nsfx_audio_level=50.0\nmaster_audio_level=25.0\n");
    // Level 0 has no finite decibel value, so the bus is muted and its volume is set to -80 dB.
    EXPECT_TRUE(audio->bus("Music").mute);
    EXPECT_FLOAT_EQ(audio->bus("Music").volume_db, -80.0f);
    EXPECT_FALSE(audio->bus("SFX").mute);
    // Levels are percentages turned into decibels as 20 * log10(level / 100): 50 gives about -6.02
    // and 25 about -12.04.
    EXPECT_NEAR(audio->bus("SFX").volume_db, -6.0206f, 1e-3);
    EXPECT_NEAR(audio->bus("Master").volume_db, -12.0412f, 1e-3);
    // None of the three levels may touch this bus.
    EXPECT_FLOAT_EQ(audio->bus("SideChainer").volume_db, 0.0f);
}

TEST(Settings, WindowModeAndSize) {
    struct Case {
        // The number as stored in the file, not the enum, because the case goes through loading.
        int mode;
        bool start_fullscreen;
        BuildFlags flags;
        bool android;
        bool fullscreen_after;
        int set_size_calls;
    };
    BuildFlags web;
    web.web = true;
    BuildFlags mobile;
    mobile.mobile = true;
    // Two rules combine here: the mode may switch full screen on or off, and the size is applied
    // only if the display is then windowed. That is why MAXIMIZED resizes when started from a
    // window but not from full screen.
    const Case cases[] = {
        {0, false, {}, false, true, 0},    // FULLSCREEN: no resize while full screen
        {1, true, {}, false, false, 1},    // WINDOWED: windowed, then sized
        {2, true, {}, false, true, 0},     // MAXIMIZED leaves the mode as it is
        {2, false, {}, false, false, 1},
        {1, false, web, false, false, 0},  // web builds never resize
        {1, false, mobile, true, true, 0}, // Android: always full screen
    };
    for (const Case& c : cases) {
        auto display = std::make_shared<HeadlessDisplay>();
        display->fullscreen = c.start_fullscreen;
        display->android = c.android;
        ServicesConfig config;
        config.display = display;
        TestWorld pw(c.flags, std::move(config), "window_mode=" + std::to_string(c.mode) + "\nwindow_size=\"(1280, 720)\"\n");
        EXPECT_EQ(display->fullscreen, c.fullscreen_after) << c.mode;
        // Counting calls also catches a resize that happens to set the same size, or one that is
        // done twice.
        EXPECT_EQ(display->set_size_calls, c.set_size_calls) << c.mode;
        if (c.set_size_calls) {
            EXPECT_EQ(display->size, (engine::Vec2{1280, 720}));
        }
    }
}

TEST(Settings, MobileBuildsForceSomePreferencesOff) {
    ServicesConfig config;
    // Steam is present on purpose. Without it speedrun_mode would already be dropped while
    // loading, and the mobile rule would go untested.
    config.steam_binding = [] { return std::make_unique<FakeSteam>("english", "english"); };
    BuildFlags mobile;
    mobile.mobile = true;
    TestWorld pw(mobile, std::move(config), "speedrun_mode=true\nshow_marked_enemy_stats=true\nantialiasing=true\n");
    Settings& s = pw.services->settings();
    EXPECT_FALSE(s.user_prefs->speedrun_mode);
    EXPECT_FALSE(s.user_prefs->show_marked_enemy_stats);
    // The preference itself survives; only its effect on the display is held back on mobile.
    EXPECT_TRUE(s.user_prefs->antialiasing);
    EXPECT_EQ(pw.display->msaa_2d, 0);  // the HIGH preset's flag, but no multisampling on mobile
    EXPECT_TRUE(s.GRAPHICS_PRESETS(UserPreferences::GraphicsPreset::HIGH).antialiasing);
    EXPECT_FALSE(s.GRAPHICS_PRESETS(UserPreferences::GraphicsPreset::LOW).bloom);
}

TEST(Settings, DesktopAppliesRenderingPreferences) {
    // Bloom and vsync are on by default, so false here shows that the stored values reached the
    // display.
    TestWorld pw(BuildFlags{}, ServicesConfig{}, "antialiasing=true\nbloom=false\nvsync=false\n");
    EXPECT_EQ(pw.display->msaa_2d, 2);
    EXPECT_FALSE(pw.display->glow);
    EXPECT_FALSE(pw.display->vsync);
    // Start-up also replaces the UNSET orientation with a definite one.
    EXPECT_EQ(pw.services->settings().user_prefs->window_orientation,
              UserPreferences::WindowOrientation::PORTRAIT);
}

TEST(Settings, CrashReporterKnowsTheUser) {
    TestWorld world;
    Settings& s = world.services->settings();
    const CrashReporter& r = world.services->crash_reporter();
    EXPECT_EQ(r.user().id, s.user_prefs->user_distinct_id);
    EXPECT_EQ(r.user().ip_address, "0.0.0.0");
    // The context may be absent, so this must stop the test before the pointer is used.
    ASSERT_NE(r.context("user"), nullptr);
    EXPECT_EQ(r.context("user")->get("id", {}).to_string(), s.user_prefs->user_distinct_id);
    // No preferences text was given, so the world started without a file.
    EXPECT_TRUE(s.is_fresh_user_prefs);
}

TEST(Settings, SignalsCarryTheNewValue) {
    TestWorld world;
    Settings& s = world.services->settings();
    std::vector<std::string> heard;
    // Both handlers append to one list, so the final comparison checks order and count as well as
    // the values.
    s.shadows_changed.connect([&](const bool& v) { heard.push_back(std::string("shadows ") + (v ? "on" : "off")); });
    s.damage_number_mode_changed.connect([&](const DamageNumberMode& m) { heard.push_back("dn " + std::to_string(int(m))); });
    s.user_prefs->shadows = false;
    s.apply_shadows();
    s.user_prefs->damage_number_mode = DamageNumberMode::NONE;
    s.apply_damage_number_mode();
    EXPECT_EQ(heard, (std::vector<std::string>{"shadows off", "dn 0"}));
}

TEST(WindowManager, SettledFullScreenSizeIsSavedOnce) {
    TestWorld world;
    Settings& s = world.services->settings();
    int saves = 0;
    s.user_prefs->preferences_saved.connect([&] { ++saves; });
    world.display->fullscreen = true;
    world.display->resize_by_user({1000, 600});
    // Each resize restarts the wait. The last comes 0.2 s in; 0.2 s after it nothing is saved yet,
    // and 0.3 s after it the save has happened. A timer counting from the first resize would
    // already have saved by then.
    world.run_seconds(0.1);
    world.display->resize_by_user({1100, 650});
    world.run_seconds(0.1);
    world.display->resize_by_user({1920, 1080});
    world.run_seconds(0.2);
    EXPECT_EQ(saves, 0);
    world.run_seconds(0.1);
    EXPECT_EQ(saves, 1);
    // Only the final size is kept, not the two passed through on the way.
    EXPECT_EQ(s.user_prefs->window_size, (engine::Vec2{1920, 1080}));
    EXPECT_TRUE(engine::user_files::exists("user_prefs.cfg"));

    world.display->fullscreen = false;
    world.display->resize_by_user({800, 600});
    world.run_seconds(1.0);
    EXPECT_EQ(saves, 1);  // a window that is not full screen changes nothing
}

TEST(WindowManager, PortraitAndCentring) {
    struct Case {
        bool release, web, mobile;
        bool portrait;
        int centred;
    };
    // Only release builds outside the web centre the window, once. Portrait follows the mobile
    // flag, even though the window below is taller than wide in each case.
    const Case cases[] = {
        {true, false, false, false, 1},
        {true, true, false, false, 0},
        {false, false, false, false, 0},
        {true, false, true, true, 1},
    };
    for (const Case& c : cases) {
        BuildFlags f;
        f.release = c.release;
        f.web = c.web;
        f.mobile = c.mobile;
        auto display = std::make_shared<HeadlessDisplay>();
        display->size = {400, 1000};  // tall window: portrait depends on the build only
        ServicesConfig config;
        config.display = display;
        TestWorld world(f, std::move(config));
        WindowManager& wm = world.services->window_manager();
        EXPECT_EQ(wm.is_portrait(), c.portrait);
        EXPECT_EQ(display->center_calls, c.centred);
        // Width divided by height: 400 / 1000.
        EXPECT_DOUBLE_EQ(wm.get_aspect_ratio(), 0.4);
    }
}

TEST(WindowManager, UpdatePrefsCopiesTheWindow) {
    TestWorld world;
    // A reference to the live preferences, so the changes made by update_prefs show up here
    // directly.
    auto& p = *world.services->settings().user_prefs;
    world.display->fullscreen = false;
    world.display->maximized = true;
    world.display->size = {1366, 768};
    world.services->window_manager().update_prefs();
    EXPECT_EQ(p.window_mode, UserPreferences::WindowMode::MAXIMIZED);
    EXPECT_EQ(p.window_size, (engine::Vec2{1366, 768}));
    world.display->maximized = false;
    world.services->window_manager().update_prefs();
    // Neither full screen nor maximized is what counts as windowed.
    EXPECT_EQ(p.window_mode, UserPreferences::WindowMode::WINDOWED);
}

TEST(WindowManager, WindowedSizeIsRememberedWhenTheGameCloses) {
    struct Case {
        bool fullscreen, maximized;
        engine::Vec2 size;
        bool saved;
    };
    // Full screen and maximized sizes are not remembered, as they are not sizes the player gave a
    // normal window.
    const Case cases[] = {
        {false, false, {1280, 720}, true},
        {false, false, {960, 540}, false},  // unchanged: nothing to write
        {true, false, {1920, 1080}, false},
        {false, true, {1366, 768}, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Settings& s = world.services->settings();
        int saves = 0;
        s.user_prefs->preferences_saved.connect([&] { ++saves; });
        world.display->fullscreen = c.fullscreen;
        world.display->maximized = c.maximized;
        world.display->size = c.size;
        // The result tells whether a save took place, and must agree with the number of signals.
        EXPECT_EQ(world.services->window_manager().remember_windowed_size(), c.saved) << c.size.x;
        EXPECT_EQ(saves, c.saved ? 1 : 0);
        // When nothing is saved, the default size has to stay in the preferences untouched.
        EXPECT_EQ(s.user_prefs->window_size, (c.saved ? c.size : engine::Vec2{960, 540}));
        if (c.saved) {  // the next start reads that size
            auto [loaded, fresh] = UserPreferences::load_or_create(s.user_prefs->path, false);
            EXPECT_FALSE(fresh);
            EXPECT_EQ(loaded->window_size, c.size);
        }
    }
}
