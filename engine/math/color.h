#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

/// RGBA colour with float channels in [0, 1] (values above 1 are allowed for glow).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    /// From 0xRRGGBB.
    static constexpr Color from_rgb24(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    /// From "#rrggbb", "rrggbb", "#rrggbbaa" or "rrggbbaa". Returns false on a malformed text.
    static bool from_html(std::string_view text, Color& out);
    /// "rrggbb" (or "rrggbbaa" when with_alpha), lower case, channels rounded to nearest.
    void to_html(char* buf9, bool with_alpha = false) const;
};

} // namespace engine
