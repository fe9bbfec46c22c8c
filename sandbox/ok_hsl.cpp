/*
 * Converts a colour to hue, saturation and lightness on a perceptual scale and back. from_color
 * goes from gamma-coded to linear RGB, then to OKLab, and rates the chroma against the sRGB edge
 * for that hue and lightness; to_color takes the same steps backwards. Both rely on get_cs for
 * that edge, and their saturation formulas are inverses, so changing one side alone breaks the
 * round trip.
 */
#include "sandbox/ok_hsl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// After Björn Ottosson's published definition of OKLab and OK-HSL (MIT licence).
namespace {

struct Lab {
    double L, a, b;
};
struct Rgb {
    double r, g, b;
};
struct Lc {
    double L, C;
};

// The matrices below work on linear light, so the sRGB curve is undone first; 0.5 becomes about
// 0.214.
double to_linear(double x) { return x > 0.04045 ? std::pow((x + 0.055) / 1.055, 2.4) : x / 12.92; }
double from_linear(double x) { return x > 0.0031308 ? 1.055 * std::pow(x, 1.0 / 2.4) - 0.055 : 12.92 * x; }

Lab linear_srgb_to_oklab(Rgb c) {
    const double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
    const double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
    const double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb oklab_to_linear_srgb(Lab c) {
    const double l_ = c.L + 0.3963377774 * c.a + 0.2158037573 * c.b;
    const double m_ = c.L - 0.1055613458 * c.a - 0.0638541728 * c.b;
    const double s_ = c.L - 0.0894841775 * c.a - 1.2914855480 * c.b;
    // Cubing undoes the cube root taken in linear_srgb_to_oklab.
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

// The largest saturation (C / L) of the hue (a, b) inside sRGB: a polynomial
// guess refined by one Halley step.
double compute_max_saturation(double a, double b) {
    // Expects (a, b) of unit length. Each branch loads the polynomial for the channel that reaches
    // zero first, and as wl, wm, ws that channel's row of the matrix in oklab_to_linear_srgb; the
    // copies must stay equal.
    double k0, k1, k2, k3, k4, wl, wm, ws;
    if (-1.88170328 * a - 0.80936493 * b > 1) {  // red goes below zero first
        k0 = 1.19086277; k1 = 1.76576728; k2 = 0.59662641; k3 = 0.75515197; k4 = 0.56771245;
        wl = 4.0767416621; wm = -3.3077115913; ws = 0.2309699292;
    } else if (1.81444104 * a - 1.19445276 * b > 1) {  // green
        k0 = 0.73956515; k1 = -0.45954404; k2 = 0.08285427; k3 = 0.12541070; k4 = 0.14503204;
        wl = -1.2684380046; wm = 2.6097574011; ws = -0.3413193965;
    } else {  // blue
        k0 = 1.35733652; k1 = -0.00915799; k2 = -1.15130210; k3 = -0.50559606; k4 = 0.00692167;
        wl = -0.0041960863; wm = -0.7034186147; ws = 1.7076147010;
    }
    double S = k0 + k1 * a + k2 * b + k3 * a * a + k4 * a * b;
    const double k_l = 0.3963377774 * a + 0.2158037573 * b;
    const double k_m = -0.1055613458 * a - 0.0638541728 * b;
    const double k_s = -0.0894841775 * a - 1.2914855480 * b;
    const double l_ = 1 + S * k_l, m_ = 1 + S * k_m, s_ = 1 + S * k_s;
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    const double l_dS = 3 * k_l * l_ * l_, m_dS = 3 * k_m * m_ * m_, s_dS = 3 * k_s * s_ * s_;
    const double l_dS2 = 6 * k_l * k_l * l_, m_dS2 = 6 * k_m * k_m * m_, s_dS2 = 6 * k_s * k_s * s_;
    // f is the chosen channel's linear value at lightness 1 and saturation S, f1 and f2 its
    // derivatives by S. The edge lies where f is 0.
    const double f = wl * l + wm * m + ws * s;
    const double f1 = wl * l_dS + wm * m_dS + ws * s_dS;
    const double f2 = wl * l_dS2 + wm * m_dS2 + ws * s_dS2;
    return S - f * f1 / (f1 * f1 - 0.5 * f * f2);
}

Lc find_cusp(double a, double b) {
    const double S_cusp = compute_max_saturation(a, b);
    const Rgb at_max = oklab_to_linear_srgb({1, S_cusp * a, S_cusp * b});
    // At a fixed saturation linear RGB grows with the cube of L, so this scales the largest
    // channel to exactly 1: a maximum of 8 gives L 0.5.
    const double L_cusp = std::cbrt(1.0 / std::max({at_max.r, at_max.g, at_max.b}));
    return {L_cusp, L_cusp * S_cusp};
}

// Where the line from (L0, 0) towards (L1, C1) leaves sRGB, as a fraction t of the way.
double find_gamut_intersection(double a, double b, double L1, double C1, double L0, Lc cusp) {
    // Below the cusp the edge is treated as a straight line from black. With the cusp at L 0.6, C
    // 0.2 and L0 = L1 = 0.3, C1 = 1, t is 0.2 * 0.3 / 0.6 = 0.1.
    if ((L1 - L0) * cusp.C - (cusp.L - L0) * C1 <= 0) return cusp.C * L0 / (C1 * cusp.L + cusp.C * (L0 - L1));
    // Above the cusp the straight line to white is only a first guess, which one Halley step then
    // corrects.
    double t = cusp.C * (L0 - 1) / (C1 * (cusp.L - 1) + cusp.C * (L0 - L1));
    const double dL = L1 - L0, dC = C1;
    const double k_l = 0.3963377774 * a + 0.2158037573 * b;
    const double k_m = -0.1055613458 * a - 0.0638541728 * b;
    const double k_s = -0.0894841775 * a - 1.2914855480 * b;
    const double l_dt = dL + dC * k_l, m_dt = dL + dC * k_m, s_dt = dL + dC * k_s;
    const double L = L0 * (1 - t) + t * L1, C = t * C1;
    const double l_ = L + C * k_l, m_ = L + C * k_m, s_ = L + C * k_s;
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    const double ldt = 3 * l_dt * l_ * l_, mdt = 3 * m_dt * m_ * m_, sdt = 3 * s_dt * s_ * s_;
    const double ldt2 = 6 * l_dt * l_dt * l_, mdt2 = 6 * m_dt * m_dt * m_, sdt2 = 6 * s_dt * s_dt * s_;
    auto step = [&](double wl, double wm, double ws) {
        const double v = wl * l + wm * m + ws * s - 1;
        const double v1 = wl * ldt + wm * mdt + ws * sdt;
        const double v2 = wl * ldt2 + wm * mdt2 + ws * sdt2;
        const double u = v1 / (v1 * v1 - 0.5 * v * v2);
        // A negative u means no usable crossing for this channel; the huge value keeps it from
        // winning the minimum.
        return u >= 0 ? -v * u : std::numeric_limits<double>::max();
    };
    t += std::min({step(4.0767416621, -3.3077115913, 0.2309699292), step(-1.2684380046, 2.6097574011, -0.3413193965),
                   step(-0.0041960863, -0.7034186147, 1.7076147010)});
    return t;
}

// This K3 makes toe map 0 to 0 and 1 to 1, and toe_inv is its exact inverse.
constexpr double K1 = 0.206, K2 = 0.03, K3 = (1 + K1) / (1 + K2);
double toe(double x) { return 0.5 * (K3 * x - K1 + std::sqrt((K3 * x - K1) * (K3 * x - K1) + 4 * K2 * K3 * x)); }
double toe_inv(double x) { return (x * x + K1 * x) / (K3 * (x + K2)); }

// Chromas at one hue and lightness: C_0 sets the slope of chroma over saturation at grey, C_mid
// belongs to saturation 0.8 and C_max to saturation 1.
struct Cs {
    double C_0, C_mid, C_max;
};

// L must lie strictly between 0 and 1, since k divides by a value that is 0 at both ends; both
// callers return early for those.
Cs get_cs(double L, double a_, double b_) {
    const Lc cusp = find_cusp(a_, b_);
    // With a level line and C1 = 1, the fraction t is itself the largest chroma.
    const double C_max = find_gamut_intersection(a_, b_, L, 1, L, cusp);
    const double S_max = cusp.C / cusp.L, T_max = cusp.C / (1 - cusp.L);
    // Ratio of the real edge to the plain triangle; it is 1 up to the cusp.
    const double k = C_max / std::min(L * S_max, (1 - L) * T_max);
    const double S_mid = 0.11516993 + 1 / (7.44778970 + 4.15901240 * b_ +
                                           a_ * (-2.19557347 + 1.75198401 * b_ +
                                                 a_ * (-2.13704948 - 10.02301043 * b_ +
                                                       a_ * (-4.24894561 + 5.38770819 * b_ + 4.69891013 * a_))));
    const double T_mid = 0.11239642 + 1 / (1.61320320 - 0.68124379 * b_ +
                                           a_ * (0.40370612 + 0.90148123 * b_ +
                                                 a_ * (-0.27087943 + 0.61223990 * b_ +
                                                       a_ * (0.00299215 - 0.45399568 * b_ - 0.14661872 * a_))));
    const double ca = L * S_mid, cb = (1 - L) * T_mid;
    // A soft minimum that rounds the triangle's corner: two equal limits of 0.1 give about 0.084
    // before the factor 0.9 * k.
    const double C_mid = 0.9 * k * std::sqrt(std::sqrt(1 / (1 / (ca * ca * ca * ca) + 1 / (cb * cb * cb * cb))));
    const double c0a = L * 0.4, c0b = (1 - L) * 0.8;
    const double C_0 = std::sqrt(1 / (1 / (c0a * c0a) + 1 / (c0b * c0b)));
    return {C_0, C_mid, C_max};
}

// MID_INV must remain 1 / MID.
constexpr double MID = 0.8, MID_INV = 1.25;

} // namespace

OkHsl OkHsl::from_color(engine::Color color) {
    const Lab lab = linear_srgb_to_oklab({to_linear(color.r), to_linear(color.g), to_linear(color.b)});
    const double C = std::sqrt(lab.a * lab.a + lab.b * lab.b);
    OkHsl out;
    out.l = toe(lab.L);
    // Greys, black and white have no hue (the matrices leave greys a few millionths off); saturation 0.
    if (C < 1e-6 || lab.L <= 1e-9 || lab.L >= 1 - 1e-9) return out;
    const double a_ = lab.a / C, b_ = lab.b / C;
    // Negating both arguments and adding 0.5 brings the angle into 0 to 1, matching the cos and
    // sin in to_color: a_ = 0, b_ = 1 gives 0.25.
    out.h = 0.5 + 0.5 * std::atan2(-lab.b, -lab.a) / std::numbers::pi;
    const Cs cs = get_cs(lab.L, a_, b_);
    if (C < cs.C_mid) {
        const double k_1 = MID * cs.C_0, k_2 = 1 - k_1 / cs.C_mid;
        out.s = C / (k_1 + k_2 * C) * MID;
    } else {
        const double k_0 = cs.C_mid;
        // Chosen so that both curves meet at C_mid with the same slope, which avoids a visible
        // kink at saturation 0.8.
        const double k_1 = (1 - MID) * cs.C_mid * cs.C_mid * MID_INV * MID_INV / cs.C_0;
        const double k_2 = 1 - k_1 / (cs.C_max - cs.C_mid);
        const double t = (C - k_0) / (k_1 + k_2 * (C - k_0));
        out.s = MID + (1 - MID) * t;
    }
    // The edge is approximate, so a fully saturated colour can land slightly above 1.
    out.s = std::clamp(out.s, 0.0, 1.0);
    return out;
}

engine::Color OkHsl::to_color(float alpha) const {
    // Hue needs no clamp because cos and sin repeat: 1.25 acts as 0.25.
    const double light = std::clamp(l, 0.0, 1.0), sat = std::clamp(s, 0.0, 1.0);
    if (light >= 1.0) return {1.0f, 1.0f, 1.0f, alpha};
    if (light <= 0.0) return {0.0f, 0.0f, 0.0f, alpha};
    const double a_ = std::cos(2 * std::numbers::pi * h), b_ = std::sin(2 * std::numbers::pi * h);
    const double L = toe_inv(light);
    double C = 0.0;
    if (sat > 0.0) {
        const Cs cs = get_cs(L, a_, b_);
        // Solves the matching formula in from_color for C: saturation 0.4 gives t 0.5, and t = 1
        // would give C_mid.
        if (sat < MID) {
            const double t = MID_INV * sat;
            const double k_1 = MID * cs.C_0, k_2 = 1 - k_1 / cs.C_mid;
            C = t * k_1 / (1 - k_2 * t);
        } else {
            const double t = (sat - MID) / (1 - MID);
            const double k_0 = cs.C_mid;
            const double k_1 = (1 - MID) * cs.C_mid * cs.C_mid * MID_INV * MID_INV / cs.C_0;
            const double k_2 = 1 - k_1 / (cs.C_max - cs.C_mid);
            C = k_0 + t * k_1 / (1 - k_2 * t);
        }
    }
    const Rgb rgb = oklab_to_linear_srgb({L, C * a_, C * b_});
    // Channels that fall just outside the gamut are pulled back into 0 to 1.
    auto channel = [](double x) { return float(std::clamp(from_linear(std::max(x, 0.0)), 0.0, 1.0)); };
    return {channel(rgb.r), channel(rgb.g), channel(rgb.b), alpha};
}
