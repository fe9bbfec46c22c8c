#pragma once
// Stable string hashes: the same value for the same bytes on every platform,
// build and run (unlike std::hash). Use them for seeds and anything stored.

#include <cstdint>
#include <string_view>

namespace engine {

/// 64-bit FNV-1a over the bytes of `text` (offset basis 0xcbf29ce484222325, prime 0x100000001b3).
constexpr uint64_t stable_hash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : text) {
        h ^= uint8_t(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace engine
