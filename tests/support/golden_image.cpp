/*
 * Compares a picture with its stored golden channel by channel, and counts coarse colours so a
 * test can tell a drawn scene from a bare background. When the sizes or too many pixels differ,
 * the picture is saved in the system temp folder and the message names that file.
 */
#include "support/golden_image.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include "engine/platform/png_file.h"

namespace test_support {

GoldenResult compare_with_golden(const engine::Image& picture, const std::string& name, int tolerance,
                                 double max_bad_fraction) {
    const std::filesystem::path dir = std::filesystem::path(COREHOLD_SOURCE_DIR) / "tests" / "golden";
    const std::string path = (dir / (name + ".png")).string();
    const std::string actual_path = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    const char* update = std::getenv("COREHOLD_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the golden. The function then returns before any comparison,
    // so the result depends on the write alone.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(dir);
        if (!engine::PngFile::write(path, picture)) return {false, "cannot write " + path};
        return {true, "golden written: " + path};
    }
    engine::Image golden;
    if (!engine::PngFile::read(path, golden))
        return {false, "no golden " + path + " (run with COREHOLD_UPDATE_GOLDEN=1 to make it)"};
    // The loop below indexes both pixel arrays by the golden's length, so the sizes must match
    // first.
    if (golden.width != picture.width || golden.height != picture.height) {
        engine::PngFile::write(actual_path, picture);
        return {false, "size differs from " + path + "; picture in " + actual_path};
    }
    size_t bad = 0;
    int worst = 0;
    for (size_t i = 0; i < golden.pixels.size(); i += 4) {
        int d = 0;
        // A pixel's difference is its largest channel difference, alpha included, not the sum.
        // With tolerance 8, channels off by 8, 8, 8 and 0 pass, while a single channel off by 9
        // makes the pixel bad.
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(golden.pixels[i + c]) - int(picture.pixels[i + c])));
        worst = std::max(worst, d);
        if (d > tolerance) ++bad;
    }
    const size_t total = golden.pixels.size() / 4;
    // At the default 0.002, a 640x360 picture of 230400 pixels has a limit of 460.8: 460 bad
    // pixels pass and 461 fail.
    if (double(bad) > double(total) * max_bad_fraction) {
        engine::PngFile::write(actual_path, picture);
        return {false, std::to_string(bad) + " of " + std::to_string(total) + " pixels differ (worst " +
                           std::to_string(worst) + "); picture in " + actual_path};
    }
    return {true, {}};
}

size_t distinct_colours(const engine::Image& picture) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) {
            const std::uint8_t* p = &picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            // Dropping 3 bits leaves 32 levels a channel, and alpha is ignored. Reds 200 and 207
            // both become 25, but 208 becomes 26.
            seen.insert((std::uint32_t(p[0] >> 3) << 10) | (std::uint32_t(p[1] >> 3) << 5) | std::uint32_t(p[2] >> 3));
        }
    return seen.size();
}

} // namespace test_support
