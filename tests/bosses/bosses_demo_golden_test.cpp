#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "effects/combat/damage_number_manager.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "entities/enemy/centipede_boss.h"
#include "entities/enemy/slime_boss.h"
#include "entities/enemy/twin_boss.h"
#include "support/golden_image.h"
#include "support/golden_window.h"
#include "sandbox/bosses_demo.h"
#include "utilities/collision_check.h"

namespace {

using namespace engine;

/// Seconds of fight before the picture is taken.
constexpr int DEMO_TICKS = 5 * 60;

struct DemoRun {
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    BossesDemo* demo = nullptr;
    /// `drawn`: the fight runs as it does on screen (its looks too), not as a headless run.
    explicit DemoRun(bool drawn = false) {
        if (drawn) tree->note_drawn();
        demo = static_cast<BossesDemo*>(tree->get_root()->add_child(std::make_unique<BossesDemo>()));
        tree->run_ticks(DEMO_TICKS);
    }
    ~DemoRun() {
        tree.reset();
        detail::TaskRegistry::destroy_all();
    }
    /// Where every enemy stands and how hurt it is, as text.
    std::string fingerprint() const {
        std::string out;
        for (const auto& child : demo->children())
            if (auto* e = dynamic_cast<Enemy*>(child.get())) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%d %.2f %.2f %.2f\n", int(e->type), e->get_position().x,
                              e->get_position().y, e->health_component->get_health());
                out += buf;
            }
        return out;
    }
};

TEST(BossesDemo, EveryBossWalksUnderFireWithDamageNumbers) {
    DemoRun run(true);  // numbers are made only where they are seen
    int slimes = 0, twins = 0, centipede = 0;
    for (const auto& child : run.demo->children()) {
        if (auto* e = dynamic_cast<Enemy*>(child.get()); e && !e->is_queued_for_deletion()) {
            slimes += dynamic_cast<SlimeBoss*>(e) != nullptr;
            twins += dynamic_cast<TwinBoss*>(e) != nullptr;
            centipede += dynamic_cast<CentipedeBoss*>(e) != nullptr;
            EXPECT_GT(e->traversed_path_length, -600.0) << "every boss walks";
        }
    }
    EXPECT_GE(slimes, 2) << "the first slime has split";
    EXPECT_EQ(twins, 2);
    EXPECT_EQ(centipede, 10);
    EXPECT_GT(run.demo->volleys_fired(), 15);
    EXPECT_GT(run.demo->get_damage_numbers()->active_count(), 5);
}

TEST(BossesDemo, TheSameSeedReplaysTheSameFight) {
    std::string first = DemoRun().fingerprint();
    std::string second = DemoRun().fingerprint();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(DemoRun(true).fingerprint(), first) << "drawn or not, the fight is the same";
}

/// The demo after its fight, drawn once with `settings` into the golden window.
Image draw_demo(const RenderSettings& settings, const std::function<void(DemoRun&, Canvas&)>& dress = {}) {
    test_support::GoldenWindow golden(BossesDemo::DESIGN_SIZE);
    EXPECT_TRUE(golden.window()) << golden.error();
    if (!golden.window()) return {};
    auto gl = std::make_unique<GlBackend>();
    EXPECT_TRUE(gl->ok()) << gl->error();
    if (!gl->ok()) return {};
    test_support::GoldenWindow::prepare(*gl);
    FreeTypeShaper shaper;
    TextureStore textures;
    TextSystem text{shaper, textures};
    ShaderRegistry shaders;
    Canvas canvas{textures, &text};
    gl->warm_up(shaders);
    gl->set_settings(settings);

    DemoRun run(true);
    if (dress) dress(run, canvas);
    SceneDrawer drawer;
    canvas.begin_frame(BossesDemo::DESIGN_SIZE);
    drawer.draw(*run.tree, canvas, BossesDemo::DESIGN_SIZE);
    EXPECT_TRUE(gl->render(canvas.finish(), textures));
    return gl->read_screen();
}

TEST(BossesDemo, ThePictureMatchesItsGolden) {
    RenderSettings settings;
    settings.bloom = false;
    settings.lights = false;
    Image picture = draw_demo(settings);
    ASSERT_GT(picture.width, 0);
    test_support::GoldenResult r = test_support::compare_with_golden(picture, "bosses_demo");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST(BossesDemo, TheLitPictureMatchesItsGolden) {
    // Glow and lights on, as the game draws by default: a warm lamp over the gunner in a dim
    // field, every boss casting a shadow away from it from its own occluder, and what the lamp
    // lights brightest glowing.
    const auto lamp_and_shadows = [](DemoRun& run, Canvas& canvas) {
        canvas.set_ambient_light(Color(0.5f, 0.52f, 0.6f, 1.0f));
        auto* lamp = run.demo->make_child<PointLight>("Lamp");
        lamp->set_position({640, 40});
        lamp->radius = 900.0f;
        lamp->color = Color(1.0f, 0.9f, 0.75f, 1.0f);
        lamp->energy = 2.0f;
    };
    Image picture = draw_demo(RenderSettings{}, lamp_and_shadows);
    ASSERT_GT(picture.width, 0);
    test_support::GoldenResult r = test_support::compare_with_golden(picture, "bosses_demo_lit");
    EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
