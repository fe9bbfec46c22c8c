#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "effects/damage_number_manager.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/platform/gl_backend.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "entities/enemy/centipede_boss.h"
#include "entities/enemy/slime_boss.h"
#include "entities/enemy/twin_boss.h"
#include "gameplay/damage/upgrade_values.h"
#include "sandbox/bosses_demo.h"
#include "utilities/collision_check.h"

namespace {

using namespace engine;

/// Seconds of fight before the picture is taken.
constexpr int DEMO_TICKS = 6 * 60;

/// Compares with tests/golden/<name>.png; COREHOLD_UPDATE_GOLDEN=1 writes it instead.
std::string compare_with_golden(const Image& picture, const std::string& name) {
    const auto dir = std::filesystem::path(COREHOLD_SOURCE_DIR) / "tests" / "golden";
    const std::string path = (dir / (name + ".png")).string();
    const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    if (const char* update = std::getenv("COREHOLD_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        return PngFile::write(path, picture) ? std::string() : "cannot write " + path;
    }
    Image golden;
    if (!PngFile::read(path, golden)) return "no golden " + path + " (COREHOLD_UPDATE_GOLDEN=1 makes it)";
    if (golden.width != picture.width || golden.height != picture.height) {
        PngFile::write(actual, picture);
        return "size differs; picture in " + actual;
    }
    size_t bad = 0;
    for (size_t i = 0; i < golden.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(golden.pixels[i + c]) - int(picture.pixels[i + c])));
        if (d > 8) ++bad;
    }
    if (double(bad) > double(golden.pixels.size() / 4) * 0.002) {
        PngFile::write(actual, picture);
        return std::to_string(bad) + " pixels differ; picture in " + actual;
    }
    return {};
}

struct DemoRun {
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    BossesDemo* demo = nullptr;
    DemoRun() {
        UpgradeValues::install(nullptr);
        demo = static_cast<BossesDemo*>(tree->get_root()->add_child(std::make_unique<BossesDemo>()));
        tree->run_ticks(DEMO_TICKS);
    }
    ~DemoRun() {
        tree.reset();
        detail::TaskRegistry::destroy_all();
        CollisionCheck::instance().clear();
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
    DemoRun run;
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
}

TEST(BossesDemo, ThePictureMatchesItsGolden) {
    SDL_Init(SDL_INIT_VIDEO);
    WindowOptions o;
    o.size = {640, 360};
    o.hidden = true;
    o.vsync = false;
    o.design_size = BossesDemo::DESIGN_SIZE;
    std::string error;
    std::unique_ptr<Window> window = Window::create(o, error);
    ASSERT_TRUE(window) << error;
    {
        auto gl = std::make_unique<GlBackend>();
        ASSERT_TRUE(gl->ok()) << gl->error();
        gl->set_output({640, 360}, Rect2(0, 0, 640, 360), false);
        gl->set_shader_time(0.0f);
        FreeTypeShaper shaper;
        TextureStore textures;
        TextSystem text{shaper, textures};
        ShaderRegistry shaders;
        Canvas canvas{textures, &text};
        gl->warm_up(shaders);
        RenderSettings settings;
        settings.bloom = false;
        settings.lights = false;
        gl->set_settings(settings);

        DemoRun run;
        SceneDrawer drawer;
        canvas.begin_frame(BossesDemo::DESIGN_SIZE);
        drawer.draw(*run.tree, canvas, BossesDemo::DESIGN_SIZE);
        ASSERT_TRUE(gl->render(canvas.finish(), textures));
        Image picture = gl->read_screen();
        std::string mismatch = compare_with_golden(picture, "bosses_demo");
        EXPECT_TRUE(mismatch.empty()) << mismatch;
    }
    window.reset();
    SDL_Quit();
}

}  // namespace
