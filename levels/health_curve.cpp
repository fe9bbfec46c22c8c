/*
 * Loads a health curve from a text file and samples it. load reduces the resource path to a bare
 * name, reads the matching file and hands its text to parse, which collects points in strictly
 * rising x; sample then interpolates between neighbours. Every failure on the way ends in an empty
 * curve, which samples as 0, so callers need no error path.
 */
#include "levels/health_curve.h"
#include "engine/io/content_folder.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/core/text_util.h"
#include "engine/io/user_files.h"
#include "levels/prop_value.h"

namespace {
using engine::text::trim;

void warn(std::string_view source, int line, std::string_view what) {
    char buf[512];
    // The precision arguments bound the string views, which need not end in a null; a message
    // beyond the buffer is cut short.
    std::snprintf(buf, sizeof buf, "Curve %.*s line %d: %.*s", int(source.size()), source.data(), line,
                  int(what.size()), what.data());
    engine::log_warning(buf);
}
} // namespace

std::string HealthCurve::default_content_dir() { return engine::ContentFolder::text(); }

std::string HealthCurve::file_for(std::string_view resource_path, std::string_view content_dir) {
    std::string_view name = resource_path;
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string path(content_dir);
    path += "/curves/";
    path += name;
    path += ".txt";
    return path;
}

HealthCurve HealthCurve::load(std::string_view resource_path, std::string_view content_dir) {
    std::string_view name = resource_path;
    // Only the part after the last slash is checked and used, so folders in the path are ignored;
    // a path ending in a slash leaves an empty name and is refused.
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // Only plain names: a path from a level file must not walk out of the curve folder.
    bool plain = !name.empty() && name.find("..") == std::string_view::npos;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) plain = false;
    if (!plain) {
        engine::log_warning("Curve name '" + std::string(resource_path) + "' is not a plain name; health will not grow");
        return {};
    }
    std::string file = file_for(resource_path, content_dir);
    std::optional<std::string> text = engine::user_files::read_file_at(file);
    if (!text) {
        engine::log_warning("Curve file " + file + " not found; health will not grow");
        return {};
    }
    HealthCurve curve = parse(*text, file);
    if (curve.empty()) engine::log_warning("Curve file " + file + " has no points; health will not grow");
    return curve;
}

HealthCurve HealthCurve::parse(std::string_view text, std::string_view source) {
    std::vector<Point> points;
    engine::text::LineReader lines(text);
    while (auto next = lines.next()) {
        const int line_number = lines.line_number();
        std::string_view line = *next;
        // Everything from the hash on is a comment, so a line holding only a comment is skipped
        // without a warning.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        auto gap = line.find_first_of(" \t");
        if (gap == std::string_view::npos) {
            warn(source, line_number, "expected 'x value'");
            continue;
        }
        auto x = parse_real(trim(line.substr(0, gap)));
        auto v = parse_real(trim(line.substr(gap)));
        if (!x || !v || !std::isfinite(*x) || !std::isfinite(*v)) {
            warn(source, line_number, "expected two numbers");
            continue;
        }
        // Equal x is refused as well. Returning here also drops the points already read, whereas a
        // malformed line costs only itself.
        if (!points.empty() && *x <= points.back().first) {
            warn(source, line_number, "x must rise from line to line; curve ignored");
            return {};
        }
        points.emplace_back(*x, *v);
    }
    return HealthCurve(std::move(points));
}

// Needs points in ascending x; parse ensures that, and the constructor leaves it to its caller.
double HealthCurve::sample(double x) const {
    if (points_.empty()) return 0.0;
    // Written as a negation so that NaN also ends here and takes the first value.
    if (!(x > points_.front().first)) return points_.front().second;
    if (x >= points_.back().first) return points_.back().second;
    for (size_t i = 1; i < points_.size(); ++i) {
        const auto& [x1, v1] = points_[i];
        // The first point at or beyond x closes the segment, and x is already past the point
        // before it, so the divisor below is above zero.
        if (x <= x1) {
            const auto& [x0, v0] = points_[i - 1];
            // Between (1, 1.0) and (5, 3.0), x = 2 gives 1 + 2 * 1 / 4 = 1.5.
            return v0 + (v1 - v0) * (x - x0) / (x1 - x0);
        }
    }
    return points_.back().second;
}
