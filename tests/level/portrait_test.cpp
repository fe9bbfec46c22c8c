// A real level laid out for a portrait screen (mobile builds) beside the same
// level on a desktop: the one hidden frame and the zoom fit, the map's flip,
// the touch-sized build points, no drawn cursor; the system pointer the
// desktop cursor hides and shows; and the camera-shake preference off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "entities/build_point/build_point.h"
#include "entities/combat_kinds.h"
#include "foundation_services/test_world.h"
#include "gameplay/cursor/cursor.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/tiles/tiles.h"
#include "engine/scene/pick_area.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "utilities/settings.h"

namespace {

BuildFlags flags_for(bool mobile) {
    BuildFlags f;
    f.mobile = mobile;
    return f;
}

/// LEVEL_1 of the catalogue on a screen of `screen` pixels.
struct PlayedLevel {
    explicit PlayedLevel(bool mobile, engine::Vec2 screen = {589, 1138}, const std::string& prefs = "")
        : world(flags_for(mobile), {}, prefs) {
        register_combat_kinds();
        world.display->size = screen;
        auto made = std::make_unique<LevelPlayer>();
        made->level_type = LevelType::LEVEL_1;
        player = static_cast<LevelPlayer*>(world.tree->get_root()->add_child(std::move(made)));
        level = player->get_level();
    }
    ~PlayedLevel() {
        if (player) player->destroy();
        world.tree->flush();
    }
    double fit_for(engine::Vec2 area) const {
        const engine::Rect2 b = level->get_tiles()->get_visual_bounds();
        return std::min({double(area.x) / b.size.x, double(area.y) / b.size.y, Level::MAX_ZOOM});
    }

    TestWorld world;
    LevelPlayer* player = nullptr;
    Level* level = nullptr;
};

} // namespace

TEST(PortraitLayout, TheLevelShowsZoomedToFitAfterOneHiddenFrame) {
    PlayedLevel p(true);
    Level& level = *p.level;
    LevelCamera* camera = level.get_camera();
    ASSERT_TRUE(camera && level.get_tiles());
    EXPECT_FALSE(level.is_visible());
    p.world.run_ticks(1);
    EXPECT_TRUE(level.is_visible());
    // The narrow screen's width decides; the map turned a quarter for it.
    const double fit = p.fit_for({589, 1138});
    EXPECT_LT(fit, Level::MAX_ZOOM);
    EXPECT_NEAR(camera->zoom.x, fit, 1e-5);
    EXPECT_NEAR(level.get_tiles()->flip_rotation, std::numbers::pi / 2, 1e-6);

    // Every change of the screen's size fits again, never above MAX_ZOOM.
    p.world.display->resize_by_user({3000, 6000});
    EXPECT_NEAR(camera->zoom.x, Level::MAX_ZOOM, 1e-5);
    p.world.display->resize_by_user({400, 900});
    EXPECT_NEAR(camera->zoom.x, p.fit_for({400, 900}), 1e-5);
    // The display's own area, once it gives one, is what the map fits into.
    level.max_level_area_size = [] { return engine::Vec2{500, 300}; };
    level.zoom_to_fit();
    EXPECT_NEAR(camera->zoom.x, p.fit_for({500, 300}), 1e-5);
    level.max_level_area_size = [] { return engine::Vec2{0, 300}; };  // no area yet: left as it is
    level.zoom_to_fit();
    EXPECT_NEAR(camera->zoom.x, p.fit_for({500, 300}), 1e-5);
}

TEST(PortraitLayout, MobileAndDesktopPathsOfTheLevelsParts) {
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        PlayedLevel p(mobile);
        Level& level = *p.level;
        p.world.run_ticks(2);
        EXPECT_TRUE(level.is_visible());
        EXPECT_EQ(level.is_portrait_layout(), mobile);
        if (!mobile) {
            EXPECT_FLOAT_EQ(level.get_camera()->zoom.x, 1.0f);  // no fit in landscape
            EXPECT_FLOAT_EQ(level.get_tiles()->flip_rotation, 0.0f);
            p.world.display->resize_by_user({400, 900});
            EXPECT_FLOAT_EQ(level.get_camera()->zoom.x, 1.0f);
        }
        // Build points take a finger-sized touch area on mobile.
        ASSERT_FALSE(level.build_points.empty());
        int left = 0, right = 0;
        for (engine::ObjectId id : level.build_points) {
            auto* point = engine::object_cast<BuildPoint>(engine::object_from_id(id));
            ASSERT_TRUE(point);
            EXPECT_FLOAT_EQ(point->get_hover_area()->radius,
                            mobile ? BuildPoint::MOBILE_HOVER_RADIUS : BuildPoint::HOVER_RADIUS);
            // In portrait every list opens toward the middle of the map, whatever side is asked.
            FloatingOptionList* list = point->get_option_list();
            ASSERT_TRUE(list);
            const FloatingOptionList::Side side = list->get_forced_side(FloatingOptionList::Side::LEFT);
            const FloatingOptionList::Side toward_middle = point->get_global_position().x < 0
                                                               ? FloatingOptionList::Side::RIGHT
                                                               : FloatingOptionList::Side::LEFT;
            EXPECT_EQ(side, mobile ? toward_middle : FloatingOptionList::Side::LEFT);
            (side == FloatingOptionList::Side::LEFT ? left : right) += 1;
        }
        if (mobile) {
            EXPECT_TRUE(left > 0 && right > 0);
        }
        // No drawn cursor on a touch screen.
        Cursor* cursor = Cursor::get_active_cursor();
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->is_drawn_cursor_visible(), !mobile);
    }
}

TEST(SystemPointer, TheDrawnCursorHidesItInsideTheWindowOnly) {
    PlayedLevel p(false, {1280, 720});
    p.world.run_ticks(1);
    HeadlessDisplay& display = *p.world.display;
    EXPECT_FALSE(display.system_pointer_visible);
    display.pointer_inside_changed.emit(false);
    EXPECT_TRUE(display.system_pointer_visible);
    display.pointer_inside_changed.emit(true);
    EXPECT_FALSE(display.system_pointer_visible);
    // The system-cursor preference puts the system pointer back in place of the drawn one.
    Settings& settings = p.world.services->settings();
    settings.system_cursor_changed.emit(true);
    EXPECT_TRUE(display.system_pointer_visible);
    EXPECT_FALSE(Cursor::get_active_cursor()->is_drawn_cursor_visible());
    settings.system_cursor_changed.emit(false);
    EXPECT_FALSE(display.system_pointer_visible);
    // When the level (and its cursor) goes, the system pointer is back.
    p.player->destroy();
    p.player = nullptr;
    p.world.tree->flush();
    EXPECT_TRUE(display.system_pointer_visible);
}

TEST(CameraShake, ThePreferenceOffKeepsTheViewStill) {
    for (bool shake : {true, false}) {
        SCOPED_TRACE(shake ? "shake on" : "shake off");
        PlayedLevel p(false, {1280, 720}, std::string("camera_shake=") + (shake ? "true" : "false") + "\n");
        p.world.run_ticks(1);
        Level& level = *p.level;
        LevelCamera* camera = level.get_camera();
        const engine::Vec2 offset = camera->offset;
        const engine::Vec2 zoom = camera->zoom;
        level.shake_camera({1, 0}, 40.0f);  // what an explosion or a core hit asks for
        float moved = 0.0f, zoomed = 0.0f;
        for (int i = 0; i < 10; ++i) {
            p.world.run_ticks(1);
            moved = std::max(moved, camera->offset.distance_to(offset));
            zoomed = std::max(zoomed, camera->zoom.distance_to(zoom));
        }
        EXPECT_EQ(moved > 0.5f, shake);
        EXPECT_EQ(zoomed > 1e-4f, shake);
        p.world.run_ticks(300);
        EXPECT_LT(camera->offset.distance_to(offset), 0.1f);  // a shake settles back
    }
}
