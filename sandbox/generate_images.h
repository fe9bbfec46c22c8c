#pragma once
// GenerateImages, a sandbox scene: renders the promotional key art and then
// ends the program. After 1.0 s, for each image in turn it clears its scene
// holder, sets the view to the image's size (content scaling off), adds the
// image's scene, waits 0.3 s, takes the picture, crops it to the size and
// saves it as "<name>.png" in exports/keyart/ of the per-user data folder
// (the game's resource folder is read-only content), logging "Saved <path>".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

class GenerateImages : public engine::Node {
    ENGINE_CLASS(GenerateImages, engine::Node)

public:
    static constexpr double START_DELAY = 1.0;
    static constexpr double SETTLE_DELAY = 0.3;
    static constexpr const char* EXPORT_FOLDER = "exports/keyart";

    struct KeyArt {
        std::string name;
        engine::Vec2i size;
        /// The scene the picture shows.
        std::function<std::unique_ptr<engine::Node>()> make_scene;
    };
    /// header_capsule 920 x 430, main_capsule 1232 x 706, vertical_capsule 1232 x 1476,
    /// library_hero 3840 x 1240 and video_splash 1920 x 1080.
    static std::vector<KeyArt> default_images();

    /// `images` replaces the list (tests render small pictures).
    explicit GenerateImages(std::vector<KeyArt> images = default_images());

    const std::vector<KeyArt>& images() const { return images_; }
    /// Pictures saved so far.
    int saved_images() const { return saved_; }

protected:
    void _ready() override;

private:
    engine::Task<> run();

    std::vector<KeyArt> images_;
    int saved_ = 0;
    engine::Task<> run_task_;
};
