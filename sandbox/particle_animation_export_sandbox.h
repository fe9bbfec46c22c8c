#pragma once
// ParticleAnimationExportSandbox, a sandbox scene: renders the fireball
// particle effect into numbered pictures for an animation. It caps the frame
// rate at 60, starts the effect after 1.0 s, then on each of the next 240
// frames saves the picture of its `Texture` node as "fireball_0001.png" ...
// "fireball_0240.png" in exports/particles/ of the per-user data folder (the
// game's resource folder is read-only content).

#include <string>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class ParticleAnimationExportSandbox : public engine::Node2D {
    ENGINE_CLASS(ParticleAnimationExportSandbox, engine::Node2D)

public:
    static constexpr int FRAME_COUNT = 240;
    static constexpr int MAX_FPS = 60;
    static constexpr double START_DELAY = 1.0;
    static constexpr const char* EXPORT_FOLDER = "exports/particles";

    /// `texture_size` is the picture's size in pixels (a test hook may make it small).
    explicit ParticleAnimationExportSandbox(engine::Vec2i texture_size = {256, 256});

    /// "fireball_0001.png" for frame 1.
    static std::string frame_file_name(int frame);
    /// Frames saved so far.
    int saved_frames() const { return saved_; }
    bool is_done() const { return done_; }

protected:
    void _ready() override;

private:
    engine::Task<> run();

    engine::Vec2i texture_size_;
    int saved_ = 0;
    bool done_ = false;
    engine::Task<> run_task_;
};
