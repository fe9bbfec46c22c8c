/*
 * Builds a small scene around the fireball effect and records it frame by frame from a coroutine.
 * `_ready` creates the nodes before it starts `run`, which waits out the delay, starts the effect
 * and asks the current host for each picture. A missing path, an empty picture or a failed save
 * ends the recording early.
 */
#include "sandbox/particle_animation_export_sandbox.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "engine/scene/scene_tree.h"
#include "sandbox/fireball_particles.h"
#include "sandbox/sandbox_host.h"
#include "utilities/display.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(ParticleAnimationExportSandbox)

ParticleAnimationExportSandbox::ParticleAnimationExportSandbox(engine::Vec2i texture_size)
    : engine::Node2D("ParticleAnimationExportSandbox"), texture_size_(texture_size) {}

std::string ParticleAnimationExportSandbox::frame_file_name(int frame) {
    char buf[32];
    // Four zero-padded digits keep the files in frame order when sorted by name: 7 becomes
    // "fireball_0007.png", ahead of "fireball_0010.png".
    std::snprintf(buf, sizeof buf, "fireball_%04d.png", frame);
    return buf;
}

void ParticleAnimationExportSandbox::_ready() {
    if (Services* s = Services::current()) s->display().set_max_fps(MAX_FPS);
    // The texture node: what is drawn inside it is the picture; the effect sits a little
    // below its centre so the rising embers stay inside.
    auto* texture = make_child<engine::Node2D>("Texture");
    auto* particles = texture->make_child<FireballParticles>();
    particles->set_position({texture_size_.x * 0.5f, texture_size_.y * 0.62f});
    run_task_ = run();
}

engine::Task<> ParticleAnimationExportSandbox::run() {
    co_await engine::wait_seconds(START_DELAY);
    if (auto* particles = engine::object_cast<FireballParticles>(find_child("FireballParticles"))) particles->start();
    SandboxHost& host = SandboxHost::current();
    for (int frame = 1; frame <= FRAME_COUNT; ++frame) {
        // Waiting first lets the scene move on before every picture; without it the loop would
        // save the same moment over and over.
        co_await engine::next_frame();
        const std::string relative = std::string(EXPORT_FOLDER) + "/" + frame_file_name(frame);
        std::optional<std::filesystem::path> path = SandboxHost::export_path(relative);
        if (!path) break;
        const engine::Image picture = SandboxHost::cropped(host.take_picture(texture_size_), texture_size_);
        if (picture.empty() || !host.save_png(*path, picture)) {
            engine::log_warning("Particle export: frame " + std::to_string(frame) + " not saved; stopping");
            break;
        }
        ++saved_;
    }
    // Set after an early stop as well, so it takes `saved_` to tell whether all the frames were
    // written.
    done_ = true;
    if (saved_ > 0)
        engine::log_info("Saved " + std::to_string(saved_) + " frames to " +
                         (engine::user_files::user_data_root() / EXPORT_FOLDER).string());
}
