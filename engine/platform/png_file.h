#pragma once
#include <string>
#include "engine/render/image.h"

namespace engine {

/// PNG files of RGBA pictures (screenshots, golden images, icons).
class PngFile {
public:
    /// Writes 8-bit RGBA; false (with a warning) when the file cannot be written.
    static bool write(const std::string& path, const Image& image);
    /// Reads any PNG as 8-bit RGBA; false (with a warning, `out` empty) when missing or broken.
    static bool read(const std::string& path, Image& out);
};

} // namespace engine
