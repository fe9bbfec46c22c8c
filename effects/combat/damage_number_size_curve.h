#pragma once
// The font size of a damage number for a (scaled) damage: a piecewise linear
// curve through points read from content/curves/damage_number_size.txt.
//
// File format: one "damage size" pair per line, damage rising; blank lines and
// lines starting with '#' are skipped. A bad line is logged and skipped; a file
// with fewer than two good points gives the built-in curve.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DamageNumberSizeCurve {
public:
    using Point = std::pair<double, double>;

    /// The built-in curve (the same points the content file ships with).
    DamageNumberSizeCurve();
    explicit DamageNumberSizeCurve(std::vector<Point> points);

    /// Parses curve text; `origin` names it in warnings.
    static DamageNumberSizeCurve parse(std::string_view text, std::string_view origin);
    /// Reads a curve file; a missing or unusable file logs a warning and gives the built-in curve.
    static DamageNumberSizeCurve load(const std::string& path);
    /// content/curves/damage_number_size.txt of this build.
    static std::string default_path();
    /// The game's curve, loaded on first use.
    static const DamageNumberSizeCurve& shared();

    /// Font size at `damage`; held flat beyond the first and last points.
    double sample(double damage) const;
    const std::vector<Point>& points() const { return points_; }

private:
    std::vector<Point> points_;
};
