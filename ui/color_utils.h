#pragma once
// Colour operations of the palette and the drawing code. Everything is
// constexpr so the palette is fixed at compile time and safe to read from any
// static initialiser. The maths runs in double and only the result is stored
// as float channels.

#include "engine/math/color.h"

class ColorUtils {
public:
    static constexpr double PURPLE_H = 0.75;
    static constexpr double ORANGE_H = 0.08;

    /// A darker shade with its hue turned toward purple (the default cuts value by 0.3125).
    static constexpr engine::Color darkened_hue_shift(engine::Color c, double shift = 0.25) {
        return shift_towards_purple(c, shift / 1.25, shift * 1.25, shift / 2.0);
    }
    /// A lighter shade with its hue turned toward orange.
    static constexpr engine::Color lightened_hue_shift(engine::Color c, double shift = 0.25) {
        return shift_towards_orange(c, shift / 1.25, shift * 1.25, shift / 2.0);
    }
    /// Hue turned `hue_strength` (0..1) of the short way to purple, value scaled by 1 - darken.
    static constexpr engine::Color shift_towards_purple(engine::Color c, double hue_strength = 0.5,
                                                        double darken = 0.2, double saturate = 0.0) {
        Hsv hsv = to_hsv(c);
        if (hsv.h != hsv.h) hsv.h = PURPLE_H;
        hsv.h = turn_hue(hsv.h, PURPLE_H, hue_strength);
        hsv.s = clamp01(hsv.s + saturate);
        hsv.v = clamp01(hsv.v * (1.0 - clamp01(darken)));
        return from_hsv(hsv, c.a);
    }
    /// Hue turned `hue_strength` (0..1) of the short way to orange, value closed toward 1 by `lighten`.
    static constexpr engine::Color shift_towards_orange(engine::Color c, double hue_strength = 0.5,
                                                        double lighten = 0.2, double saturate = 0.0) {
        Hsv hsv = to_hsv(c);
        if (hsv.h != hsv.h) hsv.h = ORANGE_H;
        hsv.h = turn_hue(hsv.h, ORANGE_H, hue_strength);
        hsv.s = clamp01(hsv.s + saturate);
        hsv.v = clamp01(hsv.v + lighten * (1.0 - hsv.v));
        return from_hsv(hsv, c.a);
    }
    /// A copy with alpha set to `amount`.
    static constexpr engine::Color alpha(engine::Color c, double amount) { return {c.r, c.g, c.b, float(amount)}; }
    /// A copy with saturation raised by `amount` (clamped to 0..1); hue and value kept.
    static constexpr engine::Color saturated(engine::Color c, double amount) {
        Hsv hsv = to_hsv(c);
        hsv.s = clamp01(hsv.s + amount);
        return from_hsv(hsv, c.a);
    }
    static constexpr engine::Color desaturated(engine::Color c, double amount) { return saturated(c, -amount); }
    /// a + (b - a) * strength on all four channels.
    static constexpr engine::Color mix_colors(engine::Color a, engine::Color b, double strength = 0.0) {
        return {mixf(a.r, b.r, strength), mixf(a.g, b.g, strength), mixf(a.b, b.b, strength),
                mixf(a.a, b.a, strength)};
    }
    /// Each colour channel times (1 - amount); alpha kept.
    static constexpr engine::Color darkened(engine::Color c, double amount) {
        return {float(c.r * (1.0 - amount)), float(c.g * (1.0 - amount)), float(c.b * (1.0 - amount)), c.a};
    }
    /// Each colour channel moved toward 1 by `amount` of its gap; alpha kept.
    static constexpr engine::Color lightened(engine::Color c, double amount) {
        return {float(c.r + (1.0 - c.r) * amount), float(c.g + (1.0 - c.g) * amount),
                float(c.b + (1.0 - c.b) * amount), c.a};
    }

    /// Hue in turns [0, 1), saturation and value of the HSV model. A grey has hue 0.
    struct Hsv {
        double h = 0.0;
        double s = 0.0;
        double v = 0.0;
    };
    static constexpr Hsv to_hsv(engine::Color c) {
        double r = c.r, g = c.g, b = c.b;
        double mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
        double mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        double delta = mx - mn;
        Hsv out{0.0, mx > 0.0 ? delta / mx : 0.0, mx};
        if (delta == 0.0) return out;
        double h = r == mx ? (g - b) / delta : g == mx ? 2.0 + (b - r) / delta : 4.0 + (r - g) / delta;
        h /= 6.0;
        if (h < 0.0) h += 1.0;
        out.h = h;
        return out;
    }
    static constexpr engine::Color from_hsv(Hsv hsv, float alpha = 1.0f) {
        double v = hsv.v, s = hsv.s;
        if (s == 0.0) return {float(v), float(v), float(v), alpha};
        double h = fmod_keep_sign(hsv.h * 6.0, 6.0);
        if (h < 0.0) h += 6.0;
        int i = int(h);
        double f = h - i;
        double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
        switch (i) {
            case 0: return {float(v), float(t), float(p), alpha};
            case 1: return {float(q), float(v), float(p), alpha};
            case 2: return {float(p), float(v), float(t), alpha};
            case 3: return {float(p), float(q), float(v), alpha};
            case 4: return {float(t), float(p), float(v), alpha};
            default: return {float(v), float(p), float(q), alpha};
        }
    }

private:
    static constexpr double TAU = 6.283185307179586476925286766559;

    static constexpr double clamp01(double x) { return x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x; }
    static constexpr float mixf(float a, float b, double t) { return float(a + (double(b) - a) * t); }
    // std::fmod is not constexpr before C++23; our arguments stay small.
    static constexpr double fmod_keep_sign(double x, double y) {
        double q = x / y;
        if (!(q > -9.0e18 && q < 9.0e18)) return 0.0;
        return x - y * double(static_cast<long long>(q));
    }
    // Short-way turn of hue `h` toward `target` by `strength` of the way, in turns.
    static constexpr double turn_hue(double h, double target, double strength) {
        double d = fmod_keep_sign((target - h) * TAU, TAU);
        double step = fmod_keep_sign(2.0 * d, TAU) - d;
        double out = h + step * clamp01(strength) / TAU;
        long long whole = static_cast<long long>(out);
        out -= double(whole);
        if (out < 0.0) out += 1.0;
        return out;
    }
};
