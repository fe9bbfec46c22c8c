#pragma once
// SandboxHost: what the picture-making sandbox scenes need of the program
// around them: the rendered picture of the scene at a given size, a PNG
// writer and a way to end the program. The program installs one over its
// renderer; tests install their own. Without one, pictures are empty and
// saving them fails with a warning, so a scene run without a window says so
// instead of writing nothing silently.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/vec2.h"
#include "engine/render/image.h"

class SandboxHost {
public:
    virtual ~SandboxHost() = default;

    /// The whole scene tree drawn now into `size` pixels with a design size of `size`
    /// (content scaling off). Empty when nothing can draw.
    virtual engine::Image take_picture(engine::Vec2i size) = 0;
    /// Writes `image` as a PNG file; false (logged) when it cannot.
    virtual bool save_png(const std::filesystem::path& path, const engine::Image& image) = 0;
    /// Shows the window's content at `size` pixels with one design unit per pixel from now
    /// on (content scaling off): layouts and cameras see that view size.
    virtual void set_view_size(engine::Vec2i size) = 0;
    /// Ends the program once the current frame is done.
    virtual void quit() = 0;

    /// The installed host, or a stand-in that logs and draws nothing.
    static SandboxHost& current();
    /// Installs `host` (null goes back to the stand-in); returns the one it replaced.
    static std::shared_ptr<SandboxHost> install(std::shared_ptr<SandboxHost> host);

    /// The top-left `size` of `image`; a smaller picture comes back as it is.
    static engine::Image cropped(const engine::Image& image, engine::Vec2i size);
    /// `relative` inside the per-user data folder, its folders made; nothing (with a
    /// warning) when the path leaves the folder or the folders cannot be made.
    static std::optional<std::filesystem::path> export_path(std::string_view relative);
};
