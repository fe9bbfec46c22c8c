/*
 * Converts colours to and from HTML-style hex text, with two digits for each channel.
 */
#include "engine/math/color.h"

#include <cmath>
#include <cstdio>

namespace engine {

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::from_html(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour: "#ff8000" becomes (1, 128/255, 0,
    // 1). `out` is written only after every digit has parsed.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hex_digit(text[i * 2]), lo = hex_digit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// `buf9` must have room for 9 chars: eight digits and the NUL. Glow does not survive: 1.5 scales
// to about 382 and is clamped to ff.
void Color::to_html(char* buf9, bool with_alpha) const {
    auto to8 = [](float v) {
        long n = std::lround(v * 255.0f);
        return int(n < 0 ? 0 : n > 255 ? 255 : n);
    };
    if (with_alpha)
        std::snprintf(buf9, 9, "%02x%02x%02x%02x", to8(r), to8(g), to8(b), to8(a));
    else
        std::snprintf(buf9, 9, "%02x%02x%02x", to8(r), to8(g), to8(b));
}

} // namespace engine
