// The display laid out in views of many sizes: it fills each one (the layout
// scaled by how often its own size fits, its corners on the view's), keeps
// its boxes inside the view and apart, puts the gem wallet above the start
// button, follows a change of the view, and in portrait gives the map the
// area between its top and bottom strips to fit into.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/rect2.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/gem_stash/gem_stash_look.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/tiles/tiles.h"
#include "hud_fixture.h"
#include "ui/hud/boss_health_bar.h"
#include "ui/hud/start_wave_button.h"
#include "ui/hud/tower_stats.h"
#include "utilities/router.h"

namespace {

using engine::Control;
using engine::Rect2;
using engine::Vec2;
using hud_test::HudFixture;

/// Where `c` is drawn, in view units.
Rect2 on_view(const engine::GuiRoot& gui, const Control& c) {
    const engine::Transform2D t = gui.canvas_to_viewport(&c) * c.get_global_transform();
    const Vec2 a = t.xform({0, 0});
    const Vec2 b = t.xform(c.get_size());
    return {a, b - a};
}

bool overlap(const Rect2& a, const Rect2& b) {
    const float e = 0.5f;  // touching edges are apart
    return a.position.x < b.end().x - e && b.position.x < a.end().x - e && a.position.y < b.end().y - e &&
           b.position.y < a.end().y - e;
}

bool inside(const Rect2& r, Vec2 view) {
    const float e = 0.5f;
    return r.position.x >= -e && r.position.y >= -e && r.end().x <= view.x + e && r.end().y <= view.y + e;
}

/// A level a moment into its boss wave with a tower in the stats panel, in a view of `view`.
struct BusyLevel {
    BusyLevel(Vec2 view, bool portrait, BuildFlags flags = {})
        : h(hud_test::boss_wave_row(), portrait, flags, portrait ? hud_test::TALL_ROUTE : hud_test::WIDE_ROUTE) {
        h.gui->set_viewport_size(view);
        hud_test::buy_display_upgrades(h.f);
        Level& level = h.start();
        auto tower = ArrowTower::Scene::instantiate();
        const engine::Vec2i cell = portrait ? engine::Vec2i{1, 3} : engine::Vec2i{4, 1};
        tower->set_position(level.to_local(level.get_tiles()->to_global((cell.to_vec2() + Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE)));
        tower->coords = cell;
        auto* placed = static_cast<ArrowTower*>(level.add_child(std::move(tower)));
        level._on_start_wave_button_pressed();
        h.f.seconds(1.0);
        hud().get_tower_stats()->appear(*placed);
        h.f.seconds(1.0);
        h.gui->update_layout();
    }
    LevelHud& hud() { return *h.hud.get(); }
    Level& level() { return *h.f.level; }
    Rect2 box(const char* name) {
        Control* c = hud().get_named(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? on_view(*h.gui, *c) : Rect2{};
    }
    Vec2 stash_on_view() {
        GemStash* stash = level().get_gem_stash();
        return hud().offset + stash->get_look()->get_position() * hud().get_display_scale();
    }
    /// The wallet's counter, drawn centred under the stash: a few digits, a font size tall.
    Rect2 counter_on_view() {
        const float k = hud().get_display_scale();
        const float font = hud().is_portrait_layout() ? 66.0f : 48.0f;
        const Vec2 top_left = level().get_gem_stash()->get_counter_offset() + Vec2{-40.0f, 70.0f};
        return {stash_on_view() + top_left * k, Vec2{80.0f, font} * k};
    }

    HudFixture h;
};

struct ViewCase {
    const char* what;
    Vec2 view;
    bool portrait;
};

}  // namespace

TEST(HudLayout, FillsEveryViewWithItsBoxesInsideAndApart) {
    // The shell's view at 16:9 (and at 16:10 and 21:9, which it letterboxes), at its tallest
    // content scale, and the shapes of 16:10 and 21:9 windows should a view follow them.
    const Vec2 design_view = Router::DESIGN_SIZE / float(Router::get_scale_for_ratio(16.0 / 9.0));
    const std::vector<ViewCase> cases = {
        {"the layout's own size", {1280, 720}, false},
        {"the game's design view", design_view, false},
        {"the design view at content scale 1.5", Router::DESIGN_SIZE / 1.5f, false},
        {"a 16:10 window's shape", {2560, 1600}, false},
        {"a 21:9 window's shape", {3414, 1440}, false},
        {"portrait, its own size", {720, 1280}, true},
        {"portrait, a phone's", {1080, 1920}, true},
        {"portrait, a wider tablet's", {1200, 1600}, true},
    };
    ASSERT_EQ(design_view, Vec2(2560, 1440));
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(int(c.view.x)) + "x" + std::to_string(int(c.view.y)));
        BusyLevel b(c.view, c.portrait);
        LevelHud& hud = b.hud();
        const Vec2 layout = c.portrait ? LevelHud::PORTRAIT_LAYOUT_SIZE : LevelHud::LANDSCAPE_LAYOUT_SIZE;
        const float k = std::min(c.view.x / layout.x, c.view.y / layout.y);
        EXPECT_NEAR(hud.get_display_scale(), k, 1e-5);

        // The layout's area is the view, corner to corner.
        const Rect2 screen = b.box("Screen");
        EXPECT_NEAR(screen.position.x, 0.0f, 0.01f);
        EXPECT_NEAR(screen.position.y, 0.0f, 0.01f);
        EXPECT_NEAR(screen.size.x, c.view.x, 0.05f);
        EXPECT_NEAR(screen.size.y, c.view.y, 0.05f);

        // The start button and the menu sit on their corners, a scaled margin in.
        const float margin = LevelHud::SCREEN_MARGIN * k;
        const Rect2 start = b.box("StartWaveButton");
        EXPECT_NEAR(start.end().x, c.view.x - margin, 0.5f);
        EXPECT_NEAR(start.end().y, c.view.y - margin, 0.5f);
        EXPECT_NEAR(start.size.y, StartWaveButton::HEIGHT * k, 0.5f) << "the button keeps its size to the view";
        const Rect2 wave = b.box(c.portrait ? "SmallWaveLabelContainer" : "WaveLabel");
        EXPECT_NEAR(wave.position.x, margin, 0.5f);
        EXPECT_NEAR(wave.position.y, margin, 0.5f);
        if (!c.portrait) {
            EXPECT_NEAR(b.box("MenuButton").end().x, c.view.x - margin, 0.5f);
        }

        // The wallet stands where the layout puts it above the start button's right end,
        // its counter clear of the button and of the map's middle.
        const Vec2 offset = c.portrait ? LevelHud::PORTRAIT_STASH_OFFSET : LevelHud::LANDSCAPE_STASH_OFFSET;
        const Vec2 stash = b.stash_on_view();
        EXPECT_NEAR(stash.x, start.end().x + offset.x * k, 0.5f);
        EXPECT_NEAR(stash.y, start.position.y + offset.y * k, 0.5f);
        EXPECT_GT(stash.x, c.view.x * 0.75f);
        EXPECT_GT(stash.y, c.view.y * 0.5f);
        const Rect2 counter = b.counter_on_view();

        struct Named {
            const char* name;
            Rect2 rect;
        };
        std::vector<Named> boxes = {
            {"wave counter", wave},
            {"challenge panels", b.box("ChallengePanelContainer")},
            {"boss bar", b.box("BossHealthBar")},
            {"action buttons", b.box("ActionButtonsContainer")},
            {"stats panel", on_view(*b.h.gui, *static_cast<Control*>(hud.get_tower_stats()->find_child("Panel")))},
            {"start button", start},
            {"wallet counter", counter},
        };
        ASSERT_TRUE(hud.get_boss_health_bar()->is_visible());
        ASSERT_GT(hud.get_tower_stats()->get_opacity(), 0.9);
        for (const Named& n : boxes) {
            EXPECT_GT(n.rect.size.x, 0.0f) << n.name;
            EXPECT_TRUE(inside(n.rect, c.view)) << n.name << " leaves the view";
        }
        // Drawn as laid out: no other layer resets the display's transform (its challenge
        // tooltip's, the option lists'), and its tooltips are at its scale.
        b.h.f.seconds(0.1);
        EXPECT_EQ(hud_test::layers_drawn_off_the_displays_scale(*b.h.f.tree, hud), std::vector<std::string>{});
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].rect, boxes[j].rect)) << boxes[i].name << " over " << boxes[j].name;
    }
}

TEST(HudLayout, FollowsTheViewWhenItChanges) {
    BusyLevel b({1280, 720}, false);
    LevelHud& hud = b.hud();
    const Vec2 at_layout_size = b.stash_on_view();
    EXPECT_FLOAT_EQ(hud.get_display_scale(), 1.0f);
    EXPECT_NEAR(at_layout_size.x, 1150.0f, 0.01f) << "the golden picture's place";
    EXPECT_NEAR(at_layout_size.y, 466.0f, 0.01f);

    b.h.gui->set_viewport_size({2560, 1440});
    EXPECT_FLOAT_EQ(hud.get_display_scale(), 2.0f);
    EXPECT_NEAR(b.stash_on_view().x, at_layout_size.x * 2.0f, 0.5f);
    EXPECT_NEAR(b.stash_on_view().y, at_layout_size.y * 2.0f, 0.5f);
    b.h.gui->update_layout();
    EXPECT_NEAR(b.box("StartWaveButton").end().x, 2560 - 2 * LevelHud::SCREEN_MARGIN, 0.5f);

    // A wider view keeps the height's scale and spreads the corners apart.
    b.h.gui->set_viewport_size({3414, 1440});
    b.h.gui->update_layout();
    EXPECT_FLOAT_EQ(hud.get_display_scale(), 2.0f);
    EXPECT_NEAR(b.box("StartWaveButton").end().x, 3414 - 2 * LevelHud::SCREEN_MARGIN, 0.5f);
    EXPECT_NEAR(b.stash_on_view().x, 3414 - 2 * LevelHud::SCREEN_MARGIN + LevelHud::LANDSCAPE_STASH_OFFSET.x * 2, 0.5f);

    // A minimised window (no size) keeps the last layout.
    b.h.gui->set_viewport_size({0, 0});
    EXPECT_FLOAT_EQ(hud.get_display_scale(), 2.0f);
}

TEST(HudLayout, PortraitMapFitsBetweenTheTopAndBottomStrips) {
    BuildFlags mobile;
    mobile.mobile = true;
    for (Vec2 view : {Vec2{720, 1280}, Vec2{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(int(view.x)) + "x" + std::to_string(int(view.y)));
        BusyLevel b(view, true, mobile);
        Level& level = b.level();
        ASSERT_TRUE(level.is_portrait_layout());
        ASSERT_TRUE(level.max_level_area_size) << "the display gives the map its area";
        const float k = b.hud().get_display_scale();

        // The area is the view without the strips: the counters, challenges and bars above,
        // the buttons below.
        const Vec2 area = level.max_level_area_size();
        const Rect2 box = b.box("MaxLevelArea");
        EXPECT_NEAR(area.x, box.size.x, 0.5f);
        EXPECT_NEAR(area.y, box.size.y, 0.5f);
        EXPECT_NEAR(area.x, view.x - 2 * LevelHud::SCREEN_MARGIN * k, 0.5f);
        EXPECT_LT(area.y, view.y * 0.8f);
        for (const char* above : {"SmallWaveLabelContainer", "ChallengePanelContainer", "BossHealthBar"})
            EXPECT_GE(box.position.y, b.box(above).end().y - 0.5f) << above;
        for (const char* below : {"StartWaveButton", "ActionButtonsContainer"})
            EXPECT_LE(box.end().y, b.box(below).position.y + 0.5f) << below;

        // The camera fits the map into it, and again when the view changes.
        auto fit = [&level](Vec2 a) {
            const Rect2 bounds = level.get_tiles()->get_visual_bounds();
            return std::min({double(a.x) / bounds.size.x, double(a.y) / bounds.size.y, Level::MAX_ZOOM});
        };
        LevelCamera* camera = level.get_camera();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->zoom.x, fit(area), 1e-4);
        b.h.gui->set_viewport_size(view * 0.5f);
        EXPECT_NEAR(level.max_level_area_size().x, area.x * 0.5f, 0.5f);
        EXPECT_NEAR(camera->zoom.x, fit(level.max_level_area_size()), 1e-4);
    }
}
