/*
 * Gives the sandbox scenes one process-wide host to draw and save through, with a fallback that
 * only logs when none is installed. The static helpers prepare what goes to it: `cropped` trims a
 * picture and `export_path` turns a relative name into a file path whose folders exist.
 */
#include "sandbox/sandbox_host.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/user_files.h"

namespace {

/// No program around the scene (a bare test, a headless run): nothing to draw with.
class NoSandboxHost : public SandboxHost {
public:
    engine::Image take_picture(engine::Vec2i) override {
        engine::log_warning("Sandbox: no renderer to take a picture with");
        return {};
    }
    bool save_png(const std::filesystem::path& path, const engine::Image&) override {
        engine::log_warning("Sandbox: no picture writer; " + path.string() + " not saved");
        return false;
    }
    void set_view_size(engine::Vec2i) override {}
    void quit() override { engine::log_info("Sandbox: done (nothing to quit)"); }
};

std::shared_ptr<SandboxHost>& installed() {
    static std::shared_ptr<SandboxHost> host;
    return host;
}

} // namespace

SandboxHost& SandboxHost::current() {
    if (const std::shared_ptr<SandboxHost>& h = installed()) return *h;
    static NoSandboxHost none;
    return none;
}

// Moves the old host out before storing the new one, so the caller can keep it and install it
// again later.
std::shared_ptr<SandboxHost> SandboxHost::install(std::shared_ptr<SandboxHost> host) {
    std::shared_ptr<SandboxHost> old = std::move(installed());
    installed() = std::move(host);
    return old;
}

engine::Image SandboxHost::cropped(const engine::Image& image, engine::Vec2i size) {
    // Each side is limited separately: 300x100 cut to 256x256 gives 256x100.
    if (image.empty() || (image.width <= size.x && image.height <= size.y)) return image;
    const int w = std::min(image.width, size.x), h = std::min(image.height, size.y);
    engine::Image out(w, h);
    // Copies row by row, four bytes per pixel, because the rows of the two images may differ in
    // length.
    for (int y = 0; y < h; ++y) std::copy_n(image.pixel(0, y), size_t(w) * 4, out.pixel(0, y));
    return out;
}

std::optional<std::filesystem::path> SandboxHost::export_path(std::string_view relative) {
    if (!engine::user_files::ensure_user_data_root()) return std::nullopt;
    std::optional<std::filesystem::path> path = engine::user_files::resolve(relative);
    if (!path) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    // The error code is tested, not the return value, which is also false when the folders already
    // exist.
    if (ec) {
        engine::log_warning("Sandbox: cannot make " + path->parent_path().string() + ": " + ec.message());
        return std::nullopt;
    }
    return path;
}
