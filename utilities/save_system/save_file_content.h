#pragma once
// One save slot's text: the sectioned key-value text of engine::ConfigText
// followed by an end line, so a file cut short (a full disk, a copy that
// stopped half way) is told apart from a save that is merely small. The end
// line is a comment: any reader of the sectioned text skips it.
//
// Also the content hash: SHA-256 over every value, sorted by section and key,
// with a suffix of the build's own, so a save edited by hand is recognised.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/config_text.h"

class SaveFileContent {
public:
    /// The last line of every save file this game writes.
    static constexpr std::string_view END_LINE = "; end of save";
    /// What the hash of a flagged save is replaced by: not a digest, so the
    /// save fails its test again on every later load.
    static constexpr std::string_view FLAGGED_MARKER = "This save file was changed outside of this game.";
    static constexpr std::string_view METADATA = "metadata";
    static constexpr std::string_view CONTENT_HASH = "content_hash";
    static constexpr std::string_view SAVE_VERSION_KEY = "save_version";
    static constexpr std::string_view UPGRADES_VERSION_KEY = "upgrades_version";

    /// Parses a file's text (or a decoded export string).
    static SaveFileContent parse(std::string_view text, std::string_view source_name);
    /// The text written to disk: the sections in their order, then END_LINE.
    static std::string to_file_text(const engine::ConfigText& config);

    /// "save_version" of the metadata: 1 when absent, nothing when it is not a whole number.
    static std::optional<std::int64_t> save_version(const engine::ConfigText& config);
    /// "upgrades_version" of the metadata: 1 when absent or not a whole number.
    static std::int64_t upgrades_version(const engine::ConfigText& config);

    /// The content hash: items "section:key:value" sorted by section, then key
    /// (by byte value), joined by "|", then "|" and `suffix`; SHA-256 of that
    /// as 64 lower-case hex digits. "content_hash" of the metadata is left out.
    static std::string content_hash(const engine::ConfigText& config, std::string_view suffix);
    /// The text `content_hash` digests (tests and the fuzz target read it).
    static std::string content_hash_input(const engine::ConfigText& config, std::string_view suffix);
    /// SHA-256 of `bytes` as lower-case hex; empty (with an error) if the digest fails.
    static std::string sha256_hex(std::string_view bytes);

    engine::ConfigText config;
    /// The text ended with END_LINE.
    bool complete = false;
    /// Lines that did not read (each was warned about).
    int parse_errors = 0;
};
