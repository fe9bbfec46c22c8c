/*
 * Closes configuration text with a marker line that shows the file is whole, and digests its
 * values so that a changed save is noticed. Parsing records two separate findings, lines that
 * failed and a missing end line, and leaves the verdict to the caller. The hash runs in two
 * stages: a sorted text is built from the values, then digested to hex.
 */
#include "utilities/save_system/save_file_content.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace {

// Blanks and line ends after the marker are ignored, so a file whose last line is the marker
// passes with or without a final line end. A last line of "a=; end of save" fails, because the
// character before the marker is "=".
bool ends_with_end_line(std::string_view text) {
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(0, end + 1);
    if (!body.ends_with(SaveFileContent::END_LINE)) return false;
    // The end line must be a line of its own, not the tail of a value.
    size_t start = body.size() - SaveFileContent::END_LINE.size();
    return start == 0 || body[start - 1] == '\n';
}

} // namespace

SaveFileContent SaveFileContent::parse(std::string_view text, std::string_view source_name) {
    SaveFileContent content;
    content.config = engine::ConfigText::parse(text, source_name);
    content.parse_errors = content.config.parse_errors();
    content.complete = ends_with_end_line(text);
    return content;
}

std::string SaveFileContent::to_file_text(const engine::ConfigText& config) {
    std::string text = config.to_text();
    if (!text.empty()) text += '\n';
    text += END_LINE;
    text += '\n';
    return text;
}

std::optional<std::int64_t> SaveFileContent::save_version(const engine::ConfigText& config) {
    auto kind = config.get_kind(METADATA, SAVE_VERSION_KEY);
    if (!kind) return 1;
    // A present value of another kind gives nothing rather than 1, so the caller can tell a broken
    // version from an absent one.
    if (*kind != engine::ConfigText::Kind::INT) return std::nullopt;
    return config.get_int(METADATA, SAVE_VERSION_KEY);
}

std::int64_t SaveFileContent::upgrades_version(const engine::ConfigText& config) {
    return config.get_int(METADATA, UPGRADES_VERSION_KEY, 1);
}

std::string SaveFileContent::content_hash_input(const engine::ConfigText& config, std::string_view suffix) {
    std::vector<std::string> sections = config.sections();
    std::sort(sections.begin(), sections.end());
    std::string text;
    bool first = true;
    for (const std::string& section : sections) {
        std::vector<std::string> keys = config.keys(section);
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) {
            // The hash cannot cover itself: saving computes it before this key is set, loading
            // with the key present. With save_version 3 as the one other item and suffix "x", the
            // text is "metadata:save_version:3|x".
            if (section == METADATA && key == CONTENT_HASH) continue;
            if (!first) text += '|';
            first = false;
            text += section;
            text += ':';
            text += key;
            text += ':';
            text += config.get_plain_text(section, key).value_or("");
        }
    }
    text += '|';
    text += suffix;
    return text;
}

std::string SaveFileContent::content_hash(const engine::ConfigText& config, std::string_view suffix) {
    return sha256_hex(content_hash_input(config, suffix));
}

std::string SaveFileContent::sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        engine::log_error("SaveFileContent: SHA-256 digest failed");
        return {};
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xa7 gives "a7".
        hex += HEX[digest[i] >> 4];
        hex += HEX[digest[i] & 0xf];
    }
    return hex;
}
