/*
 * Maps damage to a font size by straight lines between points ordered by damage. The shared curve
 * is loaded once from the content folder: the file is read, parsed line by line, and replaced by
 * built-in points if it is missing or yields fewer than two good ones. Each curve is therefore
 * built with at least two points, which sampling relies on.
 */
#include "effects/combat/damage_number_size_curve.h"
#include "engine/io/content_folder.h"

#include <charconv>
#include <cmath>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/core/text_util.h"
#include "engine/io/user_files.h"

namespace {

std::vector<DamageNumberSizeCurve::Point> builtin_points() {
    return {{0, 22}, {10, 26}, {100, 32}, {1000, 42}, {10000, 54}, {100000, 66}, {1000000, 78}};
}

using engine::text::trim;

bool parse_real(std::string_view s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end check rejects "12px". It
    // does accept "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

DamageNumberSizeCurve::DamageNumberSizeCurve() : points_(builtin_points()) {}

DamageNumberSizeCurve::DamageNumberSizeCurve(std::vector<Point> points) : points_(std::move(points)) {
    // Only the count is checked here. Rising order is checked in parse, so a caller that passes
    // points directly must supply them sorted.
    if (points_.size() < 2) points_ = builtin_points();
}

DamageNumberSizeCurve DamageNumberSizeCurve::parse(std::string_view text, std::string_view origin) {
    std::vector<Point> points;
    engine::text::LineReader lines(text);
    while (auto next = lines.next()) {
        const int line_number = lines.line_number();
        std::string_view line = trim(*next);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first blank and trims the rest, so extra blanks are fine, while "10 26 5"
        // leaves "26 5", which fails to parse.
        size_t space = line.find_first_of(" \t");
        double damage = 0.0, size = 0.0;
        bool ok = space != std::string_view::npos && parse_real(trim(line.substr(0, space)), damage) &&
                  parse_real(trim(line.substr(space + 1)), size) && size > 0.0;
        // Compared with the last accepted point: after 100, a line for 100 or 50 is dropped. This
        // keeps the divisor in sample above zero.
        if (ok && !points.empty() && damage <= points.back().first) ok = false;
        if (!ok) {
            engine::log_warning(std::string(origin) + ":" + std::to_string(line_number) +
                                ": expected \"damage size\" with damage rising and size above 0; line skipped");
            continue;
        }
        points.emplace_back(damage, size);
    }
    if (points.size() < 2) {
        engine::log_warning(std::string(origin) + ": fewer than two points; using the built-in damage number sizes");
        return DamageNumberSizeCurve();
    }
    return DamageNumberSizeCurve(std::move(points));
}

DamageNumberSizeCurve DamageNumberSizeCurve::load(const std::string& path) {
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) {
        engine::log_warning("damage number sizes: cannot read " + path + "; using the built-in curve");
        return DamageNumberSizeCurve();
    }
    return parse(*text, path);
}

std::string DamageNumberSizeCurve::default_path() {
    return engine::ContentFolder::text() + "/curves/damage_number_size.txt";
}

const DamageNumberSizeCurve& DamageNumberSizeCurve::shared() {
    // Loaded on the first call and kept for the rest of the run, so later edits to the file are
    // not picked up.
    static const DamageNumberSizeCurve curve = load(default_path());
    return curve;
}

double DamageNumberSizeCurve::sample(double damage) const {
    // NaN and both infinities get the first point's size, as does damage at or below that point.
    if (!std::isfinite(damage) || damage <= points_.front().first) return points_.front().second;
    if (damage >= points_.back().first) return points_.back().second;
    for (size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        // The first point at or above the damage closes its segment. On the built-in curve, damage
        // 55 lies between (10, 26) and (100, 32): 26 + 6 * 45 / 90 = 29.
        if (damage <= b.first) return a.second + (b.second - a.second) * (damage - a.first) / (b.first - a.first);
    }
    return points_.back().second;
}
