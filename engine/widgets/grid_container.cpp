/*
 * Places children row by row in cells whose sizes come from the children's minimums. measure()
 * gathers the minimum and the expand flag of each column and row; get_minimum_size() adds these up
 * with the separations, while _sort_children() first shares out the spare space and then fits each
 * child into its cell. Both work from the same child list and the same measure(), so the size
 * asked for matches the layout made.
 */
#include "engine/widgets/grid_container.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_CLASS(GridContainer)

void GridContainer::set_columns(int columns) {
    if (columns < 1) {
        log_warning("GridContainer: columns must be at least 1; using 1");
        columns = 1;
    }
    columns_ = columns;
    // The column count changes both the size the grid needs and the cell each child falls in,
    // hence both calls.
    update_minimum_size();
    queue_sort();
}

GridContainer::Lines GridContainer::measure(const std::vector<Control*>& kids) const {
    Lines l;
    // Fewer children than columns make fewer columns, so empty ones cost no separation. With 3
    // columns, 7 children give (7 + 3 - 1) / 3 = 3 rows, and 2 children give 2 columns in 1 row.
    size_t cols = std::min<size_t>(static_cast<size_t>(columns_), kids.size());
    size_t rows = cols == 0 ? 0 : (kids.size() + cols - 1) / cols;
    l.col_min.assign(cols, 0.0f);
    l.row_min.assign(rows, 0.0f);
    l.col_expand.assign(cols, false);
    l.row_expand.assign(rows, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        size_t col = i % cols, row = i / cols;
        Vec2 m = kids[i]->get_combined_minimum_size();
        l.col_min[col] = std::max(l.col_min[col], m.x);
        l.row_min[row] = std::max(l.row_min[row], m.y);
        if (kids[i]->get_h_size_flags() & SIZE_EXPAND) l.col_expand[col] = true;
        if (kids[i]->get_v_size_flags() & SIZE_EXPAND) l.row_expand[row] = true;
    }
    return l;
}

Vec2 GridContainer::get_minimum_size() const {
    auto kids = get_sortable_children();
    // Without children there are no lines, and the unsigned `size() - 1` below would wrap around.
    if (kids.empty()) return {};
    Lines l = measure(kids);
    float w = 0.0f, h = 0.0f;
    for (float c : l.col_min) w += c;
    for (float r : l.row_min) h += r;
    w += static_cast<float>(get_theme_constant("h_separation")) * static_cast<float>(l.col_min.size() - 1);
    h += static_cast<float>(get_theme_constant("v_separation")) * static_cast<float>(l.row_min.size() - 1);
    return {w, h};
}

namespace {
/// Final sizes of lines: minimums, plus an equal share of the spare space for
/// expanding lines (a line whose minimum is above its share keeps its minimum).
std::vector<float> share_lines(const std::vector<float>& mins, std::vector<bool> expand, float available) {
    std::vector<float> out = mins;
    float fixed = 0.0f;
    int expanding = 0;
    for (size_t i = 0; i < mins.size(); ++i) {
        if (expand[i]) ++expanding;
        else fixed += mins[i];
    }
    // Each repeat takes at least one line out of the sharing, so the loop ends. Minimums 100, 20,
    // 20, all expanding in 180: the share is 60, the first line keeps 100, and the other two then
    // get (180 - 100) / 2 = 40 each.
    while (expanding > 0) {
        float share = (available - fixed) / static_cast<float>(expanding);
        bool refit = false;
        for (size_t i = 0; i < mins.size(); ++i) {
            if (expand[i] && mins[i] > share) {
                expand[i] = false;
                fixed += mins[i];
                --expanding;
                refit = true;
            }
        }
        if (refit) continue;
        for (size_t i = 0; i < mins.size(); ++i)
            if (expand[i]) out[i] = share;
        break;
    }
    return out;
}
} // namespace

void GridContainer::_sort_children() {
    auto kids = get_sortable_children();
    if (kids.empty()) return;
    Lines l = measure(kids);
    const float hsep = static_cast<float>(get_theme_constant("h_separation"));
    const float vsep = static_cast<float>(get_theme_constant("v_separation"));
    Vec2 size = get_size();
    auto widths = share_lines(l.col_min, l.col_expand, size.x - hsep * static_cast<float>(l.col_min.size() - 1));
    auto heights = share_lines(l.row_min, l.row_expand, size.y - vsep * static_cast<float>(l.row_min.size() - 1));
    std::vector<float> xs(widths.size()), ys(heights.size());
    float x = 0.0f, y = 0.0f;
    for (size_t c = 0; c < widths.size(); ++c) {
        xs[c] = x;
        x += widths[c] + hsep;
    }
    for (size_t r = 0; r < heights.size(); ++r) {
        ys[r] = y;
        y += heights[r] + vsep;
    }
    size_t cols = widths.size();
    for (size_t i = 0; i < kids.size(); ++i) {
        size_t col = i % cols, row = i / cols;
        // Rounding the edges, not the widths, keeps neighbours flush. Three columns of 33.33
        // without separation have edges 0, 33, 67, 100, so the widths are 33, 34 and 33.
        float x0 = std::round(xs[col]), y0 = std::round(ys[row]);
        float x1 = std::round(xs[col] + widths[col]), y1 = std::round(ys[row] + heights[row]);
        fit_child_in_rect(kids[i], Rect2(x0, y0, x1 - x0, y1 - y0));
    }
}

} // namespace engine
