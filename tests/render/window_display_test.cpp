#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/window_display.h"
#include "engine/render/recording_backend.h"
#include "foundation_services/test_world.h"
#include "sandbox/render_demo.h"
#include "support/golden_window.h"
#include "utilities/settings.h"

// The display preferences go from Settings through the program's window
// display to the renderer's switches.
TEST(WindowDisplay, DisplayPreferencesReachTheRenderer) {
    struct Case {
        const char* prefs;
        bool bloom, msaa;
    };
    const Case cases[] = {
        {"bloom=false\nantialiasing=true\n", false, true},
        {"bloom=true\nantialiasing=false\n", true, false},
    };
    for (const Case& c : cases) {
        test_support::GoldenWindow golden(RenderDemo::DESIGN_SIZE);
        ASSERT_NE(golden.window(), nullptr) << golden.error();
        auto renderer = std::make_shared<engine::RecordingBackend>();
        auto display = std::make_shared<WindowDisplay>(*golden.window(), renderer);
        ServicesConfig config;
        config.display = display;
        // Windowed, so the shared test window is left as it was.
        TestWorld world(BuildFlags{}, std::move(config), std::string(c.prefs) + "window_mode=1\n");
        EXPECT_EQ(renderer->settings().bloom, c.bloom) << c.prefs;
        EXPECT_EQ(renderer->settings().msaa, c.msaa) << c.prefs;

        // A change from the settings menu reaches it too, and leaves the other switches.
        Settings& s = world.services->settings();
        s.user_prefs->bloom = !c.bloom;
        s.apply_bloom();
        EXPECT_EQ(renderer->settings().bloom, !c.bloom);
        EXPECT_EQ(renderer->settings().msaa, c.msaa);
        display->set_shadows(false);
        EXPECT_FALSE(renderer->settings().shadows);

        // Once the renderer is gone a late preference changes nothing and does not crash.
        renderer.reset();
        s.apply_bloom();
    }
}

// Full screen covers the display even where no window manager does it, and
// leaving it brings back the windowed size, also one asked for meanwhile.
TEST(WindowDisplay, FullScreenCoversTheDisplayAndWindowedSizeComesBack) {
    test_support::GoldenWindow golden(RenderDemo::DESIGN_SIZE);
    engine::Window* w = golden.window();
    ASSERT_NE(w, nullptr) << golden.error();
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    w->set_size({800, 450});
    w->set_mode(engine::WindowMode::FULLSCREEN);
    w->pump_events();
    EXPECT_EQ(w->mode(), engine::WindowMode::FULLSCREEN);
    EXPECT_EQ(w->size(), engine::Vec2i(bounds.w, bounds.h));
    EXPECT_EQ(w->drawable_size(), w->size());

    w->set_mode(engine::WindowMode::WINDOWED);
    w->pump_events();
    EXPECT_EQ(w->mode(), engine::WindowMode::WINDOWED);
    EXPECT_EQ(w->size(), engine::Vec2i(800, 450));

    w->set_mode(engine::WindowMode::FULLSCREEN);
    w->set_size({1024, 576});  // kept for the way back
    w->set_mode(engine::WindowMode::WINDOWED);
    w->pump_events();
    EXPECT_EQ(w->size(), engine::Vec2i(1024, 576));
}

// The system pointer over the real window follows what the game asks.
TEST(WindowDisplay, HidesAndShowsTheSystemPointer) {
    test_support::GoldenWindow golden(RenderDemo::DESIGN_SIZE);
    ASSERT_NE(golden.window(), nullptr) << golden.error();
    WindowDisplay display(*golden.window(), std::weak_ptr<engine::RenderBackend>());
    display.set_system_pointer_visible(false);
    EXPECT_FALSE(display.is_system_pointer_visible());
    display.set_system_pointer_visible(true);
    EXPECT_TRUE(display.is_system_pointer_visible());
}
