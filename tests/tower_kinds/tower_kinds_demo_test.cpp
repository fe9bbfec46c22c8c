// The tower kinds scene: every kind fires at the wave, a seed replays the
// same fight, and the picture matches its golden.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "effects/combat/damage_number_manager.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/fire_tower/fire_tower_ball.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_component.h"
#include "sandbox/tower_kinds_demo.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "support/upgrade_context.h"

namespace {

using namespace engine;

/// Seconds of fight before the picture is taken.
// Just after a lightning discharge, so its bolt shows at full width.
constexpr int DEMO_TICKS = 9 * 60 + 24;

// Builds the scene, plays the whole fight inside its constructor and keeps the results for the
// tests to read. The hit handlers capture this object's address, so it must stay where it was
// built; the unique_ptr members and the declared destructor rule out both copying and moving.
struct DemoRun {
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    // Built from the tree, so it has to be declared after it: members are initialised in
    // declaration order.
    std::unique_ptr<test_support::UpgradeContext> context = std::make_unique<test_support::UpgradeContext>(*tree);
    // Borrowed: the tree's root owns the node, so the pointer dangles once the tree is reset.
    TowerKindsDemo* demo = nullptr;
    /// Hits and statuses each tower announced, in placement order.
    std::vector<int> announced;
    // A sum over ticks, not a number of distinct balls: one ball that stays a child of the demo
    // for ten ticks adds ten.
    int fireballs_seen = 0;

    /// `drawn`: the fight runs as it does on screen (its looks too), not as a headless run.
    explicit DemoRun(bool drawn = false) {
        if (drawn) tree->note_drawn();
        // The upgrades are bought before the demo enters the tree, so they are in place when its
        // first tick runs.
        TowerKindsDemo::buy_demo_upgrades(context->table());
        demo = static_cast<TowerKindsDemo*>(tree->get_root()->add_child(std::make_unique<TowerKindsDemo>()));
        const std::vector<Tower*> towers = demo->get_towers();
        // Sized before any handler is connected, since each handler writes to its own index
        // without a bounds check.
        announced.assign(towers.size(), 0);
        for (size_t i = 0; i < towers.size(); ++i)
            if (towers[i])
                towers[i]->hit_enemy.connect(
                    [this, i](Enemy*, std::shared_ptr<DamageEntity>, std::shared_ptr<StatusEntity>) { ++announced[i]; },
                    demo);
        for (int t = 0; t < DEMO_TICKS; ++t) {
            // Stepping one tick at a time lets the loop look at the demo's children after each
            // one; a single long run would miss balls that come and go in between.
            tree->run_ticks(1);
            for (const auto& child : demo->children())
                fireballs_seen += engine::object_cast<FireTowerBall>(child.get()) != nullptr;
        }
    }
    ~DemoRun() {
        // The reverse of construction: the context refers to the tree and goes first. Both are
        // reset by hand because members would otherwise be destroyed after this body, and so after
        // the task registry had been emptied.
        context.reset();
        tree.reset();
        detail::TaskRegistry::destroy_all();
    }
    /// Where every enemy stands and how hurt it is, as text.
    std::string fingerprint() const {
        std::string out;
        for (const auto& child : demo->children())
            if (auto* e = engine::object_cast<Enemy>(child.get())) {
                char buf[96];
                // Values are rounded to two decimals, so a drift that stays below the rounding
                // does not show. The lines follow child order, which makes a changed order count
                // as a difference too.
                std::snprintf(buf, sizeof buf, "%d %.2f %.2f %.2f\n", e->spawn_index, e->get_position().x,
                              e->get_position().y, e->health_component->get_health());
                out += buf;
            }
        return out;
    }
};

TEST(TowerKindsDemo, EveryKindFiresAtTheWave) {
    DemoRun run(true);  // numbers are made only where they are seen
    const std::vector<Tower*> towers = run.demo->get_towers();
    // Fatal, because the loop below is only meaningful when every placement has its tower.
    ASSERT_EQ(towers.size(), TowerKindsDemo::placements().size());
    for (size_t i = 0; i < towers.size(); ++i) {
        ASSERT_TRUE(towers[i]) << i;
        SCOPED_TRACE(std::string(tower_type_name(towers[i]->type)));
        // A bank is judged by the damage its component has added up rather than by its
        // announcements; the other kinds need at least three.
        if (towers[i]->type == TowerType::BANK)
            EXPECT_GT(towers[i]->get_damage_component()->get_total_damage(), 0.0) << "its tripwire hits";
        else
            EXPECT_GT(run.announced[i], 2);
    }
    EXPECT_GT(run.fireballs_seen, 0) << "the light-enchanted fire tower throws fireballs";
    EXPECT_GT(run.demo->spawned(), 10);
    EXPECT_GT(run.demo->get_damage_numbers()->active_count(), 5);
}

TEST(TowerKindsDemo, TheSameSeedReplaysTheSameFight) {
    // The temporary run dies at the end of this statement, so each fight is torn down, task
    // registry included, before the next is built.
    const std::string first = DemoRun().fingerprint();
    const std::string second = DemoRun().fingerprint();
    // Without this, two fights with no enemies left would compare equal as empty strings and prove
    // nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(DemoRun(true).fingerprint(), first) << "drawn or not, the fight is the same";
}

TEST(TowerKindsDemo, ThePictureMatchesItsGolden) {
    test_support::GoldenWindow golden(TowerKindsDemo::DESIGN_SIZE);
    ASSERT_TRUE(golden.window()) << golden.error();
    // Created after the window has been checked, and destroyed before it, since locals go in
    // reverse order.
    auto gl = std::make_unique<GlBackend>();
    ASSERT_TRUE(gl->ok()) << gl->error();
    test_support::GoldenWindow::prepare(*gl);
    FreeTypeShaper shaper;
    TextureStore textures;
    TextSystem text{shaper, textures};
    ShaderRegistry shaders;
    Canvas canvas{textures, &text};
    gl->warm_up(shaders);
    RenderSettings settings;
    // Bloom and lights are switched off before anything is rendered, so the golden holds neither
    // of them.
    settings.bloom = false;
    settings.lights = false;
    gl->set_settings(settings);

    DemoRun run(true);
    SceneDrawer drawer;
    canvas.begin_frame(TowerKindsDemo::DESIGN_SIZE);
    drawer.draw(*run.tree, canvas, TowerKindsDemo::DESIGN_SIZE);
    ASSERT_TRUE(gl->render(canvas.finish(), textures));
    // Read back after the render has succeeded; the width check that follows keeps an empty image
    // from reaching the comparison.
    Image picture = gl->read_screen();
    ASSERT_GT(picture.width, 0);
    test_support::GoldenResult r = test_support::compare_with_golden(picture, "tower_kinds_demo");
    EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
