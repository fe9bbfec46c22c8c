#pragma once
// A rising curve of endless enemy health, read from content/curves/<name>.txt:
// points "x value", one a line, x ascending. Sampling interpolates linearly
// between points and holds the end values outside them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HealthCurve {
public:
    using Point = std::pair<double, double>;

    HealthCurve() = default;
    explicit HealthCurve(std::vector<Point> points) : points_(std::move(points)) {}

    /// The content folder of the source tree (curves live in its "curves" folder).
    static std::string default_content_dir();
    /// The file a curve resource lives in: the last part of its path under
    /// content/curves ("gameplay/level/loop_health_multiplier" ->
    /// <content>/curves/loop_health_multiplier.txt).
    static std::string file_for(std::string_view resource_path, std::string_view content_dir);
    /// Reads the curve named by a resource path. A missing or broken file logs a
    /// warning and gives the flat curve (0 everywhere), so health just stops growing.
    static HealthCurve load(std::string_view resource_path, std::string_view content_dir);
    /// Parses curve text; bad lines are skipped with a warning naming `source` and the line.
    /// Points out of order make the whole curve flat (with a warning).
    static HealthCurve parse(std::string_view text, std::string_view source);

    double sample(double x) const;
    const std::vector<Point>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

private:
    std::vector<Point> points_;
};
