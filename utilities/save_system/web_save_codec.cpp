/*
 * Turns save text into a pasteable export string and back. Encoding XORs the bytes with the key
 * and then applies Base64; decoding runs the two steps in reverse, and because XOR undoes itself
 * both directions share one routine. The same key is needed both ways, as a different one yields
 * other bytes rather than an error.
 */
#include "utilities/save_system/web_save_codec.h"

#include <openssl/evp.h>

#include <vector>

namespace {

bool is_base64_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string WebSaveCodec::xor_bytes(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::string WebSaveCodec::base64_encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 4 bytes need 8 + 1.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), n > 0 ? size_t(n) : 0);
}

std::optional<std::string> WebSaveCodec::base64_decode(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text is a valid encoding of no bytes, not a failure.
    if (first == std::string_view::npos) return std::string{};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // EVP_DecodeBlock is lenient about what it skips and does not undo the
    // padding; check the form here so that only proper Base64 decodes.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            // "QQ==" passes, its first "=" being at index 2 of 4; "Q===" fails at index 1.
            if (i + 2 < text.size()) return std::nullopt;  // only the last two may pad
            ++padding;
        } else if (!is_base64_char(c) || padding > 0) {
            return std::nullopt;
        }
    }
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0 || size_t(n) < padding) return std::nullopt;
    // OpenSSL counts padding as zero bytes: "QUI=" gives n = 3, less 1 leaves "AB".
    return std::string(reinterpret_cast<const char*>(out.data()), size_t(n) - padding);
}

std::string WebSaveCodec::encrypt(std::string_view text, std::string_view key) {
    return base64_encode(xor_bytes(text, key));
}

std::string WebSaveCodec::decrypt(std::string_view text, std::string_view key) {
    std::optional<std::string> bytes = base64_decode(text);
    if (!bytes) return {};
    return xor_bytes(*bytes, key);
}
