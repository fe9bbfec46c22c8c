/*
 * Works through the list in one coroutine, which _ready starts and which ends by telling the host
 * to quit. Each picture gets its scene from a factory call, so a scene is built just before its
 * capture and not kept in the list. A picture that can't be saved is passed over and the rest
 * still run.
 */
#include "sandbox/generate_images.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "sandbox/header_capsule.h"
#include "sandbox/sandbox_host.h"

ENGINE_REGISTER_CLASS(GenerateImages)

std::vector<GenerateImages::KeyArt> GenerateImages::default_images() {
    // The header capsule is the only key-art scene so far; the other pictures show it
    // too until they get scenes of their own.
    auto header = [] { return std::unique_ptr<engine::Node>(std::make_unique<HeaderCapsule>()); };
    return {
        {"header_capsule", {920, 430}, header},
        {"main_capsule", {1232, 706}, header},
        {"vertical_capsule", {1232, 1476}, header},
        {"library_hero", {3840, 1240}, header},
        {"video_splash", {1920, 1080}, header},
    };
}

GenerateImages::GenerateImages(std::vector<KeyArt> images)
    : engine::Node("GenerateImages"), images_(std::move(images)) {}

void GenerateImages::_ready() {
    // run() looks this holder up by name, so the two strings must match.
    make_child<engine::Node>("Scene");
    run_task_ = run();
}

engine::Task<> GenerateImages::run() {
    co_await engine::wait_seconds(START_DELAY);
    SandboxHost& host = SandboxHost::current();
    for (const KeyArt& image : images_) {
        engine::Node* holder = find_child("Scene", false);
        // Leaving the loop here still reaches host.quit(), so the program doesn't hang.
        if (!holder) break;
        // Counting upward relies on the children staying in place while the loop runs; immediate
        // removal would skip every second one.
        for (int i = 0; i < holder->get_child_count(); ++i) holder->get_child(i)->queue_free();
        host.set_view_size(image.size);
        if (image.make_scene) holder->add_child(image.make_scene());
        co_await engine::wait_seconds(SETTLE_DELAY);
        std::optional<std::filesystem::path> path = SandboxHost::export_path(std::string(EXPORT_FOLDER) + "/" +
                                                                             image.name + ".png");
        if (!path) continue;
        const engine::Image picture = SandboxHost::cropped(host.take_picture(image.size), image.size);
        // An empty picture counts as a failure and never reaches save_png.
        if (picture.empty() || !host.save_png(*path, picture)) {
            engine::log_warning("Key art: " + image.name + " not saved");
            continue;
        }
        ++saved_;
        engine::log_info("Saved " + path->string());
    }
    host.quit();
}
