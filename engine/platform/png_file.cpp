/*
 * Moves pictures between Image and PNG files through libpng's simplified API, turning each failure
 * into a logged warning and a false result.
 */
#include "engine/platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>
#include "engine/core/log.h"

namespace engine {

bool PngFile::write(const std::string& path, const Image& image) {
    // libpng is not told the buffer's length, so a short one would be read past its end. Widening
    // to size_t before multiplying avoids int overflow.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        log_warning("PNG: nothing to write to " + path);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The zeros mean no conversion to 8 bits and tightly packed rows.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        log_warning("PNG: cannot write " + path + ": " + png.message);
        return false;
    }
    return true;
}

bool PngFile::read(const std::string& path, Image& out) {
    out = Image();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        log_warning("PNG: cannot read " + path + ": " + png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        // The begin call allocated read state that png_image_finish_read would otherwise release,
        // so leaving early must free it.
        png_image_free(&png);
        log_warning("PNG: unreasonable size in " + path);
        return false;
    }
    Image img(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        log_warning("PNG: broken file " + path + ": " + png.message);
        return false;
    }
    // Assigned after a complete decode, so a broken file leaves `out` empty.
    out = std::move(img);
    return true;
}

} // namespace engine
