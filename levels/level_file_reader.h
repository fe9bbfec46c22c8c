#pragma once
// Reads one level file of content/levels/ into a LevelConfig. The format is
// described in content/levels/README.md. A bad line logs a warning naming
// the file and line and is skipped; a file without a usable level line or
// NORMAL block yields nothing.

#include <optional>
#include <string>
#include <string_view>

#include "levels/level_config.h"

class LevelFileReader {
public:
    /// Parses `text`; `source` names the file in warnings.
    static std::optional<LevelConfig> parse(std::string_view text, std::string_view source);
    /// Reads and parses the file at `path`; nothing (with a warning) when it
    /// cannot be read.
    static std::optional<LevelConfig> read_file(const std::string& path);
};
