// The key art and particle frame exports, run headless through a host that
// hands out plain pictures (a little larger than asked, so cropping shows)
// and writes real PNG files into the test's data folder.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "engine/platform/png_file.h"
#include "foundation_services/test_world.h"
#include "sandbox/empty_sandbox.h"
#include "sandbox/generate_images.h"
#include "sandbox/header_capsule.h"
#include "sandbox/particle_animation_export_sandbox.h"
#include "sandbox/sandbox_host.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"

namespace {

// Stands in for the running program and keeps a record of what a scene asked for: each view size
// in order, the number of pictures and the number of quit requests. The tests read these to see
// when an export starts and whether it ended.
struct FakeHost : SandboxHost {
    std::vector<engine::Vec2i> views;
    int pictures = 0;
    int quits = 0;
    engine::Image take_picture(engine::Vec2i size) override {
        ++pictures;
        // A request for 92 x 43 returns 99 x 46, so a scene that saved the picture uncropped would
        // leave a file of the wrong size.
        return engine::Image(size.x + 7, size.y + 3, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    }
    bool save_png(const std::filesystem::path& path, const engine::Image& image) override {
        return engine::PngFile::write(path.string(), image);
    }
    void set_view_size(engine::Vec2i size) override { views.push_back(size); }
    void quit() override { ++quits; }
};

// Installs the fake for one test and puts the previous host back afterwards, so tests without this
// fixture do not see it. The member order matters: host has to be constructed before the
// initialiser of before passes it to install. Each test gets a new fixture, so the counters start
// at zero.
struct HostFixture : ::testing::Test {
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<SandboxHost> before = SandboxHost::install(host);
    ~HostFixture() override { SandboxHost::install(before); }

    static engine::Vec2i png_size(const std::string& relative) {
        engine::Image image;
        std::optional<std::filesystem::path> path = engine::user_files::resolve(relative);
        // A path that does not resolve or a file that cannot be read yields a default size, so the
        // comparison in the test fails instead of the helper stopping.
        if (!path || !engine::PngFile::read(path->string(), image)) return {};
        return {image.width, image.height};
    }
};

} // namespace

TEST_F(HostFixture, KeyArtSavesEachPictureCroppedToItsSizeThenQuits) {
    TestWorld world;
    engine::LogCapture log;
    std::vector<GenerateImages::KeyArt> images = {
        {"header_capsule", {92, 43}, [] { return std::unique_ptr<engine::Node>(std::make_unique<HeaderCapsule>()); }},
        {"video_splash", {48, 27}, [] { return std::unique_ptr<engine::Node>(std::make_unique<EmptySandbox>()); }},
    };
    auto* scene = world.tree->get_root()->make_child<GenerateImages>(std::move(images));
    // Stops a tenth of a second before the first picture is due: nothing has been taken, yet the
    // header scene is already in the tree and can be inspected.
    world.run_seconds(GenerateImages::START_DELAY + GenerateImages::SETTLE_DELAY - 0.1);
    EXPECT_EQ(host->pictures, 0);
    // The header capsule shows the upgrade tree without its overlay.
    auto* header = engine::object_cast<HeaderCapsule>(scene->find_child("HeaderCapsule"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->upgrade_tree(), nullptr);
    EXPECT_FALSE(header->upgrade_tree()->overlay()->visible);
    // Covers the remaining tenth, the second picture and the request to quit.
    world.run_seconds(1.0);

    EXPECT_EQ(scene->saved_images(), 2);
    // One entry per picture in list order, holding the size asked for and not the larger one the
    // host returns.
    EXPECT_EQ(host->views, (std::vector<engine::Vec2i>{{92, 43}, {48, 27}}));
    EXPECT_EQ(host->quits, 1);
    EXPECT_EQ(png_size("exports/keyart/header_capsule.png"), (engine::Vec2i{92, 43}));
    EXPECT_EQ(png_size("exports/keyart/video_splash.png"), (engine::Vec2i{48, 27}));
    EXPECT_TRUE(log.contains("Saved " + engine::user_files::resolve("exports/keyart/video_splash.png")->string(),
                             engine::LogLevel::INFO));
    // Each picture shows only its own scene.
    EXPECT_EQ(scene->find_child("HeaderCapsule"), nullptr);
}

// Compares names and sizes in order without running the scene, so a reordered, resized or added
// picture shows up here.
TEST_F(HostFixture, KeyArtListsTheFivePicturesAtTheirSizes) {
    std::vector<std::pair<std::string, engine::Vec2i>> listed;
    for (const auto& image : GenerateImages::default_images()) listed.emplace_back(image.name, image.size);
    const std::vector<std::pair<std::string, engine::Vec2i>> expected = {
        {"header_capsule", {920, 430}}, {"main_capsule", {1232, 706}}, {"vertical_capsule", {1232, 1476}},
        {"library_hero", {3840, 1240}}, {"video_splash", {1920, 1080}}};
    EXPECT_EQ(listed, expected);
}

TEST_F(HostFixture, ParticleExportSavesTwoHundredFortyNumberedFramesAfterASecond) {
    TestWorld world;
    auto* scene = world.tree->get_root()->make_child<ParticleAnimationExportSandbox>(engine::Vec2i{16, 12});
    // Creating the scene is enough to set the frame cap; no tick has run yet.
    EXPECT_EQ(world.display->max_fps, 60);
    world.run_seconds(0.9);
    EXPECT_EQ(host->pictures, 0);
    // The time now reaches 1.1 seconds plus 4 seconds for 240 frames at 60 a second. That leaves a
    // tenth of a second beyond the one second wait.
    world.run_seconds(0.2 + 240.0 / 60.0);
    EXPECT_TRUE(scene->is_done());
    EXPECT_EQ(scene->saved_frames(), 240);
    const std::vector<std::string> files = engine::user_files::list("exports/particles");
    ASSERT_EQ(files.size(), 240u);
    // Numbering starts at 1, and padding to four digits makes name order equal frame order, so the
    // first and last entries are the first and last frames.
    EXPECT_EQ(files.front(), "fireball_0001.png");
    EXPECT_EQ(files.back(), "fireball_0240.png");
    EXPECT_EQ(png_size("exports/particles/fireball_0240.png"), (engine::Vec2i{16, 12}));
}

// Uses plain TEST, so the fixture's fake is not installed and the default host answers.
TEST(SandboxHostStandIn, WithoutAProgramNothingIsSavedAndTheSceneSaysSo) {
    TestWorld world;
    engine::LogCapture log;
    auto* scene = world.tree->get_root()->make_child<ParticleAnimationExportSandbox>(engine::Vec2i{8, 8});
    // Just past the one second wait and far short of the 4 seconds a full export takes, so being
    // done here means the scene gave up early.
    world.run_seconds(1.2);
    EXPECT_TRUE(scene->is_done());
    EXPECT_EQ(scene->saved_frames(), 0);
    EXPECT_TRUE(log.contains("no renderer to take a picture with"));
    EXPECT_TRUE(engine::user_files::list("exports/particles").empty());
}
