#pragma once
// The scramble of the web save export string: the text's bytes XORed with a
// repeating key, then Base64 (RFC 4648, standard alphabet, "=" padding, one
// line). Not encryption: it keeps a pasted string from being edited casually.

#include <optional>
#include <string>
#include <string_view>

class WebSaveCodec {
public:
    /// Byte i of `bytes` XOR byte (i mod key length) of `key`; an empty key changes nothing.
    static std::string xor_bytes(std::string_view bytes, std::string_view key);
    static std::string base64_encode(std::string_view bytes);
    /// The bytes of a Base64 text; nothing when it is not strict Base64.
    /// Blanks and line breaks around the text (as a paste brings) are ignored.
    static std::optional<std::string> base64_decode(std::string_view text);

    /// xor_bytes, then Base64.
    static std::string encrypt(std::string_view text, std::string_view key);
    /// The inverse of encrypt; empty for a text that is not Base64.
    static std::string decrypt(std::string_view text, std::string_view key);
};
