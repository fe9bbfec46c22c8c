#pragma once
// Small UTF-8 helpers for text entry: positions count code points, storage
// is bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Byte offset of code point `column` (the end when past it).
inline size_t byte_of(std::string_view s, int column) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == column) return i;
            ++n;
        }
    }
    return s.size();
}

/// Code points in `s`.
inline int length_of(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

/// Code points [from, to) of `s`.
inline std::string slice(std::string_view s, int from, int to) {
    size_t a = byte_of(s, from), b = byte_of(s, to);
    return b > a ? std::string(s.substr(a, b - a)) : std::string();
}

/// The encoding of one code point; empty for one out of range.
inline std::string encode(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

} // namespace engine::utf8
